# Included from tests/CMakeLists.txt: the short soak and the resize storm of
# the demonstration's document, both on the device (label gl), in every
# build that runs the device tests; under AddressSanitizer LeakSanitizer
# checks the soak's exit. scripts/soak.sh runs the full-length soak.
set(QX_SOAK_DOCUMENT ${PROJECT_SOURCE_DIR}/Resources/SSAO.txt)
add_test(NAME soak.short
         COMMAND qx_soak --document ${QX_SOAK_DOCUMENT}
                 --script ${CMAKE_CURRENT_SOURCE_DIR}/soak/AddObjects.txt
                 --frames 60 --cycle 5 --size 96x72)
set_tests_properties(soak.short PROPERTIES LABELS gl TIMEOUT 600)

add_test(NAME soak.storm
         COMMAND ${CMAKE_COMMAND} -DSOAK=$<TARGET_FILE:qx_soak> -DDOCUMENT=${QX_SOAK_DOCUMENT}
                 -DSTORM=300 -DSIZE=96x72 -DMODE=2 -DOUTPUT_DIR=${CMAKE_BINARY_DIR}/soak
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/soak/RunStorm.cmake)
set_tests_properties(soak.storm PROPERTIES LABELS gl TIMEOUT 900)
