# Adds a short fuzz run to the test suite, where clang and its libFuzzer can build the fuzz
# targets, and the target `fuzz` for a long run (make fuzz); elsewhere the suite runs without
# it and says so. The runs build the targets in a build folder of their own, with clang
# whatever the suite is built with.
#
# Only a clang that was found able is remembered: one installed later is found at the next
# configure.
if(NOT MORV_FUZZ_CLANG)
  find_program(clang_found NAMES clang++ clang++-19 clang++-16 clang++-15 clang++-14 NO_CACHE)
  set(usable "")
  if(clang_found)
    set(probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
    file(WRITE ${probe_dir}/probe.cpp
         "#include <cstddef>\n#include <cstdint>\n"
         "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
    execute_process(
      COMMAND ${clang_found} -fsanitize=fuzzer,address,undefined ${probe_dir}/probe.cpp
              -o ${probe_dir}/probe
      RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(probe_result EQUAL 0)
      set(usable ${clang_found})
    endif()
  endif()
  set(MORV_FUZZ_CLANG "${usable}" CACHE INTERNAL "clang++ able to build libFuzzer targets")
endif()

set(MORV_FUZZ_TEST_SECONDS 2 CACHE STRING "Seconds of each fuzz target in the test suite")
set(MORV_FUZZ_LONG_SECONDS 120 CACHE STRING "Seconds of each fuzz target in the target fuzz")
set(fuzz_run ${CMAKE_COMMAND} -DCLANGXX=${MORV_FUZZ_CLANG} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/fuzz
             -DBUILD_DIR=${CMAKE_BINARY_DIR}/fuzz-run)
set(fuzz_script -P ${CMAKE_SOURCE_DIR}/fuzz/short_run_script.cmake)
if(MORV_FUZZ_CLANG)
  add_test(NAME fuzz_short_run
           COMMAND ${fuzz_run} -DSECONDS=${MORV_FUZZ_TEST_SECONDS} ${fuzz_script})
  set_tests_properties(fuzz_short_run PROPERTIES TIMEOUT 900)
  add_custom_target(fuzz COMMAND ${fuzz_run} -DSECONDS=${MORV_FUZZ_LONG_SECONDS} ${fuzz_script}
                    USES_TERMINAL)
else()
  morv_note_skipped("the fuzz run" "no clang++ able to build libFuzzer targets")
  add_custom_target(fuzz
    COMMAND ${CMAKE_COMMAND} -E echo "The fuzz run needs a clang++ able to build libFuzzer targets"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
