#!/usr/bin/env bash
# Installs the build tree into a fresh prefix, as `cmake --install --prefix` does for a
# user, and checks it the way a desktop reads it: the files in their places, icons of
# every size, a menu entry that validates, and a MIME type that names ".qvf" files and
# files that begin with "QVMD$1", with Quelvo as the program that opens them. Then
# uninstalls and checks that nothing of it is left but the rebuilt caches.
#   check_install.sh BUILD_DIR SOURCE_DIR HAS_PROGRAM(0|1)
set -u
build=$1
source=$2
has_program=$3

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
for tool in desktop-file-validate xdg-mime mimetype update-mime-database file; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
share=$prefix/share
hicolor=$share/icons/hicolor
manifest=$build/install_manifest_quelvo.txt

cmake --install "$build" --prefix "$prefix" --component quelvo >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "the install failed"; }

# The files in their places.
expected=(
    "$share/applications/quelvo.desktop"
    "$share/mime/packages/quelvo.xml"
    "$hicolor/scalable/apps/quelvo.svg"
    "$hicolor/scalable/mimetypes/application-x-quelvo-field.svg"
)
for size in 16 32 48 64 128 256; do
    for icon in "apps/quelvo.png" "mimetypes/application-x-quelvo-field.png"; do
        path=$hicolor/${size}x$size/$icon
        expected+=("$path")
        file -b "$path" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" \
            || fail "$path: $(file -b "$path")"
    done
done
for svg in "$hicolor"/scalable/*/*.svg; do
    grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "$svg is no SVG"
done
if [ "$has_program" = 1 ]; then
    expected+=("$prefix/lib/quelvo/quelvo" "$prefix/lib/quelvo/QuelvoEn.llm"
        "$prefix/lib/quelvo/QuelvoJp.llm" "$prefix/lib/quelvo/QuelvoEnMore.llm"
        "$prefix/lib/quelvo/QuelvoJpMore.llm" "$prefix/lib/quelvo/Quelvo.htm" "$prefix/bin/quelvo")
    for sample in "$source"/data/samples/*.rle; do
        expected+=("$prefix/lib/quelvo/samples/$(basename "$sample")")
    done
    [ -x "$prefix/lib/quelvo/quelvo" ] || fail "the program is not executable"
    [ "$(readlink "$prefix/bin/quelvo")" = "../lib/quelvo/quelvo" ] \
        || fail "bin/quelvo is not a relative link to the program: $(ls -l "$prefix/bin")"
    [ "$(readlink -f "$prefix/bin/quelvo")" = "$(readlink -f "$prefix/lib/quelvo/quelvo")" ] \
        || fail "bin/quelvo does not lead to the program"
else
    [ ! -e "$prefix/bin/quelvo" ] || fail "a launcher without a program"
fi
for path in "${expected[@]}"; do
    [ -e "$path" ] || fail "missing: ${path#"$prefix"/}"
    grep -qxF "$path" "$manifest" || fail "not in the manifest: ${path#"$prefix"/}"
done
# The manifest's last line has no line feed.
while read -r listed || [ -n "$listed" ]; do
    [ -e "$listed" ] || [ -L "$listed" ] || fail "listed but not installed: $listed"
done <"$manifest"

# The menu entry.
entry=$share/applications/quelvo.desktop
desktop-file-validate "$entry" || fail "the menu entry does not validate"
grep -qxF "Exec=$prefix/bin/quelvo %F" "$entry" || fail "Exec: $(grep ^Exec "$entry")"
grep -qx "Icon=quelvo" "$entry" || fail "Icon: $(grep ^Icon "$entry")"

# The MIME type, as the desktop of a user who has nothing else installed sees it.
mkdir -p "$work/home" "$work/config"
desktop() {
    env -u XDG_CURRENT_DESKTOP XDG_DATA_HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
        XDG_CONFIG_DIRS="$work/config" XDG_DATA_DIRS="$share" "$@"
}
printf 'QVMD$1\n3 3\n010\n001\n111\n' >"$work/glider.qvf"
cp "$work/glider.qvf" "$work/glider"
printf 'named only\n' >"$work/named.qvf"
printf 'some notes\n' >"$work/notes.txt"
check_type() {
    local got
    got=$(desktop xdg-mime query filetype "$1")
    [ "$got" = "$2" ] || fail "type of $(basename "$1"): '$got', expected '$2'"
}
check_type "$work/glider.qvf" application/x-quelvo-field
check_type "$work/glider" application/x-quelvo-field
check_type "$work/named.qvf" application/x-quelvo-field
check_type "$work/notes.txt" text/plain
# Beside the desktop's own types, a name pattern wins over the contents: a field file
# named .txt is text, one without a pattern of its name is a field file.
full_type() {
    local data=(env -u XDG_CURRENT_DESKTOP XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$share:/usr/share")
    if [ "$1" = gio ]; then
        "${data[@]}" gio info -a standard::content-type "$2" 2>/dev/null | sed -n 's/.*content-type: //p'
    else
        "${data[@]}" xdg-mime query filetype "$2"
    fi
}
if [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
    cp "$work/glider.qvf" "$work/glider.txt"
    for tool in xdg-mime gio; do
        [ "$tool" = xdg-mime ] || command -v "$tool" >/dev/null || continue
        for case in "glider.txt text/plain" "glider application/x-quelvo-field"; do
            read -r name expected <<<"$case"
            got=$(full_type "$tool" "$work/$name")
            [ "$got" = "$expected" ] || fail "$tool: type of $name: '$got', expected '$expected'"
        done
    done
fi
got=$(desktop xdg-mime query default application/x-quelvo-field)
[ "$got" = quelvo.desktop ] || fail "default program: '$got'"
grep -qx "application/x-quelvo-field:application-x-quelvo-field" "$share/mime/icons" \
    || fail "the type's icon is not in the MIME database"

# Uninstalling removes every file the install listed, and the type is gone with it.
cmake -DMANIFEST="$manifest" -P "$source/cmake/QuelvoUninstall.cmake" >"$work/uninstall.log" 2>&1 \
    || { cat "$work/uninstall.log"; fail "the uninstall failed"; }
while read -r listed || [ -n "$listed" ]; do
    [ -e "$listed" ] || [ -L "$listed" ] && fail "left after uninstalling: $listed"
done <"$manifest"
[ ! -e "$prefix/lib/quelvo" ] || fail "lib/quelvo is left"
check_type "$work/glider.qvf" text/plain
left=$(cd "$prefix" && find . -type f ! -path "./share/mime/*" \
    ! -name mimeinfo.cache ! -name icon-theme.cache | sort)
[ -z "$left" ] || fail "left after uninstalling: $left"
echo "install and uninstall checked in $prefix"
