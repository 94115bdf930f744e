#!/usr/bin/env bash
# Builds the program (Release) and runs it on the bundled demo title.
# Uses the SDL window when a display is available, the headless host otherwise.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
qz32_install $QZ32_PACKAGES

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQZ32_TESTS=OFF -DQZ32_BENCH=OFF -DQZ32_FUZZ=OFF >/dev/null
cmake --build build/release --target qz32 sample_title

export QZ32_HOME="${QZ32_HOME:-$PWD/build/release/samples/demo}"
if [ -z "${QZ32_HOST:-}" ]; then
    if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
        export QZ32_HOST=sdl
    else
        export QZ32_HOST=headless
        export QZ32_SCRIPT="${QZ32_SCRIPT:-$PWD/samples/demo/headless-tour.txt}"
    fi
fi
# The start-up sound check ends the program when there is no sound device at all; on a machine
# without one (a virtual display, a container) SDL's silent output stands in for it.
if [ "$QZ32_HOST" = sdl ] && [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -e /dev/snd ] && [ -z "${PULSE_SERVER:-}" ] &&
    [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pulse/native" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/pipewire-0" ]; then
    echo "run.sh: no sound device found; playing to SDL's silent output" >&2
    export SDL_AUDIODRIVER=dummy
fi
exec build/release/qz32 "$@"
