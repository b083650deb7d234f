#!/usr/bin/env bash
# Builds and runs every test. ./test.sh --sanitize does the same in a separate build with the
# address and undefined-behaviour sanitizers. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dm_install_deps

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
    build=build-asan
    flags=(-DDM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
fi

cmake -S . -B "$build" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

if [ "${1:-}" = "--sanitize" ]; then
    echo "Fuzzing the PDU decoder and the command engine"
    tests/fuzz/run.sh "$build/fuzz" 20
fi

if [ -z "${1:-}" ]; then
    echo "Checking formatting"
    git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror
fi
