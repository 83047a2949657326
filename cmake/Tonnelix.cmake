# Helpers shared by the folders of the project.

# tonnelix_library(<target> DEPS <libs...>)
# A static library made of every .cpp/.h of the calling folder (not of its
# sub-folders), with the folder on the include path as seen from the root.
function(tonnelix_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;EXTRA" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${_src} ${ARG_EXTRA})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# tonnelix_test_area(<area> DEPS <libs...>)
# One Qt Test executable per area (tests/<area>), made of the shared test
# main and every tst_*.cpp of the folder; each file is registered with ctest
# on its own, so that `ctest -R` can pick one.
function(tonnelix_test_area area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _tests)
    return()
  endif()
  set(exe tst_${area})
  add_executable(${exe} ${_tests} ${_helpers})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${exe} PRIVATE tonnelix_testlib ${ARG_DEPS})
  foreach(t ${_tests})
    get_filename_component(stem ${t} NAME_WE)
    add_test(NAME ${area}.${stem} COMMAND ${exe} ${stem})
    set_tests_properties(${area}.${stem} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TONNELIX_BIN_DIR=${TONNELIX_BIN_DIR};TONNELIX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      TIMEOUT 600)
  endforeach()
endfunction()
