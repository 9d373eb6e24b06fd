#!/usr/bin/env bash
# Submenus and a menu near the screen's bottom, on a real X server under a
# window manager (openbox), driven as a hand drives the mouse:
# - the pointer walks from Pattern's Samples item into its submenu a pixel
#   or two at a time, straight and on a slant over the items below it, and
#   clicks a sample there; Recent Files likewise; no other menu of the bar
#   opens on the way, and the click picks the item walked to;
# - with the menu bar 90 pixels above the screen's bottom, Pattern opens above
#   its title, whole: the screenshot shows the menu's panel from its top to
#   its bottom, and its last item takes a click.
#   run_submenu.sh E2E_SUBMENU XWD_FIND
set -u
program=$1
xwd_find=$2
. "$(dirname "$0")/xvfb.sh"

start_xvfb 1024x768x24
start_wm || { echo "openbox is not installed; skipping" >&2; exit 77; }

# The program's report since the mark was set, and the fields after a line's
# first words there ("item Pattern 3" gives "X Y").
mark=0
set_mark() { mark=$(wc -l <"$work/out"); }
since() { tail -n +"$((mark + 1))" "$work/out"; }
has_since() { since | grep -q "^$1"; }
fields() { since | grep "^$1 " | tail -n1 | cut -d' ' -f$(($(wc -w <<<"$1") + 1))-; }
latest() { mark=0 fields "$1"; }
wait_since() { wait_for "${2:-30}" has_since "$1" || fail "no \"$1\" after line $mark"; }

# walk X0 Y0 X1 Y1: the pointer goes from one point to the other along a
# straight line, two pixels a step, in one run of xdotool.
walk() {
    local x0=$1 y0=$2 x1=$3 y1=$4
    local dx=$((x1 - x0)) dy=$((y1 - y0))
    local n=$(((${dx#-} > ${dy#-} ? ${dx#-} : ${dy#-}) / 2))
    [ "$n" -ge 1 ] || n=1
    local i args=()
    for ((i = 1; i <= n; i++)); do
        args+=(mousemove $((x0 + dx * i / n)) $((y0 + dy * i / n)) sleep 0.01)
    done
    xdotool "${args[@]}"
}

# open_pattern: clicks Pattern's title and waits until the menu reports.
open_pattern() {
    local x y
    read -r x y <<<"$(latest "title 1")"
    [ -n "$x" ] || fail "no place for Pattern's title"
    set_mark
    xdotool mousemove "$x" "$y" click 1
    wait_since "menu Pattern "
    # Its items follow the menu's line in the same write.
    wait_since "item Pattern 6 "
}

# into_submenu NAME ITEM TARGET SLANT: opens the submenu from Pattern's item,
# walks into it (along the item's row first, unless on a slant) to the
# target item and clicks it; the pick must be the target's.
into_submenu() {
    local name=$1 item=$2 target=$3 slant=$4 x y sx sy tx ty
    open_pattern
    read -r x y <<<"$(fields "item Pattern $item")"
    xdotool mousemove "$x" "$y"
    wait_since "menu $name "
    wait_since "item $name $target "
    read -r sx sy <<<"$(fields "item $name 0")"
    read -r tx ty <<<"$(fields "item $name $target")"
    if [ "$slant" = no ]; then
        walk "$x" "$y" "$((sx - 30))" "$y"
        x=$((sx - 30))
    fi
    walk "$x" "$y" "$tx" "$ty"
    xdotool click 1
    wait_since "chose " 30
    local chose
    chose=$(since | grep "^chose " | head -n1)
    case $name in
    Samples) [ "$chose" = "chose sample $target" ] || fail "Samples $target gave \"$chose\"" ;;
    Recent) [ "$chose" = "chose recent $target" ] || fail "Recent $target gave \"$chose\"" ;;
    esac
    has_since "menu Tools \|menu View " && fail "another menu of the bar opened: $(since)"
    wait_since "closed Pattern"
}

start_until has_drawn "$program"
wait_line drawn
wait_since "title 1 "

into_submenu Samples 3 4 no
into_submenu Samples 3 5 yes
into_submenu Recent 4 1 no
xdotool key Escape
wait_exit 30
has_line ended || fail "the application did not end"

# The window with its bar 90 pixels above the bottom of the 768-pixel screen.
start_until has_drawn "$program" --bottom
mark=0
bottom_placed() {
    local l t r b
    read -r l t r b <<<"$(latest window)"
    [ -n "$b" ] && [ "$b" -ge 760 ] && [ "$b" -le 767 ]
}
wait_for 30 bottom_placed || fail "the window is not at the screen's bottom: $(latest window)"
read -r _ title_y <<<"$(latest "title 1")"
open_pattern
read -r left top right bottom <<<"$(fields "menu Pattern")"
[ "$top" -ge 0 ] && [ "$bottom" -lt "$((title_y - 5))" ] \
    || fail "Pattern does not stand above its title at $title_y: $left $top $right $bottom"

# The menu's panel (F8F8F8) shows from just inside its top border to just
# inside its bottom one: the whole menu is on the screen.
panel_whole() {
    shot || return 1
    local count l t r b
    read -r count l t r b _ <<<"$(colour_box F8F8F8 "$left" "$top" "$right" "$bottom")"
    [ "$count" -gt 1000 ] && [ "$t" -le $((top + 2)) ] && [ "$b" -ge $((bottom - 5)) ]
}
wait_for 30 panel_whole || fail "the menu is not whole on the screen: $(colour_box F8F8F8 "$left" "$top" "$right" "$bottom") for $left $top $right $bottom"
read -r x y <<<"$(fields "item Pattern 6")"
set_mark
xdotool mousemove "$x" "$y" click 1
wait_since "chose other 4"
xdotool key Escape
wait_exit 30
has_line ended || fail "the application did not end"
exit 0
