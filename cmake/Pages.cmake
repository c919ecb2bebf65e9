# The page folders under src/, each its own library (a Qt-free core and a page). This list
# is the one place that names them: the top level adds each folder, and the layout test
# checks that no page folder includes another page's headers or the shell's.
set(ZYRGS_PAGE_FOLDERS
  state
  wave
  terminal
  setup
  excel
  binup
  radiolink
  mavlink
  radiolocation
  control
  help
  cam
)
