#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
qz32_install $QZ32_PACKAGES $QZ32_TEST_PACKAGES

jobs=$(nproc)
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ32_SANITIZE=ON >/dev/null
cmake --build build/asan -j "$jobs"
cd build/asan
QZ32_HOST=headless ctest --output-on-failure -j "$jobs" --timeout 600
