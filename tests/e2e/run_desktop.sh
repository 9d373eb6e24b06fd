#!/usr/bin/env bash
# Quelvo as run from the build tree, under a window manager (openbox) on a real X
# server, for what only a window manager shows:
# - every window carries the program's icon in five sizes (_NET_WM_ICON);
# - the main window asks for a minimum size and the window manager keeps to it;
# - the settings dialog is a dialog of the main window, centred on it, offered no
#   maximize and, through the Motif hints, no minimize either; minimized all the
#   same (openbox offers it), it comes back with the main window; Escape and the
#   window manager's close (Alt+F4) both answer Cancel, so what was typed is not kept;
# - an alert opens centred on the main window;
# - "quelvo a.qvf b.qvf" shows a.qvf and starts a copy of the program for b.qvf,
#   with that file as its one argument;
# - the X server going away ends the program at once with status 1, saying so, not
#   with an abort or with other threads running into what exit() takes down.
#   run_desktop.sh QUELVO
set -u
program=$1
. "$(dirname "$0")/xvfb.sh"

start_xvfb 1024x768x24
start_wm || { echo "openbox is not installed; skipping" >&2; exit 77; }

export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/TOVEMA" && mkdir -m 700 "$XDG_RUNTIME_DIR"
ini="$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini"
printf '[ ExitState ]\nLeft = 200\nTop = 150\nRight = 800\nBottom = 600\n[ CustomSet ]\nLanguage = 1\n' >"$ini"
blinker() {
    { echo 'QVMD$1'; echo 5; echo 5; echo 00000; echo 00000; echo 01110; echo 00000; echo 00000; } >"$1"
}

# The program's windows that are shown, and among them those of a type.
shown() { xdotool search --onlyvisible --classname '^quelvo$' 2>/dev/null; }
shown_of_type() {
    local id
    for id in $(shown); do
        if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q "_NET_WM_WINDOW_TYPE_$1\$"; then
            echo "$id"
        fi
    done
}
count_of_type() { [ "$(shown_of_type "$1" | wc -l)" -eq "$2" ]; }
main_shown() { shown_of_type NORMAL >"$work/main" && [ -s "$work/main" ]; }
dialog_shown() { shown_of_type DIALOG >"$work/dialog" && [ -s "$work/dialog" ]; }
no_dialog() { [ -z "$(shown_of_type DIALOG)" ]; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# centre ID: the centre of the window's content on the screen, "X Y".
centre() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$((X + WIDTH / 2)) $((Y + HEIGHT / 2))"
}
# expect_centred DIALOG OWNER WHAT: the window manager puts the title bar (about 20
# pixels) above the content of both, and places a window's frame where its content
# was asked to stand, so the dialog's content lies that much lower.
expect_centred() {
    local dx dy ox oy
    read -r dx dy <<<"$(centre "$1")"
    read -r ox oy <<<"$(centre "$2")"
    [ $((dx - ox)) -ge -3 ] && [ $((dx - ox)) -le 3 ] && [ $((dy - oy)) -ge -3 ] &&
        [ $((dy - oy)) -le 30 ] || fail "$3 at centre $dx $dy, its window's at $ox $oy"
}

expect_icon() {
    local icons
    icons=$(xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
    [ "$icons" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) " ] ||
        fail "$2 carries the icons: ${icons:-none}"
}

# The settings dialog, opened with Ctrl+P from the main window.
open_settings() {
    xdotool windowactivate --sync "$main" 2>/dev/null
    xdotool key ctrl+p
    wait_for 20 dialog_shown || fail "the settings dialog did not open ($1)"
    dialog=$(head -n1 "$work/dialog")
    xdotool windowactivate --sync "$dialog" 2>/dev/null
}
# Types a new field width into the field the focus starts in.
type_width() {
    xdotool key End BackSpace BackSpace BackSpace BackSpace
    xdotool type 37
}

# The main window from the build tree.
start_until main_shown "$program"
main=$(head -n1 "$work/main")
expect_icon "$main" "the main window"

read -r min_width min_height <<<"$(xprop -id "$main" WM_NORMAL_HINTS |
    sed -n 's/.*program specified minimum size: \([0-9]*\) by \([0-9]*\).*/\1 \2/p')"
[ -n "${min_width:-}" ] && [ "$min_width" -gt 220 ] && [ "$min_height" -gt 160 ] ||
    fail "minimum size: $(xprop -id "$main" WM_NORMAL_HINTS)"
xdotool windowsize "$main" 220 160
at_least_minimum() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$main")"
    [ "$WIDTH" -eq "$min_width" ] && [ "$HEIGHT" -eq "$min_height" ]
}
wait_for 10 at_least_minimum ||
    fail "resized to 220 x 160, the window is $(xdotool getwindowgeometry "$main"), not $min_width x $min_height"
