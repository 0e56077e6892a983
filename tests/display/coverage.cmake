# Window behaviour beyond the display tests' own scenarios: the display,
# detail and run keys, the mouse's corner zoom and -z, the switch panes of
# the levels that are not definite, byte-probe panes, the displays' segments,
# an X error and colours that cannot be allocated; runs ended by a signal,
# by the window destroyed or by the connection lost; a -g size of no
# height. coverage-test.sh says what each scenario checks and where its
# pixels come from; each is the test display.coverage.NAME.
set(COVERAGE_TEST ${CMAKE_CURRENT_LIST_DIR}/coverage-test.sh)
set(COVERAGE_PROGRAM_drawing-keys 1-bit-ALU)
set(COVERAGE_PROGRAM_detail 1-bit-ALU)
set(COVERAGE_PROGRAM_run-keys 1-bit-ALU)
set(COVERAGE_PROGRAM_corner-zoom 1-bit-ALU)
set(COVERAGE_PROGRAM_colour-failure 1-bit-ALU)
set(COVERAGE_PROGRAM_switch-levels golden-switch-levels)
set(COVERAGE_PROGRAM_byte-panes golden-byte-probes)
set(COVERAGE_PROGRAM_x-error golden-clock)
set(COVERAGE_PROGRAM_window-destroyed 1-bit-ALU)
set(COVERAGE_PROGRAM_server-killed golden-clock)
set(COVERAGE_PROGRAM_client-killed 1-bit-ALU)
set(COVERAGE_PROGRAM_signals golden-clock)
set(COVERAGE_PROGRAM_signal-idle 1-bit-ALU)
set(COVERAGE_PROGRAM_zero-geometry 1-bit-ALU)
set(COVERAGE_PROGRAM_segments segment-displays)
foreach(scenario drawing-keys detail run-keys corner-zoom colour-failure switch-levels byte-panes
                 x-error window-destroyed server-killed client-killed signals signal-idle
                 zero-geometry segments)
  add_test(NAME display.coverage.${scenario}
           COMMAND bash ${COVERAGE_TEST} ${scenario} $<TARGET_FILE:${COVERAGE_PROGRAM_${scenario}}>
                   $<TARGET_FILE:xprobe> $<TARGET_FILE:vcd-check>)
  set_tests_properties(display.coverage.${scenario} PROPERTIES TIMEOUT 120)
endforeach()
# The colour-map filler of colour-failure is compiled by the scenario itself.
set_tests_properties(display.coverage.colour-failure PROPERTIES ENVIRONMENT
                     "CXX=${CMAKE_CXX_COMPILER}")
