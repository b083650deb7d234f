#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dm_install_deps
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"
exec build/stage/bin/deskmate "$@"
