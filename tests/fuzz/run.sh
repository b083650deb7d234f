#!/usr/bin/env bash
# Builds the fuzzers with clang (libFuzzer, ASan, UBSan) and runs each for a fixed time: the PDU
# decoder, and the command engine against a modem that answers with the fuzz input.
# Usage: tests/fuzz/run.sh [build folder] [seconds per fuzzer]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build-fuzz}
seconds=${2:-20}
mkdir -p "$out/corpus" "$out/corpus-engine"

flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$root/src")
# shellcheck disable=SC2207
qt=($(pkg-config --cflags Qt6Core))
# shellcheck disable=SC2207
qtlibs=($(pkg-config --libs Qt6Core))

clang++ "${flags[@]}" "${qt[@]}" "$root/tests/fuzz/fuzz_pdu.cpp" "$root"/src/codec/*.cpp \
    "$root/src/platform/LibFunction.cpp" "${qtlibs[@]}" -lsqlite3 -o "$out/fuzz_pdu"

# The engine with everything below it, without the platform's device, media and desktop-bus layers.
platform=()
for f in "$root"/src/platform/*.cpp; do
    case "$(basename "$f")" in QtSound.cpp | SerialComPort.cpp | ProcessLauncher.cpp | DbusNotifier.cpp) ;; *) platform+=("$f") ;; esac
done
clang++ "${flags[@]}" "${qt[@]}" "$root/tests/fuzz/fuzz_engine.cpp" "${platform[@]}" "$root"/src/codec/*.cpp \
    "$root"/src/store/*.cpp "$root"/src/link/*.cpp "$root"/src/gsm/*.cpp "${qtlibs[@]}" -lsqlite3 \
    -o "$out/fuzz_engine"

ASAN_OPTIONS=detect_leaks=1 "$out/fuzz_pdu" -max_total_time="$seconds" -max_len=700 -print_final_stats=0 \
    "$out/corpus" "$root/tests/fuzz/seeds"
# A hang is a finding too: no input may keep an operation busy for long.
ASAN_OPTIONS=detect_leaks=1 "$out/fuzz_engine" -max_total_time="$seconds" -max_len=2048 -len_control=0 -timeout=20 \
    -print_final_stats=0 "$out/corpus-engine"
