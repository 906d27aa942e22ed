# Adds a short fuzz run to the test suite, where clang and its libFuzzer can build the fuzz
# targets; elsewhere nothing is added and the suite runs as before. The run builds the
# targets in a build folder of their own, with clang whatever the suite is built with.
if(NOT DEFINED MORV_FUZZ_CLANG)
  find_program(clang_found NAMES clang++ clang++-19 clang++-16 clang++-15 clang++-14)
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
  unset(clang_found CACHE)
endif()

if(MORV_FUZZ_CLANG)
  set(MORV_FUZZ_SECONDS 20 CACHE STRING "Seconds of each fuzz target in the test suite")
  add_test(NAME fuzz_short_run
           COMMAND ${CMAKE_COMMAND} -DCLANGXX=${MORV_FUZZ_CLANG}
                   -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/fuzz -DBUILD_DIR=${CMAKE_BINARY_DIR}/fuzz-run
                   -DSECONDS=${MORV_FUZZ_SECONDS} -P ${CMAKE_SOURCE_DIR}/fuzz/short_run_script.cmake)
  set_tests_properties(fuzz_short_run PROPERTIES TIMEOUT 900)
endif()
