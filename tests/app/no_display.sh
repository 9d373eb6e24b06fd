#!/usr/bin/env bash
# The program started without any display: it says that no window can be shown and
# why, and ends at once with status 2 (not 1, the status of a normal quit), before it
# has written any settings. It used to go on running unseen until it was killed.
#   no_display.sh PROGRAM
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QUELVO_DISPLAY XDG_CONFIG_HOME="$work/config" \
    timeout 60 "$program" >"$work/out" 2>"$work/err" </dev/null || status=$?
fail() {
    echo "FAIL: $*" >&2
    echo "--- stderr:" >&2
    cat "$work/err" >&2
    exit 1
}
[ "$status" -ne 124 ] || fail "the program was still running after a minute"
[ "$status" -eq 2 ] || fail "the program ended with status $status, not 2"
grep -q "no window can be shown: neither DISPLAY nor WAYLAND_DISPLAY is set" "$work/err" ||
    fail "the program did not say why it ended"
[ ! -e "$work/config" ] || fail "the program wrote settings: $(find "$work/config")"
echo "ended with status $status: $(cat "$work/err")"
