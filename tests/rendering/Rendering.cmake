# Included from tests/CMakeLists.txt. The picture comparison is a library of
# its own, used by its unit tests (qx_rendering_tests) and by the comparison
# program the rendering tests run (qx_image_compare).
file(GLOB compare_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/rendering/compare/*.cpp)
add_library(qx_image_compare_support STATIC ${compare_sources})
target_link_libraries(qx_image_compare_support PUBLIC qx_assets)
add_executable(qx_image_compare ${CMAKE_CURRENT_SOURCE_DIR}/rendering/tool/CompareImages.cpp)
target_link_libraries(qx_image_compare PRIVATE qx_image_compare_support CLI11::CLI11)
set_target_properties(qx_image_compare PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/tools)

qx_add_test_suite(qx_rendering_tests rendering qx_image_compare_support)

# One rendering test: qx_capture renders the document and qx_image_compare
# holds the picture against tests/rendering/references/<name>.png and the
# probes in tests/rendering/probes/<name>.txt. TRIANGLES, when given, is the
# triangle count per frame the tool must report; REFERENCE names another
# test whose reference and probes this one must match; ARGS are further
# qx_capture options. The latest pictures land in
# <build>/rendering/, failing ones with their difference pictures in
# <build>/rendering-failures/. scripts/update-references.sh runs the same
# tests with QX_UPDATE_REFERENCES=1 to rewrite the references.
set(QX_RENDERING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/rendering)
function(qx_add_rendering_test name document)
  cmake_parse_arguments(PARSE_ARGV 2 scene "" "SIZE;MODE;FRAMES;TRIANGLES;REFERENCE;MODEL" "ARGS")
  if(NOT scene_REFERENCE)
    set(scene_REFERENCE ${name})
  endif()
  # "|" joins the options: an option's value may hold commas (--mouse X,Y).
  string(JOIN "|" extra ${scene_ARGS})
  add_test(NAME rendering.${name}
           COMMAND ${CMAKE_COMMAND}
                   -DNAME=${name} -DDOCUMENT=${document} -DMODEL=${scene_MODEL}
                   -DSIZE=${scene_SIZE} -DMODE=${scene_MODE}
                   -DFRAMES=${scene_FRAMES} -DTRIANGLES=${scene_TRIANGLES}
                   -DREFERENCE=${scene_REFERENCE} "-DEXTRA=${extra}"
                   -DCAPTURE=$<TARGET_FILE:qx_capture> -DCOMPARE=$<TARGET_FILE:qx_image_compare>
                   -DRENDERING_DIR=${QX_RENDERING_DIR} -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/rendering
                   -DFAILURE_DIR=${CMAKE_BINARY_DIR}/rendering-failures
                   -P ${QX_RENDERING_DIR}/RunRenderingTest.cmake)
  set_tests_properties(rendering.${name} PROPERTIES LABELS gl TIMEOUT 120
                       SKIP_REGULAR_EXPRESSION "Skipped: no X display")
endfunction()

# Small fixed sizes and a few frames keep each test well under a second of
# rendering on the software rasterizer.
qx_add_rendering_test(clear ${QX_RENDERING_DIR}/scenes/Clear.txt
                      SIZE 64x48 MODE 0 FRAMES 3 TRIANGLES 0)
qx_add_rendering_test(cube ${QX_RENDERING_DIR}/scenes/Cube.txt
                      SIZE 160x120 MODE 0 FRAMES 3 TRIANGLES 12)
qx_add_rendering_test(point-light ${QX_RENDERING_DIR}/scenes/PointLight.txt
                      SIZE 160x120 MODE 0 FRAMES 3 TRIANGLES 202)
# The UI's frames fade in over their first 0.15 s (ten frames of the
# capture's 16 ms): the demonstration's tests run past that, so its labels
# show in full.
qx_add_rendering_test(demo ${PROJECT_SOURCE_DIR}/Resources/SSAO.txt
                      SIZE 320x240 MODE 0 FRAMES 12)
# The UI gallery with the mouse resting on its first button long enough
# for the button's tooltip (0.5 s) to show.
qx_add_rendering_test(gallery ${PROJECT_SOURCE_DIR}/Resources/Gallery.txt
                      SIZE 640x480 MODE 0 FRAMES 40 TRIANGLES 0 ARGS --mouse 66,134)
# It runs alone: the tests share one X display, and another test's window
# opening over this one sends it the real pointer's enter, leave and motion
# events, which take the hover (and the tooltip) away.
set_tests_properties(rendering.gallery PROPERTIES RUN_SERIAL TRUE)

# The occlusion modes: the demonstration, and a box on a plane whose probes
# hold the open plane at its unoccluded grey and the box's foot darker. The
# small scenes take their shaders from the demonstration's resources.
set(QX_RESOURCES_ARGS --resources ${PROJECT_SOURCE_DIR}/Resources)
qx_add_rendering_test(demo-low ${PROJECT_SOURCE_DIR}/Resources/SSAO.txt
                      SIZE 320x240 MODE 1 FRAMES 12)
qx_add_rendering_test(demo-high ${PROJECT_SOURCE_DIR}/Resources/SSAO.txt
                      SIZE 320x240 MODE 2 FRAMES 12)
# Frames at a size below the low-quality targets' minimum first: the frame
# after returning must equal a fresh start at that size. Half the frames
# run at each size, so the UI has faded in at both.
qx_add_rendering_test(demo-low-resized ${PROJECT_SOURCE_DIR}/Resources/SSAO.txt
                      SIZE 320x240 MODE 1 FRAMES 24 REFERENCE demo-low ARGS --start-size 24x18)
qx_add_rendering_test(box-low ${QX_RENDERING_DIR}/scenes/BoxOnPlane.txt
                      SIZE 160x120 MODE 1 FRAMES 3 TRIANGLES 14 ARGS ${QX_RESOURCES_ARGS})
qx_add_rendering_test(box-high ${QX_RENDERING_DIR}/scenes/BoxOnPlane.txt
                      SIZE 160x120 MODE 2 FRAMES 3 TRIANGLES 14 ARGS ${QX_RESOURCES_ARGS})
qx_add_rendering_test(box-occlusion ${QX_RENDERING_DIR}/scenes/BoxOnPlane.txt
                      SIZE 160x120 MODE 2 FRAMES 3 ARGS ${QX_RESOURCES_ARGS} --view occlusion)
# A third-party model on the viewer's stage (qx_capture --model): the glTF
# sample box, whose picture is embedded in its .glb, in mode 2. Its probes
# hold the picture's colours on the box, the open floor and the darker floor
# at the box's foot. The triangles are the box's 12, the floor's 2 and the
# lights' full-screen pass's 2, drawn straight into the window.
qx_add_rendering_test(model-box-high ""
                      MODEL /usr/share/assimp/models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb
                      SIZE 320x240 MODE 2 FRAMES 12 TRIANGLES 16)
