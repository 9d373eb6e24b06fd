#!/usr/bin/env bash
# The desktop clipboard between the program and other X clients, through the SDL
# display: RLE text that xclip holds is pasted with Ctrl+Shift+V and its cells are
# drawn at the selection's top-left; cells selected with a right-button drag and
# copied with Ctrl+C are read back by xclip as RLE of exactly those cells. A copy
# whose RLE is larger than the X server takes in one request empties the clipboard
# and the program goes on; a text that xclip hands over in increments is pasted too.
#   e2e_clipboard.sh QUELVO XWD_FIND
set -u
program=$1
xwd_find=$2
. "$(dirname "$0")/../e2e/xvfb.sh"
for tool in xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed; skipping" >&2; exit 77; }
done

# xclip -i serves the clipboard from the background until another client takes it;
# it is stopped with the rest whatever way the script ends.
clip_pid=
trap 'stop "$clip_pid"; cleanup' EXIT

# No window manager: the content area stands exactly at the stored frame, so the
# 20 x 20 field of 10-pixel blocks lies at (200, 121), right of the 100-pixel panel.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME/TOVEMA" && mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '[ ExitState ]\nLeft = 100\nTop = 100\nRight = 500\nBottom = 400\n' \
    >"$XDG_CONFIG_HOME/TOVEMA/Quelvo.ini"
{
    echo 'QVMD$1'; echo 20; echo 20
    for _ in $(seq 20); do echo 00000000000000000000; done
} >"$work/empty.qvf"
field_left=200 field_top=121 block=10

clipboard() { xclip -selection clipboard -o 2>/dev/null; }
clipboard_is() { [ "$(clipboard)" = "$1" ]; }

