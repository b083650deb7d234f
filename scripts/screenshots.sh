#!/usr/bin/env bash
# Writes a PNG of every window, with the demo's data in it, to OUTDIR (default build/screenshots/):
# <window class>[-<variant>].png. Builds first when needed; runs under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
source scripts/deps.sh
dm_install_deps
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target deskmate_screenshots pictures codepages stage_data
mkdir -p "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    build/tools/screenshots/deskmate_screenshots "$out" build/stage/bin data/demo/scenario.json \
    data/demo/pc-contacts.sql
ls "$out"
