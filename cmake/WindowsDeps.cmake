# The Qt-free core's header-only libraries and GoogleTest for the Windows cross build:
# Debian ships them for the host only. Their headers are copied into the build folder (not
# into the source tree), so the MinGW compiler never sees the host's /usr/include, and
# GoogleTest is built from Debian's source package (googletest) with the cross compiler.
set(ZYRGS_WINDOWS_INCLUDE ${CMAKE_BINARY_DIR}/windows-deps/include)
file(COPY /usr/include/SimpleIni.h DESTINATION ${ZYRGS_WINDOWS_INCLUDE})
file(COPY /usr/include/nlohmann DESTINATION ${ZYRGS_WINDOWS_INCLUDE})
add_library(zyr_windows_headers INTERFACE)
target_include_directories(zyr_windows_headers SYSTEM INTERFACE ${ZYRGS_WINDOWS_INCLUDE})
# The names the folders link on Linux (pkg-config's SimpleIni, nlohmann's package).
add_library(PkgConfig::SIMPLEINI ALIAS zyr_windows_headers)
add_library(nlohmann_json::nlohmann_json ALIAS zyr_windows_headers)

if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  # It defines GTest::gtest, GTest::gtest_main and GTest::gmock itself.
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
