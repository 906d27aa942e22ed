# The test programs of the core, the console, the reports and both methods, built for node,
# which runs them on its in-memory file system (node's own disk breaks dup). The golden files
# they compare with are put into that file system at the paths of the source tree. Which of
# their tests cannot run there, and why, is said where they are run (tests/web/web_tests.cmake).

set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# A folder's test programs, less its files named in morv_node_leaves_out_<folder>: whole files
# of tests that need what a single wasm process on an in-memory file system cannot give.
function(morv_node_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  foreach(file IN LISTS morv_node_leaves_out_${folder})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/tests/${folder}/${file})
  endforeach()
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

# Outputs replaced through a rename, under signals, on a small mounted disk and on devices.
set(morv_node_leaves_out_console output_file_test.cpp)
# Journals left by killed processes, locks held by other processes, pipes and sparse files; and
# the reader of the archive, which serves morv print, a command the browser build leaves out.
set(morv_node_leaves_out_archive archive_journal_test.cpp archive_limits_test.cpp
                                 archive_reader_test.cpp archive_pages_test.cpp)

morv_node_tests(core morv_core)
morv_node_tests(console morv_console)
morv_node_tests(archive morv_archive morv_report)
morv_node_tests(report morv_report)
morv_node_tests(circular morv_circular morv_dialogue)
morv_node_tests(general morv_general morv_dialogue)
