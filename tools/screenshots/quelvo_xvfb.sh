#!/usr/bin/env bash
# Screenshots of Quelvo in a real X server (Xvfb) with the SDL display, in English and
# Japanese: the window with a random field, with the Gene menu open, with the settings
# dialog over it, and an error alert for a file that is not a pattern. Written as PNGs
# into the output folder; the settings are kept in a scratch folder.
#
#   tools/screenshots/quelvo_xvfb.sh BUILD-DIR OUTPUT-DIR
set -eu
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
program="$build/bin/quelvo"
convert_xwd="$build/examples/xwd_to_png"
. "$(dirname "$0")/../../tests/e2e/xvfb.sh"

settled() {
    xwd -root -silent >"$work/a.xwd"
    sleep 0.5
    xwd -root -silent >"$work/b.xwd"
    cmp -s "$work/a.xwd" "$work/b.xwd"
}
save_shot() {
    wait_for 20 settled || fail "the screen did not settle"
    "$convert_xwd" "$work/b.xwd" "$out/$1.png"
    echo "$out/$1.png"
}
find_window() { xdotool search --classname '^quelvo$' >"$work/window" 2>/dev/null; }

# start LANGUAGE [FILE]: the program with its content at (100, 100), fitted to a field of
# 40 x 30 cells of 10 pixels.
start() {
    export XDG_CONFIG_HOME="$work/config-$1" XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_CONFIG_HOME/TOVEMA" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    printf '[ ExitState ]\nLeft = 100\nTop = 100\nRight = 614\nBottom = 435\n[ CustomSet ]\nXBlocks = 40\nYBlocks = 30\nLanguage = %s\n' \
        "$1" >"$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini"
    shift
    start_until find_window "$program" "$@"
}

start_xvfb 1024x768x24
echo 'not a pattern' >"$work/notes.qvf"
for language in 1 0; do
    name=$([ "$language" -eq 1 ] && echo en || echo ja)
    start "$language"
    # A click on the foot of the control panel gives the window the keyboard.
    xdotool mousemove 150 415 click 1
    xdotool key ctrl+r
    save_shot "quelvo-x11-$name"
    # Gene is the third title of the menu bar; the Japanese titles are wider.
    xdotool mousemove "$([ "$language" -eq 1 ] && echo 197 || echo 226)" 110 click 1
    save_shot "quelvo-x11-$name-menu"
    xdotool key Escape
    xdotool key ctrl+p
    save_shot "quelvo-x11-$name-settings"
    stop "$program_pid"
    start "$language" "$work/notes.qvf"
    save_shot "quelvo-x11-$name-alert"
    stop "$program_pid"
done
