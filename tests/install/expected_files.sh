# The files a user must get, relative to the prefix (shared by the install and package tests).

# expected_files APP_ID ICON_SIZES...
expected_files() {
    app_id=$1
    shift
    printf '%s\n' bin/zyrgs bin/zyrgs-cli bin/zyrgs-sim \
        "share/applications/$app_id.desktop" \
        "share/metainfo/$app_id.metainfo.xml" \
        share/icons/hicolor/scalable/apps/zyrgs.svg \
        lib/udev/rules.d/70-zyrgs.rules \
        share/man/man1/zyrgs.1.gz share/man/man1/zyrgs-cli.1.gz share/man/man1/zyrgs-sim.1.gz \
        share/doc/zyrgs/copyright share/doc/zyrgs/changelog.gz
    for size in "$@"; do echo "share/icons/hicolor/${size}x${size}/apps/zyrgs.png"; done
}

# built_beside BUILD_DIR: every file the build put in BUILD/libexec/zyrgs and
# BUILD/share/zyrgs, as its installed path below the prefix.
built_beside() {
    for sub in libexec/zyrgs share/zyrgs; do
        [ -d "$1/$sub" ] || continue
        (cd "$1" && find "$sub" -type f) | sort
    done
}
