# The test programs of the core, the console, the reports and both methods, built for node,
# which runs them on its in-memory file system (node's own disk breaks dup). The golden files
# they compare with are put into that file system at the paths of the source tree. Which of
# their tests cannot run there, and why, is said where they are run (tests/web/web_tests.cmake).

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

function(morv_node_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(${folder}_tests ${sources})
  target_link_libraries(${folder}_tests PRIVATE ${ARGN} gtest gtest_main)
  target_include_directories(${folder}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${folder}_tests PRIVATE MORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     MORV_BINARY="/no/program/in/node")
  set_target_properties(${folder}_tests PROPERTIES SUFFIX .js
                                                   RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_options(${folder}_tests PRIVATE -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH
                                              -sEXIT_RUNTIME -sTOTAL_STACK=8MB -sINITIAL_MEMORY=32MB)
  set(golden ${CMAKE_SOURCE_DIR}/tests/${folder}/golden)
  if(EXISTS ${golden})
    target_link_options(${folder}_tests PRIVATE "SHELL:--embed-file ${golden}@${golden}")
  endif()
endfunction()

morv_node_tests(core morv_core)
morv_node_tests(console morv_console)
morv_node_tests(report morv_report)
morv_node_tests(circular morv_circular morv_dialogue)
morv_node_tests(general morv_general morv_dialogue)
