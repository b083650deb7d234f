#!/usr/bin/env bash
# Builds the PDU fuzzer with clang (libFuzzer, ASan, UBSan) and runs it for a fixed time.
# Usage: tests/fuzz/run.sh [build folder] [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-fuzz}
seconds=${2:-20}
mkdir -p "$out/corpus"

# shellcheck disable=SC2046
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$root/src" $(pkg-config --cflags Qt6Core) \
    "$root/tests/fuzz/fuzz_pdu.cpp" "$root"/src/codec/*.cpp "$root/src/platform/LibFunction.cpp" \
    $(pkg-config --libs Qt6Core) -lsqlite3 -o "$out/fuzz_pdu"

ASAN_OPTIONS=detect_leaks=1 "$out/fuzz_pdu" -max_total_time="$seconds" -max_len=700 -print_final_stats=0 \
    "$out/corpus" "$root/tests/fuzz/seeds"
