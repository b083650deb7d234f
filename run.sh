#!/usr/bin/env bash
# Builds the program (and the simulator for the demo), not the tests, and starts it.
#   ./run.sh                        the simulated modem (demo messages and contacts) on a pseudo-terminal
#   ./run.sh --modem /dev/ttyUSB0   a real modem on that device
# Other options go to the program (./run.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
dm_install_deps
demo=1
for arg in "$@"; do
    case "$arg" in
        --modem | --modem=* | -h | --help) demo=0 ;;
    esac
done

# Only what is run: the staged program, and the simulator for the demo. ./test.sh builds the rest.
targets=(stage_program)
[ "$demo" = 1 ] && targets+=(modemsim)
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target "${targets[@]}"

program=build/stage/bin/deskmate
[ "$demo" = 1 ] || exec "$program" "$@"

# The demo: the simulator on a pseudo-terminal in a private folder, stopped with the program.
work=$(mktemp -d)
sim_pid=
cleanup() {
    [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

build/tools/modemsim/modemsim --scenario data/demo/scenario.json --link "$work/modem" \
    --control "$work/control" >"$work/modemsim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 50); do
    [ -e "$work/modem" ] && break
    sleep 0.1
done
if [ ! -e "$work/modem" ]; then
    echo "run.sh: the simulated modem did not start:" >&2
    cat "$work/modemsim.out" >&2
    exit 1
fi
# The demo's PC contacts live in the database, not on the simulated SIM.
[ -f build/stage/DB/TM4470.mdb ] && sqlite3 build/stage/DB/TM4470.mdb <data/demo/pc-contacts.sql
echo "Simulated modem on $(readlink "$work/modem"); events: echo 'sms +447700900123 Hello' > $work/control"
"$program" --modem "$work/modem" "$@"