# live_count [CELL-X CELL-Y]: live pixels (255 153 153) in the field, or in one cell.
live_count() {
    local count rest
    if [ $# -eq 0 ]; then
        read -r count rest <<<"$(colour_box FF9999 $field_left $field_top \
            $((field_left + 20 * block - 1)) $((field_top + 20 * block - 1)))"
    else
        local left=$((field_left + $1 * block)) top=$((field_top + $2 * block))
        read -r count rest <<<"$(colour_box FF9999 $left $top \
            $((left + block - 1)) $((top + block - 1)))"
    fi
    echo "$count"
}

# field_shows ROW...: on a fresh screenshot, the field's live cells are exactly the
# "O"s of the rows, the first row at the top-left cell; "." is a dead cell.
field_shows() {
    shot || return 1
    local y=0 x row live=0
    for row in "$@"; do
        for ((x = 0; x < ${#row}; x++)); do
            [ "${row:x:1}" = O ] || continue
            live=$((live + 1))
            [ "$(live_count $x $y)" -eq $((block * block)) ] || return 1
        done
        y=$((y + 1))
    done
    [ "$(live_count)" -eq $((live * block * block)) ]
}

# start_quelvo FILE: the program with the file, once its window is on the server.
on_screen() { xdotool search --classname '^quelvo$' >/dev/null 2>&1; }
start_quelvo() { start_until on_screen "$program" "$1"; }

start_xvfb 1024x768x24
start_quelvo "$work/empty.qvf"
field_empty() {
    shot || return 1
    local count left top right bottom total
    read -r count left top right bottom total <<<"$(colour_box CCCCFF)"
    [ "$left $top $right $bottom" = "200 121 400 321" ] && [ "$(live_count)" -eq 0 ]
}
wait_for 60 field_empty || fail "empty field not drawn at its place: $(colour_box CCCCFF)"

# A glider as another program writes it, with a comment, a rule and CR LF line ends.
printf '#N Glider\r\nx = 3, y = 3, rule = B3/S23\r\nbo$2bo$\r\n3o!\r\n' >"$work/glider.rle"
xclip -selection clipboard -i -quiet "$work/glider.rle" >/dev/null 2>&1 &
clip_pid=$!
wait_for 30 clipboard_is "$(cat "$work/glider.rle")" || fail "xclip does not hold the glider"

# The keyboard goes to the window once it has been clicked (the empty foot of the panel).
xdotool mousemove 150 380 click 1
xdotool key ctrl+shift+v
wait_for 30 field_shows .O. ..O OOO ||
    fail "the glider from the clipboard is not drawn: $(colour_box FF9999)"

# Columns 0 to 3 of rows 0 to 2, chosen with the right button, then Ctrl+C: the
# program takes the clipboard from xclip and gives the cells as RLE.
cell_x() { echo $((field_left + $1 * block + block / 2)); }
cell_y() { echo $((field_top + $1 * block + block / 2)); }
xdotool mousemove "$(cell_x 0)" "$(cell_y 0)" mousedown 3
xdotool mousemove "$(cell_x 2)" "$(cell_y 1)"
xdotool mousemove "$(cell_x 3)" "$(cell_y 2)"
sleep 0.3
xdotool mouseup 3
xdotool key ctrl+c
expected=$(printf '#C Written by Quelvo\nx = 4, y = 3, rule = B3/S23\nbo$2bo$3o!')
wait_for 30 clipboard_is "$expected" ||
    fail "the clipboard holds \"$(clipboard)\", not the RLE of the selection"
wait_for 10 eval '! kill -0 "$clip_pid" 2>/dev/null' || fail "xclip kept the clipboard"
clip_pid=

# The program's own clipboard text, pasted at cell (10, 10) chosen with a right click.
xdotool mousemove "$(cell_x 10)" "$(cell_y 10)" click 3
xdotool key ctrl+shift+v
wait_for 30 field_shows .O. ..O OOO "" "" "" "" "" "" "" ...........O ............O ..........OOO ||
    fail "the copied cells are not pasted at (10, 10): $(colour_box FF9999)"

# The program ends as always, so a sanitizer build also checks its exit.
quit() {
    xdotool key ctrl+q
    wait_for 60 eval '! kill -0 "$program_pid" 2>/dev/null' || fail "Ctrl+Q did not quit"
    wait "$program_pid"
    local status=$?
    program_pid=
    [ "$status" -eq 1 ] || fail "exit status $status, not 1"
}
quit

# A 4200 x 4200 checkerboard: its RLE takes a byte a cell, 17.7 MB, more than the
# 16 MB of the largest request.
even=$(printf '01%.0s' $(seq 2100)) odd=$(printf '10%.0s' $(seq 2100))
{
    echo 'QVMD$1'; echo 4200; echo 4200
    for _ in $(seq 2100); do echo "$even"; echo "$odd"; done
} >"$work/board.qvf"
start_quelvo "$work/board.qvf"
board_drawn() { shot && [ "$(live_count 0 1)" -eq $((block * block)) ]; }
wait_for 60 board_drawn || fail "the checkerboard is not drawn"
echo before >"$work/before.txt"
xclip -selection clipboard -i -quiet "$work/before.txt" >/dev/null 2>&1 &
clip_pid=$!
wait_for 30 clipboard_is before || fail "xclip does not hold the text"
xdotool mousemove 150 380 click 1
xdotool key ctrl+a ctrl+c
copy_done() { clipboard_is "" || ! kill -0 "$program_pid" 2>/dev/null; }
wait_for 60 copy_done && clipboard_is "" || fail "the clipboard holds \"$(clipboard | head -c 80)\", not nothing"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended on a copy too large for the clipboard"

# xclip hands a text of more than 1 MiB over in increments: 1.2 MB of RLE, a 1100 x
# 1100 checkerboard of the other phase, pasted over the top-left of the board.
{
    echo 'x = 1100, y = 1100'
    for _ in $(seq 550); do printf 'ob%.0s' $(seq 550); printf '$'; printf 'bo%.0s' $(seq 550); printf '$'; done |
        fold -w 70
    echo '!'
} >"$work/phase.rle"
xclip -selection clipboard -i -quiet "$work/phase.rle" >/dev/null 2>&1 &
clip_pid=$!
wait_for 30 clipboard_is "$(cat "$work/phase.rle")" || fail "xclip does not hold the board"
xdotool key ctrl+shift+v
# The board's other phase: live where column + row is even, half of the 20 x 20 cells.
other_phase() {
    shot || return 1
    local cell
    for cell in "0 0" "1 1" "10 4" "19 19"; do
        [ "$(live_count $cell)" -eq $((block * block)) ] || return 1
    done
    for cell in "1 0" "0 1" "18 19"; do
        [ "$(live_count $cell)" -eq 0 ] || return 1
    done
    [ "$(live_count)" -eq $((200 * block * block)) ]
}
wait_for 60 other_phase || fail "the board from the clipboard is not drawn: $(colour_box FF9999)"
quit
exit 0
