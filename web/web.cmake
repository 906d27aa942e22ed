# The browser build, configured with emcmake. Two programs: the dialogue (the core, the
# console, both methods' screens and reports and the start-up, with the web presenter and the
# page around them), and the cross-section engine with its searches, the design check and the
# case reader, which the section page runs in its workers (web/section.cmake). The drawings,
# the printing, the window and the modules stay with the program on Linux.
#
#   MORV_WEB_SITE   the folder that receives index.html, the script and the .wasm
#   MORV_TESTS      also the test programs of the core, the console, the reports and the
#                   methods, to be run under node

set(MORV_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Where the page is put")

include_directories(${CMAKE_SOURCE_DIR})
# The C++ library of this compiler lacks <source_location> and the float from_chars.
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/web/compat)
add_compile_definitions(MORV_FLOAT_FROM_STRTOF=1)
# The program ends through exceptions, which this compiler leaves off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
include(${CMAKE_SOURCE_DIR}/cmake/MorvSkipped.cmake)

add_subdirectory(core)
add_subdirectory(text)
add_subdirectory(system)
add_subdirectory(console)
add_subdirectory(archive)
add_subdirectory(report)
add_subdirectory(circular)
add_subdirectory(general)
add_library(morv_dialogue STATIC ${CMAKE_SOURCE_DIR}/dialogue/startup.cpp)
target_link_libraries(morv_dialogue PUBLIC morv_circular morv_general morv_report morv_console)

include(${CMAKE_SOURCE_DIR}/web/section.cmake)

add_library(morv_web_presenter STATIC ${CMAKE_SOURCE_DIR}/presenters/web/web_presenter.cpp)
target_link_libraries(morv_web_presenter PUBLIC morv_console)

# The key wait blocks the dialogue while the page goes on; ASYNCIFY unwinds the dialogue's
# stack into the browser's event loop at each wait and winds it back when the key comes. The
# other way, the dialogue in a worker waiting on shared memory, needs the page served with
# cross-origin isolation headers, which many static hosts cannot send; ASYNCIFY's cost (a
# larger, somewhat slower program) is not felt in a dialogue that computes for milliseconds
# between two keys.
add_executable(morv_web ${CMAKE_SOURCE_DIR}/web/main.cpp)
target_link_libraries(morv_web PRIVATE morv_dialogue morv_web_presenter)
set_target_properties(morv_web PROPERTIES OUTPUT_NAME morv SUFFIX .js
                                          RUNTIME_OUTPUT_DIRECTORY ${MORV_WEB_SITE})
target_link_options(morv_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=MorvProgram -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS
  -sEXPORTED_FUNCTIONS=_main,_morv_cp437_of)
set(page_files index.html page.js)
foreach(file ${page_files})
  add_custom_command(TARGET morv_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/${file}
            ${MORV_WEB_SITE}/${file})
endforeach()
set_property(TARGET morv_web APPEND PROPERTY LINK_DEPENDS
             ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_SOURCE_DIR}/web/page.js)

if(MORV_TESTS)
  include(${CMAKE_SOURCE_DIR}/web/node_tests.cmake)
endif()
