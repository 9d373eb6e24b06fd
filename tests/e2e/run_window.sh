#!/usr/bin/env bash
# A program made of a window and a view, on a real X server: it chooses the
# SDL display by itself, its view's colour and text reach the screen, a click
# and keys reach the view, a quick click into a busy window reaches MouseDown
# with its press in the current message; Escape ends it.
#   run_window.sh E2E_WINDOW XWD_FIND
set -u
program=$1
xwd_find=$2
. "$(dirname "$0")/xvfb.sh"

start_drawn "$program"

# The window's content is at (120, 100), 300 x 200, all of the view's colour
# but for the text, which starts 20 pixels in with its baseline at 60.
window_shown() {
    shot || return 1
    local count left top right bottom total inside others
    read -r count left top right bottom total <<<"$(colour_box 2E8B57)"
    [ "$left $top $right $bottom" = "120 100 419 299" ] || return 1
    others=$((300 * 200 - count))
    read -r count left top right bottom total <<<"$(colour_box 2E8B57 140 146 259 164)"
    inside=$((total - count))
    [ "$inside" -gt 100 ] && [ "$inside" -eq "$others" ]
}
wait_for 30 window_shown || fail "window not on screen: $(colour_box 2E8B57); text $(colour_box 2E8B57 140 146 259 164)"

xdotool mousemove 170 150 click 1
wait_line "down 50 50"
wait_line "press 50 50 1"
type_until "あ" "key e38182"
# A quick click into a busy window: MouseDown finds the press in its message
# and the first poll already sees the release where the press was.
xdotool key b
wait_line "key 62"
xdotool mousemove 180 160 click 1
wait_line "down 60 60"
wait_line "press 60 60 1"
wait_line "first 60 60 0"
xdotool key Escape
wait_line "key 1b"
wait_exit 30
has_line ended || fail "the application did not end"
exit 0
