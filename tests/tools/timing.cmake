# The timing diagram (--timing-svg, --timing): timing-check reads a picture
# back into changes; timing-counter is the 4-bit counter with a bus lane.
add_executable(timing-check ${CMAKE_CURRENT_LIST_DIR}/timing-check.cc)
set_target_properties(timing-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/tools)
tessarel_circuit(timing-counter ${CMAKE_CURRENT_LIST_DIR}/timing-counter.cc)
set_target_properties(timing-counter PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/tools)

add_test(NAME tools.timing-svg
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/timing-test.sh $<TARGET_FILE:timing-check>
                 $<TARGET_FILE:1-bit-ALU> $<TARGET_FILE:timing-counter>
                 $<TARGET_FILE:tri-state-bus> ${PROJECT_SOURCE_DIR}/circuits/tri-state-bus.test
                 $<TARGET_FILE:4-bit-counter>)
set_tests_properties(tools.timing-svg PROPERTIES TIMEOUT 60)

# The live timing window (--timing) on a private Xvfb server.
if(TESSAREL_X11_ENABLED)
  add_test(NAME display.timing-window
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/display/display-test.sh timing-window
                   $<TARGET_FILE:1-bit-ALU> $<TARGET_FILE:xprobe>)
  set_tests_properties(display.timing-window PROPERTIES TIMEOUT 120)
  add_test(NAME display.timing-window-destroyed
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/display/display-test.sh timing-window-destroyed
                   $<TARGET_FILE:1-bit-ALU> $<TARGET_FILE:xprobe>)
  set_tests_properties(display.timing-window-destroyed PROPERTIES TIMEOUT 120)
endif()
