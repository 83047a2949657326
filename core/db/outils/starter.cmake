# Makes the starter cellar when none stands beside the program yet: a file
# at the base version with the starter data, brought to the current schema
# by the upgrade chain and its companion programs (which fill the reference
# tables from the data files beside them). An existing file is never touched.
if(EXISTS "${CIBLE}")
  return()
endif()
set(_tmp "${CIBLE}.tmp")
file(REMOVE "${_tmp}" "${_tmp}-wal" "${_tmp}-shm")
execute_process(COMMAND "${CREEBASE}" "${_tmp}" base ${SQL} RESULT_VARIABLE rc)
if(rc EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                          "${MISEAJOUR}" "${_tmp}" "${PROGRAMMES}"
                  RESULT_VARIABLE rc)
endif()
if(NOT rc EQUAL 0)
  file(REMOVE "${_tmp}" "${_tmp}-wal" "${_tmp}-shm")
  message(FATAL_ERROR "The starter cellar could not be made (${rc})")
endif()
file(RENAME "${_tmp}" "${CIBLE}")
