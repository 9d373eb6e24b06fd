#!/usr/bin/env bash
# The program's text fields and save panel on a real X server under openbox, typed
# into as a desktop user types: Tab from the settings dialog's first field into the
# second selects its value, so typing 30 replaces the 20 there; in the save panel,
# Ctrl+A takes the offered name and a typed path with a folder part saves the file
# in that folder. The saved file's header shows the field size the dialog set.
#   e2e_fields.sh QUELVO
set -u
program=$1
. "$(dirname "$0")/../e2e/xvfb.sh"
command -v xdotool >/dev/null || { echo "xdotool is not installed; skipping" >&2; exit 77; }
command -v openbox >/dev/null || { echo "openbox is not installed; skipping" >&2; exit 77; }

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -p "$XDG_CONFIG_HOME/TOVEMA" "$HOME/sub" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# English texts, a 20 x 20 field; the panels start in the home folder.
printf '[ CustomSet ]\nXBlocks = 20\nYBlocks = 20\nLanguage = 1\n' \
    >"$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini"

start_xvfb 1024x768x24
start_wm
on_screen() { xdotool search --classname '^quelvo$' >"$work/windows" 2>/dev/null; }
start_until on_screen "$program"
window=$(head -n1 "$work/windows")

active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# focus_on ID: the window takes the keyboard; openbox gives it to a new window
# itself, and is asked to when it has not.
focus_on() {
    active "$1" || xdotool windowactivate "$1" >/dev/null 2>&1 || true
    active "$1"
}
wait_for 30 focus_on "$window" || fail "the main window never took the keyboard"

# other_active: a window of the program other than the main one has the keyboard;
# its id is in $work/other.
other_active() {
    local id
    id=$(xdotool getactivewindow 2>/dev/null) || return 1
    [ "$id" != "$window" ] || return 1
    xdotool search --classname '^quelvo$' 2>/dev/null | grep -qx "$id" || return 1
    echo "$id" >"$work/other"
}

# Tool > Settings with Ctrl+P. The focus starts in the field width; Tab goes on to
# the field height, whose 20 the typed 30 replaces, and Return presses OK.
xdotool key ctrl+p
wait_for 30 other_active || fail "no settings dialog took the keyboard"
dialog=$(cat "$work/other")
xdotool key Tab 3 0 Return
dialog_gone() { ! xdotool search --classname '^quelvo$' 2>/dev/null | grep -qx "$dialog"; }
closed_or_hidden() { dialog_gone || ! xdotool search --onlyvisible --classname '^quelvo$' 2>/dev/null | grep -qx "$dialog"; }
wait_for 30 closed_or_hidden || fail "the settings dialog did not close on Return"
wait_for 30 focus_on "$window" || fail "the main window did not take the keyboard back"

# File > Save As with Ctrl+2. The name field has the focus: Ctrl+A selects what it
# offers, and the typed path replaces it.
xdotool key ctrl+2
wait_for 30 other_active || fail "no save panel took the keyboard"
xdotool key ctrl+a
xdotool type --delay 30 'sub/glider'
xdotool key Return
saved="$HOME/sub/glider.qvf"
wait_for 30 test -s "$saved" ||
    fail "nothing saved in the typed folder: $(ls -R "$HOME")"
header() { [ "$(head -n3 "$saved" | tr '\n' ' ')" = 'QVMD$1 20 30 ' ]; }
wait_for 10 header || fail "the saved field is not 20 x 30: $(head -n3 "$saved" | tr '\n' ' ')"

# The program ends as always, so a sanitizer build also checks its exit.
wait_for 30 focus_on "$window" || fail "the main window did not take the keyboard back"
xdotool key ctrl+q
wait_for 60 eval '! kill -0 "$program_pid" 2>/dev/null' || fail "Ctrl+Q did not quit"
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
exit 0
