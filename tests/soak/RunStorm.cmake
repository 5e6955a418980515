# The resize storm (see tools/soak/Soak.cpp): qx_soak changes the window STORM
# times while the modes cycle, returns to SIZE in MODE and writes its last
# frame; a fresh start at that size writes its first settled frame. On one
# renderer the two pictures must be the same, pixel for pixel, and so the
# same PNG bytes. Run by CTest: cmake -DSOAK=... -P RunStorm.cmake
file(MAKE_DIRECTORY ${OUTPUT_DIR})
set(storm ${OUTPUT_DIR}/storm-mode${MODE}.png)
set(fresh ${OUTPUT_DIR}/fresh-mode${MODE}.png)
file(REMOVE ${storm} ${fresh})

foreach(run storm fresh)
  if(run STREQUAL "storm")
    set(changes ${STORM})
  else()
    set(changes 0)
  endif()
  execute_process(COMMAND ${SOAK} --document ${DOCUMENT} --storm ${changes} --size ${SIZE}
                          --mode ${MODE} --output ${${run}}
                  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("${run}: ${output}${errors}")
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "qx_soak failed in the ${run} run (exit code ${code})")
  endif()
endforeach()

file(SHA256 ${storm} storm_hash)
file(SHA256 ${fresh} fresh_hash)
if(NOT storm_hash STREQUAL fresh_hash)
  message(FATAL_ERROR "the frame after the storm differs from a fresh start at ${SIZE} in mode "
                      "${MODE}: compare ${storm} with ${fresh}")
endif()
message("The frame after ${STORM} window changes equals a fresh start at ${SIZE} in mode ${MODE}.")
