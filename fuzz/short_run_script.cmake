# Run as `cmake -P` by the test suite and by the target fuzz: builds the fuzz targets with
# clang and runs each for SECONDS from the seed inputs in corpus/. A crash or a sanitizer
# report fails the run.
foreach(variable CLANGXX SOURCE_DIR BUILD_DIR SECONDS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result})")
  endif()
endfunction()

run_step("configuring the fuzz targets" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR}
         -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo)
run_step("building the fuzz targets" ${CMAKE_COMMAND} --build ${BUILD_DIR})

foreach(target number_parser picture)
  # New inputs go to the first folder, so the seeds in the source tree stay as they are.
  set(found ${BUILD_DIR}/found_${target})
  file(MAKE_DIRECTORY ${found})
  message(STATUS "fuzz_${target}: ${SECONDS} s")
  run_step("fuzz_${target}" ${BUILD_DIR}/fuzz_${target} -max_total_time=${SECONDS}
           -print_final_stats=1 -artifact_prefix=${BUILD_DIR}/ ${found}
           ${SOURCE_DIR}/corpus/${target})
endforeach()
