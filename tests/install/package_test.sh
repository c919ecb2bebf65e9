#!/bin/sh
# Builds the .deb from the built tree (as `make package` does) and checks it: the version,
# the dependencies computed from the programs' libraries, the file list, and lintian with
# no error (its warnings are printed).
#   package_test.sh BUILD_DIR WORK_DIR VERSION APP_ID ICON_SIZES...
set -eu
build=$1 work=$2 version=$3 app_id=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(find "$work" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] && [ "$(echo "$deb" | wc -l)" = 1 ] || fail "cpack made no single .deb: $deb"

[ "$(dpkg-deb -f "$deb" Package)" = zyrgs ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6serialport6 libhidapi-hidraw0 libc6; do
    echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\./usr/##' >"$work/contents"
# shellcheck source=expected_files.sh
. "$(dirname "$0")/expected_files.sh"
{ expected_files "$app_id" "$@"; built_beside "$build"; } | while read -r f; do
    grep -qxF "$f" "$work/contents" || fail "not in the package: $f"
done
grep -qxF "share/zyrgs/firmware/" "$work/contents" || fail "share/zyrgs/firmware/ is not in the package"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 || status=$?
cat "$work/lintian.txt"
[ "${status:-0}" = 0 ] || fail "lintian reports errors"
echo "package test: $(basename "$deb") passed"
