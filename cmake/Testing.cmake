# zyrgs_add_suite(<name>_tests KIND core|qt|gui SOURCES ... [LIBS ...] [INCLUDES ...]
#                 [DEFINES ...] [DEPENDS ...] [LABELS ...] [LINK_SUITE] [NO_DISCOVER])
#
# Registers one GoogleTest suite, the only way a suite is added:
#   KIND core  a Qt-free suite with GoogleTest's own main; it runs in every build, the
#              sanitizer builds included.
#   KIND qt    a suite with a QCoreApplication (Qt event loop, no display).
#   KIND gui   a widget suite with a QApplication. It runs under Xvfb and holds the display
#              lock, so one suite's windows never cover another's or steal its pointer.
#   LINK_SUITE the suite is one of the link suites (label `link`, target `link_suites`) that
#              the sanitizer builds of the Qt layers build and run.
#   DEPENDS    programs the suite starts: built before it.
#   NO_DISCOVER the caller registers the suite's tests itself (add_test).
# Every suite's name ends in `_tests`; the folders under tests/ mirror the source folders.
function(zyrgs_add_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 S "LINK_SUITE;NO_DISCOVER" "KIND" "SOURCES;LIBS;INCLUDES;DEFINES;DEPENDS;LABELS")
  if(NOT name MATCHES "_tests$")
    message(FATAL_ERROR "zyrgs_add_suite: the suite '${name}' must be named <what>_tests")
  endif()
  if(S_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zyrgs_add_suite(${name}): unknown arguments ${S_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${S_SOURCES})
  set(labels ${S_LABELS})
  set(properties)
  if(S_KIND STREQUAL "core")
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  elseif(S_KIND STREQUAL "qt")
    target_link_libraries(${name} PRIVATE zyr_qt_test_main)
  elseif(S_KIND STREQUAL "gui")
    target_link_libraries(${name} PRIVATE zyr_gui_test_main)
    list(APPEND labels gui)
    list(APPEND properties RESOURCE_LOCK display)
  else()
    message(FATAL_ERROR "zyrgs_add_suite(${name}): KIND is core, qt or gui, not '${S_KIND}'")
  endif()
  target_link_libraries(${name} PRIVATE ${S_LIBS})
  target_include_directories(${name} PRIVATE ${ZYRGS_INCLUDE_ROOTS} ${PROJECT_SOURCE_DIR}/tests/support ${S_INCLUDES})
  if(S_DEFINES)
    target_compile_definitions(${name} PRIVATE ${S_DEFINES})
  endif()
  if(S_DEPENDS)
    add_dependencies(${name} ${S_DEPENDS})
  endif()
  if(S_LINK_SUITE)
    list(APPEND labels link)
    add_dependencies(link_suites ${name})
  endif()
  list(LENGTH labels label_count)
  if(label_count GREATER 1)
    # gtest_discover_tests hands its properties on as a flat list: one label a suite.
    message(FATAL_ERROR "zyrgs_add_suite(${name}): one label at most, not '${labels}'")
  elseif(labels)
    list(APPEND properties LABELS ${labels})
  endif()
  if(S_NO_DISCOVER)
    return()
  endif()
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator (Wine) each start is slow: one test per suite, which runs all of it.
    add_test(NAME ${name} COMMAND ${name})
    if(properties)
      set_tests_properties(${name} PROPERTIES ${properties})
    endif()
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  endif()
endfunction()
