# Fails when the .ts that lupdate wrote from the sources (TS) has a text whose translation is
# unfinished or a translation whose text is no longer in the sources (vanished, obsolete),
# and names each one with the file to finish it in (SOURCE_TS).
file(READ ${TS} content)
# One list item per message; the characters CMake's lists treat specially are set aside.
string(REPLACE ";" "@SEMICOLON@" content "${content}")
string(REPLACE "[" "@LB@" content "${content}")
string(REPLACE "]" "@RB@" content "${content}")
string(REPLACE "</message>" ";" messages "${content}")
set(problems "")
set(count 0)
foreach(message IN LISTS messages)
  if(message MATCHES "<message" AND message MATCHES "type=\"(unfinished|vanished|obsolete)\"")
    set(kind ${CMAKE_MATCH_1})
    string(REGEX MATCH "<source>([^<]*)</source>" _ "${message}")
    set(text "${CMAKE_MATCH_1}")
    string(REPLACE "@SEMICOLON@" ";" text "${text}")
    string(REPLACE "@LB@" "[" text "${text}")
    string(REPLACE "@RB@" "]" text "${text}")
    string(APPEND problems "  ${kind}: ${text}\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count GREATER 0)
  message(FATAL_ERROR "${count} text(s) of the interface are not translated in ${SOURCE_TS}:\n${problems}"
                      "Run the zyr_translations_update target and finish them (Qt Linguist or a text editor).")
endif()
