# Runs one rendering test (see Rendering.cmake): cmake -DNAME=... -P RunRenderingTest.cmake
# With the environment variable QX_UPDATE_REFERENCES=1 (set only by
# scripts/update-references.sh) the picture, once its triangle count and
# probes hold, becomes the new reference instead of being compared.
set(actual ${OUTPUT_DIR}/${NAME}.png)
set(actual_record ${OUTPUT_DIR}/${NAME}.txt)
set(reference ${RENDERING_DIR}/references/${REFERENCE}.png)
set(reference_record ${RENDERING_DIR}/references/${REFERENCE}.txt)
set(probes ${RENDERING_DIR}/probes/${REFERENCE}.txt)
string(REPLACE "|" ";" extra "${EXTRA}")
set(kept_actual ${FAILURE_DIR}/${NAME}-actual.png)

if("$ENV{DISPLAY}" STREQUAL "")
  message("Skipped: no X display (run under xvfb-run -a, or through scripts/test.sh)")
  return()
endif()

file(MAKE_DIRECTORY ${OUTPUT_DIR} ${FAILURE_DIR})
file(REMOVE ${actual} ${actual_record} ${kept_actual} ${FAILURE_DIR}/${NAME}-diff.png)

# Keeps the picture beside the build and stops the test.
function(fail)
  string(JOIN "" text ${ARGV})
  if(EXISTS ${actual})
    file(COPY_FILE ${actual} ${kept_actual})
    message("Picture written to ${kept_actual}")
  endif()
  message(FATAL_ERROR "${text}")
endfunction()

# A model file goes on the viewer's stage instead of a document.
if(NOT MODEL STREQUAL "")
  set(source --model ${MODEL})
else()
  set(source --document ${DOCUMENT})
endif()
execute_process(COMMAND ${CAPTURE} ${source} --size ${SIZE} --mode ${MODE}
                        --frames ${FRAMES} --output ${actual} --record ${actual_record} ${extra}
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT code EQUAL 0)
  fail("qx_capture failed (exit code ${code})")
endif()

if(NOT TRIANGLES STREQUAL "")
  string(REGEX MATCH "Triangles per frame: ([0-9]+)" found "${output}")
  if(NOT CMAKE_MATCH_1 STREQUAL TRIANGLES)
    fail("expected ${TRIANGLES} triangles per frame, qx_capture reported '${CMAKE_MATCH_1}'")
  endif()
endif()

if(NOT EXISTS ${probes})
  fail("no probe file ${probes}: list a few pixels whose colour the scene fixes")
endif()

# A test that shares another's reference never writes it.
if("$ENV{QX_UPDATE_REFERENCES}" STREQUAL "1" AND NAME STREQUAL REFERENCE)
  execute_process(COMMAND ${COMPARE} --name ${NAME} --actual ${actual} --probes ${probes}
                  RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    fail("the picture fails its probes: not kept as the reference of '${NAME}'")
  endif()
  file(MAKE_DIRECTORY ${RENDERING_DIR}/references)
  file(COPY_FILE ${actual} ${reference})
  file(COPY_FILE ${actual_record} ${reference_record})
  message("Reference written: ${reference} and ${reference_record}")
  return()
endif()

if(NOT EXISTS ${reference} OR NOT EXISTS ${reference_record})
  fail("no reference for '${NAME}' (${reference} and its .txt record). Make them with\n"
       "  scripts/update-references.sh ${NAME}\n"
       "then look at the picture and commit both files.")
endif()

execute_process(COMMAND ${COMPARE} --name ${NAME} --actual ${actual} --actual-record ${actual_record}
                        --reference ${reference} --reference-record ${reference_record}
                        --probes ${probes} --failures ${FAILURE_DIR}
                RESULT_VARIABLE code)
if(code EQUAL 1)
  # qx_image_compare has written the picture and the difference already.
  message(FATAL_ERROR "the picture of '${NAME}' does not match its reference")
elseif(NOT code EQUAL 0)
  fail("qx_image_compare could not compare '${NAME}' (exit code ${code})")
endif()