xdotool windowsize "$main" 601 451
wait_for 10 eval '[ "$(xdotool getwindowgeometry --shell "$main" | grep WIDTH)" = WIDTH=601 ]' ||
    fail "the window did not grow back"

# The settings dialog: what it asks of the window manager.
open_settings "first"
xprop -id "$dialog" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")" ||
    fail "the dialog is not transient for the main window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
actions=$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS)
case $actions in
*MAXIMIZE* | *RESIZE*) fail "the dialog may be resized or maximized: $actions" ;;
*_NET_WM_ACTION_CLOSE*) ;;
*) fail "the dialog has no close: $actions" ;;
esac
functions=$(xprop -id "$dialog" _MOTIF_WM_HINTS | sed -n 's/.* = \(0x[0-9a-f]*\), \(0x[0-9a-f]*\),.*/\1 \2/p')
read -r motif_flags motif_functions <<<"$functions"
[ -n "${motif_functions:-}" ] && [ $((motif_flags & 1)) -ne 0 ] &&
    [ $((motif_functions & (1 | 8 | 16))) -eq 0 ] && [ $((motif_functions & 32)) -ne 0 ] ||
    fail "the dialog's Motif functions: $(xprop -id "$dialog" _MOTIF_WM_HINTS)"
expect_icon "$dialog" "the settings dialog"
expect_centred "$dialog" "$main" "the settings dialog"

# Minimized (openbox offers it regardless, and takes the main window down too), the
# dialog comes back, and the main window with it. xdotool waits until the window has
# gone, for at most five seconds, as it may come back before xdotool looks.
timeout 5 xdotool windowminimize --sync "$dialog" >/dev/null 2>&1
wait_for 10 eval 'viewable "$main" && viewable "$dialog"' ||
    fail "after minimizing the dialog: main $(xwininfo -id "$main" | grep 'Map State'), dialog $(xwininfo -id "$dialog" | grep 'Map State')"

xdotool windowactivate --sync "$dialog" 2>/dev/null
type_width
xdotool key Escape
wait_for 10 no_dialog || fail "Escape did not end the settings dialog"

open_settings "second"
type_width
xdotool key alt+F4
wait_for 10 no_dialog || fail "the window manager's close did not end the settings dialog"

xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key ctrl+q
wait_for 20 eval '! kill -0 "$program_pid" 2>/dev/null' || fail "Ctrl+Q did not quit"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 1 ] || fail "the program ended with status $status"
grep -qx 'XBlocks = 20' "$ini" || fail "a cancelled width was kept: $(grep XBlocks "$ini")"

# An alert, here for a file that is not a pattern, opens centred on the main window.
echo 'not a pattern' >"$work/notes.qvf"
start_until dialog_shown "$program" "$work/notes.qvf"
wait_for 20 main_shown || fail "no main window behind the alert"
main=$(head -n1 "$work/main")
alert=$(head -n1 "$work/dialog")
expect_icon "$alert" "the alert"
expect_centred "$alert" "$main" "the alert"
xdotool windowactivate --sync "$alert" 2>/dev/null
xdotool key Return
wait_for 10 no_dialog || fail "the alert did not end"
stop "$program_pid"
program_pid=

# Two files: the first in this window, the second in a copy of the program.
blinker "$work/a.qvf"
blinker "$work/b c.qvf"
start_until main_shown "$program" "$work/a.qvf" "$work/b c.qvf"
wait_for 30 count_of_type NORMAL 2 || fail "no second window for the second file"
copy=
for id in $(shown_of_type NORMAL); do
    pid=$(xprop -id "$id" _NET_WM_PID | sed -n 's/.* = \([0-9]*\)$/\1/p')
    [ -n "$pid" ] && [ "$pid" != "$program_pid" ] && { copy=$pid; copy_window=$id; }
done
[ -n "$copy" ] || fail "both windows are the first program's"
tr '\0' '\n' <"/proc/$copy/cmdline" >"$work/copy-arguments"
[ "$(sed -n 2,\$p "$work/copy-arguments")" = "$work/b c.qvf" ] ||
    fail "the copy was started with: $(cat "$work/copy-arguments")"
xdotool windowactivate --sync "$copy_window" 2>/dev/null
xdotool key ctrl+q
wait_for 20 eval '! kill -0 "$copy" 2>/dev/null' || fail "the copy did not quit"
stop "$program_pid"
program_pid=

start_until main_shown "$program"
stop "$xvfb_pid"
xvfb_pid=
wait_for 20 eval '! kill -0 "$program_pid" 2>/dev/null' || fail "the program outlived its X server"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 1 ] || fail "without its X server the program ended with status $status"
grep -q "connection to the X server .* is lost" "$work/err" || fail "the program did not say why it ended"
echo "ok"
