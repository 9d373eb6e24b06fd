#!/usr/bin/env bash
# On an X server without a window manager, SDL gives the keyboard to each window it
# shows and leaves it nowhere when that window goes. After an alert (a file that is no
# pattern, opened from the command line) is answered with Enter, the keyboard must be
# the main window's again: Ctrl+Q then quits the program.
#   e2e_dialog_focus.sh QUELVO
set -u
program=$1
. "$(dirname "$0")/../e2e/xvfb.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed; skipping" >&2; exit 77; }
trap cleanup EXIT

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/TOVEMA" && mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'just some words\n' >"$work/notes.txt"

windows() { xdotool search --classname '^quelvo$' 2>/dev/null | wc -l; }
alert_shown() { [ "$(windows)" -ge 2 ]; }
alert_gone() { [ "$(windows)" -eq 1 ]; }
focus_is_main() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ]; }
ended() { ! kill -0 "$program_pid" 2>/dev/null; }

start_xvfb 1024x768x24
start_until alert_shown "$program" "$work/notes.txt"
main=$(xdotool search --classname '^quelvo$' | head -1)
xdotool key Return
wait_for 30 alert_gone || fail "Enter did not answer the alert"
wait_for 10 focus_is_main || fail "the keyboard did not come back to the main window"
xdotool key ctrl+q
wait_for 60 ended || fail "Ctrl+Q after the alert did not quit"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
exit 0
