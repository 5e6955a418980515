# The fuzz targets: every file in tests/fuzz/targets/ is one target (see
# tests/fuzz/FuzzTarget.h), with its seed corpus in tests/fuzz/corpus/<name>/
# and the inputs that once broke it in tests/fuzz/regressions/<name>/.
#
# With QX_FUZZ (clang, scripts/fuzz.sh) each target is a libFuzzer program,
# build/fuzz/fuzz_<name>. Otherwise one program, qx_fuzz_replay, holds them
# all, and the test fuzz.<name> replays the committed inputs of each.
#
# A new target needs only its file and its corpus folder.
set(QX_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
file(GLOB qx_fuzz_sources CONFIGURE_DEPENDS ${QX_FUZZ_DIR}/targets/*.cpp)

if(QX_FUZZ)
  add_custom_target(qx_fuzzers)
  foreach(source ${qx_fuzz_sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(fuzz_${name} ${source})
    target_compile_definitions(fuzz_${name} PRIVATE QX_LIBFUZZER)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE qx_scene qx_gl qx_import assimp::assimp)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(qx_fuzzers fuzz_${name})
  endforeach()
  return()
endif()

add_executable(qx_fuzz_replay ${QX_FUZZ_DIR}/Replay.cpp ${qx_fuzz_sources})
target_link_libraries(qx_fuzz_replay PRIVATE qx_scene qx_gl qx_import assimp::assimp)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
foreach(source ${qx_fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  add_test(NAME fuzz.${name}
           COMMAND qx_fuzz_replay ${name} ${QX_FUZZ_DIR}/corpus/${name} ${QX_FUZZ_DIR}/regressions/${name}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS unit TIMEOUT 120)
endforeach()
