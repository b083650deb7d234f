#!/usr/bin/env bash
# Writes a PNG of every window, with the demo's data in it, to OUTDIR (default build/screenshots/):
# <window class>[-<variant>].png. Builds first when needed; runs under Xvfb.
# With --manual, also copies the pictures the user manual shows into data/manual/images/.
set -euo pipefail
cd "$(dirname "$0")/.."
manual=0
if [ "${1:-}" = "--manual" ]; then
    manual=1
    shift
fi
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
if [ "$manual" = 1 ]; then
    for picture in $(grep -o 'images/[^"]*\.png' data/manual/index.html | sort -u); do
        cp "$out/$(basename "$picture")" "data/manual/$picture"
    done
fi
