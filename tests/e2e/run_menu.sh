#!/usr/bin/env bash
# A menu opening over the edge of a small window, on a real X server: the menu
# shows below the window's bottom edge, its item there takes a click, and the
# menu is gone once chosen.
#   run_menu.sh E2E_MENU XWD_FIND
set -u
program=$1
xwd_find=$2
. "$(dirname "$0")/xvfb.sh"

start_drawn "$program"

# The window's content is at (300, 200), 140 x 60; its menu bar's first title
# is at its top left. The menu's panel is F8F8F8.
below_window() {
    shot || return 1
    local count rest
    read -r count rest <<<"$(colour_box F8F8F8 300 260 600 500)"
    [ "$count" -gt "${1:-2000}" ]
}
below_window 0 && fail "menu colour below the window before any menu opened"
xdotool mousemove 315 208 click 1
wait_for 10 grep -q "^open " "$work/out" || fail "the menu did not open"
wait_for 30 below_window || fail "the menu does not show past the window: $(colour_box F8F8F8 300 260 600 500)"

read -r _ x y <<<"$(grep "^open " "$work/out" | tail -n1)"
[ "$y" -gt 260 ] || fail "the last item is not below the window: $x $y"
xdotool mousemove "$x" "$y" click 1
wait_line "chose last"
gone() { ! below_window 0; }
wait_for 30 gone || fail "the menu stayed on the screen: $(colour_box F8F8F8 300 260 600 500)"

xdotool mousemove 400 240 key Escape
wait_exit 30
has_line ended || fail "the application did not end"
exit 0
