# Every package the build looks for, in one place. Folders below use the targets these
# define; none of them calls find_package or pkg_check_modules itself.

# The Qt-free core: threads, the INI parser and the JSON reader.
find_package(Threads REQUIRED)
if(ZYRGS_WINDOWS_CROSS)
  include(cmake/WindowsDeps.cmake)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SIMPLEINI REQUIRED IMPORTED_TARGET simpleini)
  # The PID table and route files (header-only).
  find_package(nlohmann_json 3 REQUIRED)
  if(BUILD_TESTING)
    find_package(GTest REQUIRED)
  endif()
endif()
if(BUILD_TESTING)
  include(GoogleTest)
endif()

if(NOT ZYRGS_CORE_ONLY)
  set(CMAKE_AUTOMOC ON)
  # PrintSupport before the chart library: its package config needs it and would otherwise
  # pick the Qt 5 build that its -dev package also pulls in.
  find_package(Qt6 REQUIRED COMPONENTS Core Network SerialPort Gui Widgets OpenGLWidgets PrintSupport Svg Test)
  # lupdate and lrelease: the translation is checked against the sources and compiled at build.
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  find_package(QCustomPlotQt6 REQUIRED)
  pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
  # The protocol workbook generator.
  pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
  # The joystick page, its tests and the control bench.
  find_package(SDL2 REQUIRED)
  # zyrgs-cam only needs capture, thresholds and contours.
  find_package(OpenCV REQUIRED COMPONENTS core imgproc videoio)
endif()

if(ZYRGS_BENCH)
  find_package(benchmark REQUIRED)
endif()
