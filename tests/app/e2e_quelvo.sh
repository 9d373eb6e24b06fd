#!/usr/bin/env bash
# The installed program on a real X server with the SDL display, driven with xdotool:
# it opens at the stored frame with the panel and a pattern from its command line
# drawn, a Ctrl shortcut and a menu picked with the mouse each advance the pattern,
# the settings dialog takes a new block size, Ctrl+wheel zooms, and Ctrl+Q quits with status 1 after
# writing the frame to the settings file.
#   e2e_quelvo.sh BUILD-DIR XWD_FIND
set -u
build=$1
xwd_find=$2
. "$(dirname "$0")/../e2e/xvfb.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "install failed: $(cat "$work/install.log")"
program="$prefix/bin/quelvo"
[ -x "$program" ] || fail "no $program after the install"

# No window manager: the content area stands exactly at the stored frame.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/TOVEMA" && mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[ ExitState ]\nLeft = 100\nTop = 100\nRight = 500\nBottom = 400\n' \
    >"$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini"
# A blinker in the middle of a 20 x 20 field.
{
    echo 'QVMD$1'; echo 20; echo 20
    for y in $(seq 0 19); do
        if [ "$y" -eq 10 ]; then echo 00000000011100000000; else echo 00000000000000000000; fi
    done
} >"$work/blinker.qvf"

start_xvfb 1024x768x24
find_window() { xdotool search --classname '^quelvo$' >"$work/window" 2>/dev/null; }
start_until find_window "$program" "$work/blinker.qvf"
window=$(head -n1 "$work/window")

# Live cells are drawn in 255 153 153, the panel in 255 255 204.
live_size() {
    shot || return 1
    local count left top right bottom total
    read -r count left top right bottom total <<<"$(colour_box FF9999)"
    [ "$count" -gt 0 ] || return 1
    echo "$((right - left + 1))x$((bottom - top + 1))"
}
expect_live() {
    check() { [ "$(live_size)" = "$1" ]; }
    wait_for 10 check "$1" || fail "$2: live cells $(live_size), not $1"
}
panel_drawn() {
    shot || return 1
    local count left top right bottom total
    read -r count left top right bottom total <<<"$(colour_box FFFFCC)"
    [ "$left $top" = "100 121" ] && [ "$count" -gt 5000 ]
}
wait_for 30 panel_drawn || fail "panel not drawn at the frame: $(colour_box FFFFCC)"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X $Y $WIDTH $HEIGHT" = "100 100 401 301" ] || fail "window at $X $Y $WIDTH $HEIGHT"
expect_live 30x10 "the pattern from the command line"

# The keyboard goes to the window once it has been clicked (the empty foot of the panel).
xdotool mousemove 150 380 click 1
xdotool key ctrl+t
expect_live 10x30 "Ctrl+T"

# Gene (the third title) > Step (its third item), with the mouse.
xdotool mousemove 197 110 click 1
sleep 0.5
xdotool mousemove 273 175 click 1
expect_live 30x10 "Gene > Step"

# Tool > Setting with Ctrl+P; the dialog opens centred on the window. The block
# width field (275, 40 in the dialog) is emptied and given 5, then OK (314, 368).
xdotool key ctrl+p
find_dialog() {
    local id
    for id in $(xdotool search --onlyvisible --classname '^quelvo$' 2>/dev/null); do
        if [ "$id" != "$window" ] &&
            xprop -id "$id" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG; then
            echo "$id" >"$work/dialog"
            return 0
        fi
    done
    return 1
}
wait_for 10 find_dialog || fail "no settings dialog"
eval "$(xdotool getwindowgeometry --shell "$(head -n1 "$work/dialog")")"
dialog_x=$X
dialog_y=$Y
# Drawn when two shots half a second apart are the same.
dialog_drawn() {
    xwd -silent -id "$(head -n1 "$work/dialog")" >"$work/d1.xwd" && sleep 0.5 &&
        xwd -silent -id "$(head -n1 "$work/dialog")" >"$work/d2.xwd" && cmp -s "$work/d1.xwd" "$work/d2.xwd"
}
wait_for 10 dialog_drawn || fail "the settings dialog was not drawn"
xdotool mousemove $((dialog_x + 275)) $((dialog_y + 40)) click 1
xdotool key End BackSpace BackSpace BackSpace BackSpace
xdotool type 5
xdotool mousemove $((dialog_x + 314)) $((dialog_y + 368)) click 1
expect_live 15x10 "a block width of 5"

# Without a window manager nobody gives the keyboard back when the dialog closes.
xdotool windowfocus "$window"
# Ctrl and the wheel turned away over the field zoom in a step: 5 x 10 becomes 6 x 12.
xdotool mousemove 300 250 keydown ctrl click 4 keyup ctrl
expect_live 18x12 "Ctrl+wheel"
xdotool key ctrl+q
deadline=$((SECONDS + 30))
while kill -0 "$program_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "Ctrl+Q did not quit"
    sleep 0.2
done
wait "$program_pid"
status=$?
program_pid=
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
ini="$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini"
grep -q '^Left = 100$' "$ini" && grep -q '^Top = 100$' "$ini" && grep -q '^Right = 500$' "$ini" &&
    grep -q '^Bottom = 400$' "$ini" || fail "frame not recorded: $(cat "$ini")"
grep -q '^XBlockSize = 6$' "$ini" && grep -q '^YBlockSize = 12$' "$ini" ||
    fail "block size not recorded: $(cat "$ini")"
exit 0
