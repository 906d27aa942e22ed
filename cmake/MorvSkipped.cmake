# What the test suite leaves out on this machine, and why. The parts note it while they are
# configured, and the whole is written as one line to skipped-tests.txt in the build folder,
# which `make test` prints after the tests, so nothing is skipped silently.
function(morv_note_skipped what why)
  set_property(GLOBAL APPEND PROPERTY MORV_SKIPPED "${what} (${why})")
endfunction()

function(morv_write_skipped)
  get_property(skipped GLOBAL PROPERTY MORV_SKIPPED)
  set(line "")
  if(skipped)
    list(JOIN skipped ", " parts)
    set(line "Skipped: ${parts}\n")
  endif()
  file(WRITE ${CMAKE_BINARY_DIR}/skipped-tests.txt "${line}")
endfunction()
