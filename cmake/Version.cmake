# The program's version has one source: the project version of the top CMakeLists.txt.
# This writes it into a header every program includes (window title, --version); the
# packaging (the .deb, the AppStream release, the changelog) reads PROJECT_VERSION directly.

# The date of this version's release, for the AppStream release entry and the package
# changelog; moved on with the version.
set(ZYRGS_RELEASE_DATE 2026-12-14)
# The program's identity for desktops: the desktop entry, AppStream and the window's app id.
set(ZYRGS_APP_ID example.zyr_gs.zyrgs)
# The sizes the icon is rendered at (hicolor theme), besides the scalable SVG.
set(ZYRGS_ICON_SIZES 16 22 24 32 48 64 128 256)

configure_file(${CMAKE_CURRENT_LIST_DIR}/zyrgs_version.h.in ${CMAKE_BINARY_DIR}/generated/zyrgs_version.h @ONLY)
add_library(zyr_version INTERFACE)
target_include_directories(zyr_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
