#!/usr/bin/env bash
# The View menu's shortcuts through the real SDL backend on Xvfb under openbox, typed
# as a desktop user types them: Ctrl+= and Ctrl++ (Shift and '=' on this keyboard) zoom
# in, Ctrl+- zooms out, Ctrl+L shows the grid. The settings file written at the exit
# shows where the block size ended and that the grid is on.
#   e2e_view_keys.sh QUELVO
set -u
program=$1
. "$(dirname "$0")/../e2e/xvfb.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed; skipping" >&2; exit 77; }
command -v openbox >/dev/null || { echo "openbox is not installed; skipping" >&2; exit 77; }

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -p "$XDG_CONFIG_HOME/TOVEMA" "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
settings="$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini"
printf '[ CustomSet ]\nXBlockSize = 2\nYBlockSize = 2\nLanguage = 1\n' >"$settings"

start_xvfb 1024x768x24
start_wm
on_screen() { xdotool search --classname '^quelvo$' >"$work/windows" 2>/dev/null; }
start_until on_screen "$program"
window=$(head -n1 "$work/windows")
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
focus_on() {
    active "$1" || xdotool windowactivate "$1" >/dev/null 2>&1 || true
    active "$1"
}
wait_for 30 focus_on "$window" || fail "the main window never took the keyboard"

# 2 -> 3 -> 4 -> 6, then down to 1:2 (4, 3, 2, 1, 1:2) and back up through 1:1 and 2 to 3.
xdotool key --delay 100 ctrl+equal ctrl+plus ctrl+shift+equal
xdotool key --delay 100 ctrl+minus ctrl+minus ctrl+minus ctrl+minus ctrl+minus
xdotool key --delay 100 ctrl+equal ctrl+plus ctrl+equal ctrl+l
xdotool key ctrl+q
wait_for 60 eval '! kill -0 "$program_pid" 2>/dev/null' || fail "Ctrl+Q did not quit"
wait "$program_pid"
program_pid=
grep -q '^XBlockSize = 3$' "$settings" && grep -q '^YBlockSize = 3$' "$settings" ||
    fail "the block size did not end at 3: $(grep BlockSize "$settings" | tr '\n' ' ')"
grep -q '^ShowGrid = 1$' "$settings" || fail "Ctrl+L did not show the grid: $(cat "$settings")"
exit 0
