# What `cmake --install` puts where (GNU layout), and the .deb built from it.
#   bin/zyrgs, bin/zyrgs-cli, bin/zyrgs-sim
#   libexec/zyrgs/              companion programs (their folders install them beside their targets)
#   share/zyrgs/                help/, docs/ (installed by their folders), firmware/ (module images a user adds)
#   share/applications/         the desktop entry
#   share/metainfo/             the AppStream description
#   share/icons/hicolor/        the icon, as SVG and rendered PNGs
#   share/man/man1/             man pages written from each program's --help
#   lib/udev/rules.d/           device access for the local user
if(ZYRGS_CORE_ONLY)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS zyrgs zyrgs-cli zyrgs-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Kept empty: the positioning page looks here for the module image a user puts in.
install(DIRECTORY DESTINATION ${CMAKE_INSTALL_DATADIR}/zyrgs/firmware)

# Desktop entry, AppStream metainfo (carrying the project version), icons.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ZYRGS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${ZYRGS_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${ZYRGS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ZYRGS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

add_subdirectory(${PROJECT_SOURCE_DIR}/resources/icons ${CMAKE_BINARY_DIR}/resources/icons)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/zyrgs.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# udev reads PREFIX/lib/udev/rules.d (/usr/lib, /usr/local/lib), not the multiarch library folder.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-zyrgs.rules DESTINATION lib/udev/rules.d)

# Man pages from the programs' own --help texts.
set(man_pages)
foreach(page "zyrgs|the ground station window"
             "zyrgs-cli|the ground station without a window"
             "zyrgs-sim|a simulated flight controller for the ground station")
  string(REPLACE "|" ";" page "${page}")
  list(GET page 0 program)
  list(GET page 1 summary)
  set(out ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DNAME=${program} -DSUMMARY=${summary}
            -DVERSION=${PROJECT_VERSION} -DOUT=${out} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Man page of ${program}"
    VERBATIM)
  list(APPEND man_pages ${out})
endforeach()
add_custom_target(zyrgs_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian wants a copyright file and a changelog in the package's doc folder.
execute_process(COMMAND date -u -R -d "${ZYRGS_RELEASE_DATE} 12:00:00"
                OUTPUT_VARIABLE release_rfc2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
set(ZYRGS_MAINTAINER "ZYR ground station developers <packaging@zyr-gs.example>")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(zyrgs_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The .deb: `make package`, from the built tree.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zyrgs)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZYRGS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ground station for small multirotor flight controllers")
set(CPACK_PACKAGE_DESCRIPTION
"The window connects to one flight controller or accessory module at a time over
a serial port, USB HID or UDP, decodes its telemetry in real time, shows and
plots it, records chosen values to CSV files, reads and writes PID tables,
runs calibrations and upgrades firmware. zyrgs-cli does the same from scripts;
zyrgs-sim is a simulated flight controller for trying the program without one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.zyr-gs.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
