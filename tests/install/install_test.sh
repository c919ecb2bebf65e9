#!/bin/sh
# Installs the built tree into a fresh prefix and checks what a user gets: the file list,
# the desktop entry and AppStream file as their validators see them, the icons and man
# pages, and the installed window starting on its demo device and closing cleanly.
#   install_test.sh BUILD_DIR WORK_DIR VERSION APP_ID ICON_SIZES...
set -eu
build=$1 work=$2 version=$3 app_id=$4
shift 4
prefix=$work/prefix
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install (see $work/install.log)"

# shellcheck source=expected_files.sh
. "$(dirname "$0")/expected_files.sh"
expected_files "$app_id" "$@" | while read -r f; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ -d "$prefix/share/zyrgs/firmware" ] || fail "share/zyrgs/firmware is not installed"
# Whatever the build puts beside the programs (companions, help, documents) is installed.
built_beside "$build" | while read -r f; do
    [ -e "$prefix/$f" ] || fail "built but not installed: $f"
done

desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo's release is not $version"

# Each PNG is square at the size its folder names (width and height from the PNG header).
for size in "$@"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/zyrgs.png
    header=$(od -A n -t x1 -N 24 "$png" | tr -d ' \n')
    [ "$(echo "$header" | cut -c3-8)" = 504e47 ] || fail "$png is not a PNG"
    w=$(printf %d "0x$(echo "$header" | cut -c33-40)")
    h=$(printf %d "0x$(echo "$header" | cut -c41-48)")
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x$h, not ${size}x$size"
done

# Man pages render without a warning and show the program's options.
for p in zyrgs zyrgs-cli zyrgs-sim; do
    page=$prefix/share/man/man1/$p.1.gz
    warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff on $page"
    [ -z "$warnings" ] || fail "groff warns on $page: $warnings"
    zcat "$page" | groff -man -Tutf8 2>/dev/null | grep -q -- "--version" || fail "$page does not show --version"
    [ "$("$prefix/bin/$p" --version)" = "$p $version" ] || fail "installed $p --version"
done

# The installed window looks for companions and data files in its own prefix.
paths=$("$prefix/bin/zyrgs" --paths)
[ "$(echo "$paths" | grep '^companions:' | head -1)" = "companions: $prefix/libexec/zyrgs" ] ||
    fail "companions are not looked for in the prefix first: $paths"
[ "$(echo "$paths" | grep '^data:' | head -1)" = "data: $prefix/share/zyrgs" ] ||
    fail "data files are not looked for in the prefix first: $paths"
# ... and only there: an installed program never looks into the folder it was built in.
[ "$(echo "$paths" | grep -c '^companions:')" = 1 ] && [ "$(echo "$paths" | grep -c '^data:')" = 1 ] ||
    fail "the installed program also searches outside its prefix: $paths"

# The installed window starts on its demo device and closes as its close button does.
# Under Xvfb when a display is there (make test), else on Qt's offscreen platform.
[ -n "${DISPLAY:-}" ] || export QT_QPA_PLATFORM=offscreen
mkdir -p "$work/data"
status=0
timeout 120 "$prefix/bin/zyrgs" --demo --data-dir "$work/data" --quit-after-ms 1500 \
    >"$work/zyrgs.out" 2>"$work/zyrgs.err" || status=$?
[ "$status" = 0 ] || { cat "$work/zyrgs.err" >&2; fail "installed zyrgs --demo ended with $status"; }
# The pages' close handlers ran: they leave their settings files in the data folder.
ls "$work/data"/*.INI >/dev/null 2>&1 || fail "the window closed without the pages writing their settings"
echo "install test: all checks passed"
