#!/usr/bin/env bash
# Builds the fuzz configuration in build/fuzz (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, coverage instrumentation in every library a target links) and
# runs every fuzz target (or the ones named) for a given time each, at most JOBS at a time.
# New inputs that add coverage are merged into fuzz/corpus/<target>/; a crash, leak, timeout or
# out-of-memory input is kept there too (as crash-*, leak-*, timeout-*, oom-*), where the
# replay tests of the ordinary build run it.
#
#   tools/fuzz.sh [-t SECONDS] [-j JOBS] [-l MAX_LEN] [-T TIMEOUT] [target...]
#
# -t seconds per target (default 300), -j targets at once (default 4), -l the largest input in
# bytes (default 16384), -T seconds one input may take (default 10). The summary lists each
# target's coverage counters (cov), features (ft), corpus and executions.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=300 jobs=4 maxlen=16384 timeout=10
while getopts "t:j:l:T:h" opt; do
    case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    l) maxlen=$OPTARG ;;
    T) timeout=$OPTARG ;;
    *) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

. tools/deps.sh
qz32_install $QZ32_PACKAGES $QZ32_FUZZ_PACKAGES

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ32_SANITIZE=ON \
    -DQZ32_LIBFUZZER=ON -DQZ32_TESTS=OFF -DQZ32_BENCH=OFF >/dev/null

all=()
for src in fuzz/*/*.cpp; do
    case $src in fuzz/replay/*) continue ;; esac
    all+=("$(basename "$src" .cpp)")
done
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
for t in "${targets[@]}"; do
    [[ " ${all[*]} " == *" $t "* ]] || { echo "fuzz: no target $t (there are: ${all[*]})"; exit 2; }
done
# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the build jobs (a shared machine).
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(( $(nproc) < 6 ? $(nproc) : 6 ))}" --target "${targets[@]/#/fuzz_}"

logs=$build/logs
mkdir -p "$logs"
export QZ32_HOST=headless
run_one() {
    local t=$1 bin=$build/fuzz/fuzz_$1 seeds=fuzz/corpus/$1 work=$build/corpus/$1
    mkdir -p "$seeds" "$work"
    # New inputs go to the working corpus; the kept corpus seeds it.
    "$bin" "$work" "$seeds" -max_total_time="$seconds" -max_len="$maxlen" -timeout="$timeout" \
        -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1 -artifact_prefix="$seeds/" >"$logs/$t.log" 2>&1 || true
    # Only inputs that add coverage join the kept corpus.
    # What the merge itself trips on stays in the working corpus, not in the current folder.
    "$bin" -merge=1 -max_len="$maxlen" -timeout="$timeout" -artifact_prefix="$work/" "$seeds" "$work" >"$logs/$t.merge.log" 2>&1 || true
}
running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

failed=0
printf '%-12s %8s %8s %10s %12s  %s\n' target cov ft corpus execs findings
for t in "${targets[@]}"; do
    log=$logs/$t.log
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
    [ -n "$done_line" ] || done_line=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
    corp=$(sed -n 's/.* corp: \([0-9]*\/[0-9a-zA-Z]*\).*/\1/p' <<<"$done_line")
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    findings=$(grep -oE '(crash|leak|timeout|oom|slow-unit)-[0-9a-f]+' "$log" | sort -u | tr '\n' ' ' || true)
    [ -z "$findings" ] || failed=1
    printf '%-12s %8s %8s %10s %12s  %s\n' "$t" "${cov:-?}" "${ft:-?}" "${corp:-?}" "${execs:-?}" "${findings:-none}"
done
echo "logs: $logs; kept corpus: fuzz/corpus/<target>/"
exit $failed
