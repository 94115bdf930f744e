#!/usr/bin/env bash
# Builds the program (Release) and runs it on the bundled demo title: in a window when a display
# is available, else the headless tour, whose screenshots go to a fresh folder.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
qz32_install $QZ32_PACKAGES

log=build/release/build.log
mkdir -p build/release
echo "run.sh: building qz32 (Release) ..."
if ! { cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQZ32_TESTS=OFF -DQZ32_BENCH=OFF \
         -DQZ32_FUZZ=OFF && cmake --build build/release --target qz32 sample_title; } >"$log" 2>&1; then
    cat "$log"
    echo "run.sh: the build failed (log: $log)"
    exit 1
fi

export QZ32_HOME="${QZ32_HOME:-$PWD/build/release/samples/demo}"
if [ -n "${QZ32_HOST:-}" ]; then
    why="QZ32_HOST=$QZ32_HOST is set"
elif [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    export QZ32_HOST=sdl
    why="a display is set (${DISPLAY:+DISPLAY=$DISPLAY}${WAYLAND_DISPLAY:+ WAYLAND_DISPLAY=$WAYLAND_DISPLAY})"
else
    export QZ32_HOST=headless
    why="no display is set (neither DISPLAY nor WAYLAND_DISPLAY)"
fi
echo "run.sh: program directory $QZ32_HOME"
# The start-up sound check ends the program when there is no sound device at all; on a machine
# without one (a virtual display, a container) SDL's silent output stands in for it.
if [ "$QZ32_HOST" = sdl ] && [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -e /dev/snd ] && [ -z "${PULSE_SERVER:-}" ] &&
    [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pipewire-0" ]; then
    echo "run.sh: no sound device found; playing to SDL's silent output"
    export SDL_AUDIODRIVER=dummy
fi

code=0
if [ "$QZ32_HOST" = headless ]; then
    export QZ32_SCRIPT="${QZ32_SCRIPT:-$PWD/samples/demo/headless-tour.txt}"
    tour=$PWD/build/release/tour
    rm -rf "$tour"
    mkdir -p "$tour"
    echo "run.sh: running headless, as $why: playing $QZ32_SCRIPT"
    (cd "$tour" && exec "$OLDPWD/build/release/qz32" "$@") || code=$?
    shots=$(find "$tour" -maxdepth 1 -name '*.png' | wc -l)
    echo "run.sh: the headless run ended with exit code $code; $shots screenshot(s) in $tour/"
    find "$tour" -maxdepth 1 -name '*.png' -printf '  %f\n' | sort
    find "$tour" -maxdepth 1 -name '*.wav' -printf '  %f (what it heard)\n' | sort
else
    echo "run.sh: opening the window, as $why."
    echo "run.sh: quit with the window's close button or Alt+F4; Alt+Space opens the system menu"
    echo "        (printer setup, about box); QZ32_SCALE=2 or 3 makes the window larger."
    build/release/qz32 "$@" || code=$?
    echo "run.sh: qz32 ended with exit code $code"
fi
exit "$code"
