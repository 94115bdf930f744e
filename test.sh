#!/usr/bin/env bash
# Builds everything twice and runs every test in both trees: with AddressSanitizer and
# UndefinedBehaviorSanitizer (build/asan), then optimised as users run it (build/release-tests),
# so a fault that only the optimiser shows cannot pass.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
qz32_install $QZ32_PACKAGES $QZ32_TEST_PACKAGES

jobs=$(nproc)
run_tree() {
    local dir=$1
    shift
    echo "== $dir"
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    (cd "$dir" && QZ32_HOST=headless ctest --output-on-failure -j "$jobs" --timeout 600)
}
run_tree build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ32_SANITIZE=ON
run_tree build/release-tests -DCMAKE_BUILD_TYPE=Release -DQZ32_BENCH=OFF
