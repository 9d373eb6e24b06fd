#!/bin/bash
# Takes screenshots of the gallery in a real X server (Xvfb) with the SDL
# display: the window, and the screen with its Edit menu open, or an alert or
# the open panel over the window. They are written as PNGs into
# the output folder.
#
#   examples/screenshot_xvfb.sh BUILD-DIR OUTPUT-DIR

set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
gallery="$build/examples/gallery"
convert_xwd="$build/examples/xwd_to_png"
for tool in Xvfb xwd xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

. "$(dirname "$0")/../tests/e2e/xvfb.sh"

# The screen has settled when two shots half a second apart are the same.
settled() {
    xwd -root -silent >"$work/a.xwd"
    sleep 0.5
    xwd -root -silent >"$work/b.xwd"
    cmp -s "$work/a.xwd" "$work/b.xwd"
}

# save_shot NAME [WINDOW]: the window (or the whole screen) as NAME.png.
save_shot() {
    wait_for 20 settled || fail "the screen did not settle"
    if [ $# -gt 1 ]; then
        xwd -silent -id "$2" >"$work/shot.xwd"
    else
        xwd -silent -root >"$work/shot.xwd"
    fi
    "$convert_xwd" "$work/shot.xwd" "$out/$1.png"
    echo "$out/$1.png"
}

start_xvfb 800x640x24

# The open panel starts in the home folder; give it a few patterns to show.
export HOME="$work/home"
mkdir -p "$HOME/more patterns"
for name in glider.qvf pulsar.qvf ライフ.qvf notes.txt; do echo 'QVMD$1' >"$HOME/$name"; done

start_program "$gallery"
find_window() { xdotool search --name '^Gallery$' >"$work/window" 2>/dev/null; }
wait_for 30 find_window || fail "the gallery window did not appear"
window=$(head -n1 "$work/window")
save_shot gallery-x11 "$window"

# The window's content starts at (80, 80) on the screen; the Edit title is
# the second of the menu bar. The menu is a pop-up of its own, so the shot is
# of the screen.
xdotool mousemove 137 89 click 1
save_shot gallery-x11-menu
xdotool key Escape

# "Alert…" and "Open…" stand in the Windows box on the right; the alert's
# first button is Cancel, which Escape presses.
xdotool mousemove 534 458 click 1
save_shot gallery-x11-alert
xdotool key Escape
xdotool mousemove 606 458 click 1
save_shot gallery-x11-open
