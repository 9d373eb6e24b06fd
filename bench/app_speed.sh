#!/usr/bin/env bash
# The program's own speed figures under a private X server (Xvfb) with the SDL display:
# start to a drawn window with the default settings (best of five starts), and the
# generations per second of a 9999 x 9999 field at the 50 ms interval with block size 1
# in a window as large as the 1024 x 768 screen; then the same field at full speed on
# a soup and on a Gosper gun, each against the engine alone on a copy of its cells.
#   bench/app_speed.sh [BUILD-DIR] [SECONDS]
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-10}
bench="$build/bench/bench_app"
. "$(dirname "$0")/../tests/e2e/xvfb.sh"
start_xvfb 1024x768x24
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

for i in 1 2 3 4 5; do
    rm -rf "$XDG_CONFIG_HOME"
    "$bench" --startup
done

mkdir -p "$XDG_CONFIG_HOME/TOVEMA"
cat >"$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini" <<INI
[ ExitState ]
Left = 0
Top = 0
Right = 1023
Bottom = 767
[ CustomSet ]
XBlocks = 9999
YBlocks = 9999
XBlockSize = 1
YBlockSize = 1
Interval = 50
INI
"$bench" --run="$seconds"
"$bench" --full="$seconds"
"$bench" --gun="$seconds"
