# The test scratch_environment: this test was given the scratch folders, the runtime
# folder is private, and CTest gives the same folders to every test of tests/.
#   cmake -DHOME_DIR=<scratch> -DBINARY_DIR=<build> -DCTEST=<ctest> -P CheckScratch.cmake
set(wanted XDG_CONFIG_HOME=${HOME_DIR}/config XDG_CACHE_HOME=${HOME_DIR}/cache
  XDG_RUNTIME_DIR=${HOME_DIR}/runtime)
foreach(pair IN LISTS wanted)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 variable)
  list(GET pair 1 folder)
  if(NOT "$ENV{${variable}}" STREQUAL "${folder}")
    message(FATAL_ERROR "${variable} is '$ENV{${variable}}', not the scratch folder ${folder}")
  endif()
  if(NOT IS_DIRECTORY "${folder}")
    message(FATAL_ERROR "${variable}: ${folder} is not a folder")
  endif()
endforeach()

execute_process(COMMAND stat -c "%a %u" "$ENV{XDG_RUNTIME_DIR}" OUTPUT_VARIABLE mode
  OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT mode STREQUAL "700 ${user}")
  message(FATAL_ERROR "XDG_RUNTIME_DIR has mode and owner '${mode}', not '700 ${user}'")
endif()

execute_process(COMMAND ${CTEST} --test-dir ${BINARY_DIR} --show-only=json-v1
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "ctest could not list the tests")
endif()
# Counted in the listing: the tests of tests/ run in its build folders; every one
# but scratch_folders must have each scratch variable and the fixture that makes them.
function(count_of text out)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${text}")
  string(REGEX MATCHALL "${pattern}" found "${listing}")
  list(LENGTH found count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()
count_of("\"value\" : \"${BINARY_DIR}/tests/" tests)
count_of("\"quelvo_scratch\"" fixtures)
math(EXPR given "${tests} - 1")
if(NOT fixtures EQUAL tests)
  message(FATAL_ERROR "${fixtures} of ${tests} tests of tests/ need the scratch folders")
endif()
foreach(pair IN LISTS wanted)
  string(REPLACE "=" "=set:" expected "${pair}")
  count_of("\"${expected}\"" found)
  if(NOT found EQUAL given)
    message(FATAL_ERROR "${found} of ${given} tests of tests/ are given ${expected}")
  endif()
endforeach()
message(STATUS "All ${given} tests of tests/ run with the scratch folders")
