# Writes the module definition file of vartelix.dll: every name of the export
# list that the library's archive defines, decorated as the compiler left it
# (BeginImage@12 for 32-bit stdcall), so that the linker can strip the
# decoration (--kill-at) and the import library still matches the header.
# A listed name the sources do not define yet is left out and named.
#
#   cmake -DNM=... -DARCHIVE=... -DEXPORTS=... -DOUT=... -P make_def.cmake
cmake_minimum_required(VERSION 3.21)
execute_process(COMMAND ${NM} --defined-only -g ${ARCHIVE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "make_def: ${NM} failed on ${ARCHIVE}")
endif()
# name -> symbol as the linker sees it, without the leading underscore of 32-bit names
string(REGEX MATCHALL "[ \t][TtDdBbRr] [^\r\n]+" defined "${symbols}")
set(known "")
foreach(entry IN LISTS defined)
  string(REGEX REPLACE "^[ \t][A-Za-z] _?" "" symbol "${entry}")
  string(REGEX REPLACE "@[0-9]+$" "" plain "${symbol}")
  set(symbol_of_${plain} "${symbol}")
  list(APPEND known "${plain}")
endforeach()

file(STRINGS ${EXPORTS} lines)
set(def "LIBRARY vartelix.dll\nEXPORTS\n")
set(absent "")
set(count 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" name)
  if(name STREQUAL "" OR name MATCHES "^#")
    continue()
  endif()
  # RESULT Name(TYPE name, ...)
  string(REGEX REPLACE "^[a-z]+ ([A-Za-z_][A-Za-z0-9_]*)\\(.*$" "\\1" name "${name}")
  if(name IN_LIST known)
    string(APPEND def "  ${symbol_of_${name}}\n")
    math(EXPR count "${count} + 1")
  else()
    list(APPEND absent "${name}")
  endif()
endforeach()
if(absent)
  list(JOIN absent " " absent_text)
  message(STATUS "vartelix.def: ${count} exports; not in the sources yet: ${absent_text}")
endif()
file(WRITE ${OUT}.new "${def}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
