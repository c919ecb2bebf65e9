#!/bin/sh
# Installs the built tree into a fresh prefix and checks what a user gets: the file list,
# the desktop entry and AppStream file as their validators see them, the icons and man
# pages, and the installed window starting on its demo device, opening the help of its page
# on F1 and closing cleanly.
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

# The installed window's help, asked for as a user does: F1 on the window, under the display
# `make test` provides. The desktop's opener is a stub first on PATH that records what it is
# handed; the page in front at a first start is 飞控状态, so its help is copied into the data
# folder and that copy opened. The window is then closed with its own close button.
if [ -z "${DISPLAY:-}" ]; then
    echo "install test: no DISPLAY, the help key and close button of the installed window are not tried"
else
    command -v xdotool >/dev/null || fail "xdotool is missing (scripts/install-deps installs it)"
    help=HELP-飞控状态.pdf
    help_data=$(cd "$work" && pwd)/help-data
    stub=$work/stub-bin
    mkdir -p "$help_data" "$stub"
    cat >"$stub/xdg-open" <<'STUB'
#!/bin/sh
# Records its arguments beside itself, one a line, written whole.
here=$(dirname "$0")
printf '%s\n' "$@" >"$here/opened.part" && mv "$here/opened.part" "$here/opened"
STUB
    chmod +x "$stub/xdg-open"

    # An ended child that the shell has not reaped yet counts as ended.
    window_ended() { ! kill -0 "$zyrgs" 2>/dev/null || [ "$(cut -d' ' -f3 "/proc/$zyrgs/stat" 2>/dev/null)" = Z ]; }
    # Polls a condition ten times a second for at most LIMIT seconds; a window that ends
    # meanwhile fails the test at once, unless its end is what is waited for.
    wait_for() {
        limit=$1 n=0
        shift
        until "$@"; do
            if window_ended; then "$@" && return 0; fail "the installed window ended early (see $work/help.err)"; fi
            n=$((n + 1))
            [ "$n" -le $((limit * 10)) ] || return 1
            sleep 0.1
        done
    }
    help_copied() { [ -f "$help_data/$help" ] && cmp -s "$help_data/$help" "$prefix/share/zyrgs/help/$help"; }
    opener_called() { [ -s "$stub/opened" ]; }
    # A file:// URL as the path it names (percent escapes decoded).
    url_path() {
        env printf '%b' "$(printf '%s' "${1#file://}" | sed 's/\\/\\\\/g; s/%\([0-9A-Fa-f][0-9A-Fa-f]\)/\\x\1/g')"
    }

    # A private runtime folder (0700, short enough for socket names): the window's local
    # sockets meet no other test's.
    runtime=$(mktemp -d)
    PATH="$stub:$PATH" XDG_RUNTIME_DIR=$runtime "$prefix/bin/zyrgs" --demo --data-dir "$help_data" \
        >"$work/help.out" 2>"$work/help.err" &
    zyrgs=$!
    # Whatever goes wrong below, the window does not outlive the test.
    trap 'kill "$zyrgs" 2>/dev/null || true; rm -rf "$runtime"' EXIT
    # The main window by its process and title (the splash beside it has no version in its
    # title); without a window manager the focus is given to it directly.
    win=$(timeout 60 xdotool search --sync --all --onlyvisible --pid "$zyrgs" --name 'v[0-9]' | head -1)
    [ -n "$win" ] || fail "the installed window did not appear"
    xdotool windowfocus --sync "$win" || fail "the installed window could not be given the focus"
    xdotool key F1 || fail "xdotool could not send F1"
    wait_for 60 help_copied || fail "F1 did not put a copy of $help in the data folder"
    [ "$(head -c 5 "$help_data/$help")" = "%PDF-" ] || fail "$help in the data folder is not a PDF"
    wait_for 60 opener_called || fail "F1 did not hand $help to the desktop's opener"
    [ "$(wc -l <"$stub/opened")" = 1 ] || fail "the opener was called with: $(cat "$stub/opened")"
    opened=$(url_path "$(cat "$stub/opened")")
    [ "$opened" = "$help_data/$help" ] || fail "the opener was handed $opened, not $help_data/$help"

    # The close button: the title bar's last 28-pixel button, inside the window's 4-pixel border.
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove --sync $((X + WIDTH - 4 - 14)) $((Y + 4 + 14)) click 1 || fail "xdotool could not click"
    wait_for 60 window_ended || fail "the close button did not close the installed window"
    status=0
    wait "$zyrgs" || status=$?
    trap - EXIT
    rm -rf "$runtime"
    [ "$status" = 0 ] || { cat "$work/help.err" >&2; fail "the installed window closed with $status"; }
    ls "$help_data"/*.INI >/dev/null 2>&1 || fail "the close button closed the window without the pages writing their settings"
fi
echo "install test: all checks passed"
