# Writes a gzipped man page from a program's --help text, so the page never drifts from the
# program. Run as a script:
#   cmake -DPROGRAM=exe -DNAME=zyrgs-cli -DSUMMARY="..." -DVERSION=x.y.z -DOUT=zyrgs-cli.1.gz -P ManPage.cmake
foreach(var PROGRAM NAME SUMMARY VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ManPage.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(COMMAND ${PROGRAM} --help
                OUTPUT_VARIABLE help
                RESULT_VARIABLE result
                ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${result}): ${errors}")
endif()

# roff: a backslash is \e, a minus (every option) is \-, and a line may not start with a
# control character.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REPLACE "-" "\\-" name_roff "${NAME}")
string(TOUPPER "${NAME}" title)

set(page ".TH \"${title}\" \"1\" \"\" \"${NAME} ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\n${name_roff} \\- ${SUMMARY}\n")
string(APPEND page ".SH DESCRIPTION\n.nf\n${help}.fi\n")
string(APPEND page ".SH SEE ALSO\n")
string(APPEND page ".BR zyrgs (1),\n.BR zyrgs\\-cli (1),\n.BR zyrgs\\-sim (1)\n")

get_filename_component(dir "${OUT}" DIRECTORY)
get_filename_component(base "${OUT}" NAME_WLE)
set(plain "${dir}/${base}")
file(WRITE "${plain}" "${page}")
# -n: no name or time stamp inside, so the same text gives the same file.
execute_process(COMMAND gzip -9nf "${plain}" RESULT_VARIABLE gz)
if(NOT gz EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${plain}")
endif()
