#!/usr/bin/env bash
# The SDL backend on a real X server: the window shows what was presented where
# it was asked to be, the screen and clipboard answer, and mouse and keyboard
# input arrive as the platform's messages.
#   run_display.sh E2E_DISPLAY XWD_FIND
set -u
program=$1
xwd_find=$2
. "$(dirname "$0")/xvfb.sh"

start_drawn "$program"
has_line "screen 0 0 1023 767" || fail "wrong screen frame"
has_line "clipboard ok" || fail "clipboard text did not come back"

# The window's content is at (100, 80), 200 x 150, with the black mark of the
# partial present 10 pixels in. Presents reach the screen a little later.
window_shown() {
    shot && [ "$(colour_box C03A7E)" = "29900 100 80 299 229 786432" ] \
        && [ "$(colour_box 000000 100 80 299 229)" = "100 110 90 119 99 30000" ]
}
wait_for 30 window_shown || fail "window not on screen: $(colour_box C03A7E); mark $(colour_box 000000 100 80 299 229)"

xdotool mousemove 150 130
wait_line "moved 50 50 0"
xdotool click 1
wait_line "down 50 50 1"
wait_line "up 50 50 0"
xdotool click 3
wait_line "down 50 50 2"

xdotool type a
wait_line "key 61 -"
xdotool key ctrl+n
wait_line "key 6e command+control"
xdotool key Left
wait_line "key 1c -"
xdotool key BackSpace
wait_line "key 08 -"
type_until "あ" "key e38182 -"

# Moved and resized by someone else (as a user would through the desktop), the
# window hears of it and its new image is shown in full where it now is.
window=$(xdotool search --onlyvisible --name "Quelvo e2e" | head -n1)
[ -n "$window" ] || fail "the window is not known to the X server"
xdotool windowmove "$window" 300 200
wait_line "window-moved 300 200"
xdotool windowsize "$window" 250 180
wait_line "resized 249 179"
window_resized() {
    shot && [ "$(colour_box 3A7EC0)" = "45000 300 200 549 379 786432" ]
}
wait_for 30 window_resized || fail "resized window not on screen: $(colour_box 3A7EC0)"
xdotool mousemove 350 250
xdotool type t
wait_line "key 74 -"
renamed() { [ "$(xdotool getwindowname "$window")" = "Quelvo renamed あ" ]; }
wait_for 30 renamed || fail "the window was not renamed: $(xdotool getwindowname "$window")"
xdotool type d
wait_line "drop 50 50 /tmp/x/a.qvf /tmp/y/b.life"

# The modal window is shown over the main one and the desktop is told that it
# is a dialog, and whose.
xdotool type m
wait_line "key 6d -"
dialog_shown() {
    shot && [ "$(colour_box FFD700)" = "4800 320 220 399 279 786432" ]
}
wait_for 30 dialog_shown || fail "dialog not on screen: $(colour_box FFD700)"
dialog=$(xdotool search --onlyvisible --name "Quelvo dialog" | head -n1)
xprop -id "$dialog" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$window")" \
    || fail "the dialog does not belong to the window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
xprop -id "$dialog" _NET_WM_WINDOW_TYPE | grep -q "= _NET_WM_WINDOW_TYPE_DIALOG$" \
    || fail "the dialog is not typed as one: $(xprop -id "$dialog" _NET_WM_WINDOW_TYPE)"

xdotool key Escape
wait_line "key 1b -"
wait_exit 30
has_line closed || fail "the window was not closed"
exit 0
