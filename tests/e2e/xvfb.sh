# Shared by the end-to-end scripts and the screenshot script: starts a private
# X server and a program on it, and cleans up after them whatever way the
# script ends. Source it, then call start_xvfb (or start_drawn).
# Exit code 77 tells CTest the test was skipped.

if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed; skipping" >&2
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=
wm_pid=
program_pid=

# Written so that a script running with set -e still removes its work folder.
stop() {
    [ -z "$1" ] || { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; } || true
}
cleanup() {
    stop "$program_pid"
    stop "$wm_pid"
    stop "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/out "$work"/err; do
        [ -f "$f" ] && { echo "--- $(basename "$f"):" >&2; cat "$f" >&2; }
    done
    exit 1
}

# wait_for SECONDS COMMAND...: retries the command every 0.2 s until it succeeds.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# start_xvfb [WIDTHxHEIGHTxDEPTH]: the server picks a free display number itself
# and writes it once it accepts connections, so there is no race with other
# servers on the machine.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp 3>"$work/displayfd" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 60 test -s "$work/displayfd" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(head -n1 "$work/displayfd")
    export DISPLAY
    unset WAYLAND_DISPLAY
}

# start_wm: starts openbox on the server when it is installed and waits until it
# manages the screen; returns 1 (and starts nothing) when it is not installed, so
# a script can skip what only a window manager shows.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
    command -v openbox >/dev/null || return 1
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wm_pid=$!
    wait_for 30 wm_running || fail "openbox did not start: $(cat "$work/wm.log")"
}

# start_program PATH...: runs the program on the server, output in $work/out.
start_program() {
    "$@" >"$work/out" 2>"$work/err" &
    program_pid=$!
}

has_line() { grep -qxF -- "$1" "$work/out"; }
has_drawn() { has_line drawn; }
wait_line() { wait_for "${2:-30}" has_line "$1" || fail "no line \"$1\""; }

# type_until TEXT LINE: types the text until the program answers with the line.
# xdotool types a character the keyboard lacks by giving it a spare key for a
# moment; a client that reads the keyboard map only after it is put back sees no
# character, which happens on a busy machine, so the text is typed again.
type_until() {
    local deadline=$((SECONDS + 30))
    until has_line "$2"; do
        [ $SECONDS -lt $deadline ] || fail "no line \"$2\""
        xdotool type "$1"
        wait_for 2 has_line "$2" || true
    done
}

# Now and then, with other X servers starting on a busy machine, SDL finds a fresh
# server's display unavailable; the program then says so and ends.
display_refused() { grep -q "x11 not available" "$work/err"; }
ready_or_refused() { "$1" || display_refused; }

# start_until READY PATH...: starts the program until the command READY succeeds,
# starting it again (three tries in all) when SDL could not open the display.
start_until() {
    local try
    for try in 1 2 3; do
        start_program "${@:2}"
        wait_for 60 ready_or_refused "$1" \
            || fail "the program neither got ready nor gave up the display"
        display_refused || return 0
        echo "the display was refused (try $try): $(cat "$work/err")" >&2
        stop "$program_pid"
        program_pid=
    done
    fail "the program never reached the X server"
}

# start_drawn PATH...: starts the server and the program on it, and waits until
# the program says it has drawn.
start_drawn() {
    start_xvfb
    start_until has_drawn "$@"
}

# wait_exit SECONDS: the program ends by itself with status 0.
wait_exit() {
    local deadline=$((SECONDS + $1))
    while kill -0 "$program_pid" 2>/dev/null; do
        [ $SECONDS -lt $deadline ] || fail "the program did not end"
        sleep 0.2
    done
    wait "$program_pid" || fail "the program ended with status $?"
    program_pid=
}

# shot: a screenshot of the whole screen in $work/shot.xwd.
shot() { xwd -root -silent >"$work/shot.xwd"; }

# colour_box RRGGBB [L T R B]: prints "COUNT LEFT TOP RIGHT BOTTOM TOTAL".
colour_box() { "$xwd_find" "$work/shot.xwd" "$@"; }
