# Value change dumps (--vcd): vcd-check, a checker of our own, and
# vcd-circuit, a small busy circuit with a probe on every wire, whose probe
# lines the checker compares with its dump.
add_executable(vcd-check ${CMAKE_CURRENT_LIST_DIR}/vcd-check.cc)
set_target_properties(vcd-check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/tools)
tessarel_circuit(vcd-circuit ${CMAKE_CURRENT_LIST_DIR}/vcd-circuit.cc)
set_target_properties(vcd-circuit PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/tools)

# check: the dumps of vcd-circuit and the one-bit ALU are sound, and agree
# with the probes; dumps broken on purpose are rejected.
# roundtrip: both dumps come back unchanged from VCD to FST and back.
foreach(mode check roundtrip)
  if(mode STREQUAL "check")
    set(test_name tools.vcd-check)
  else()
    set(test_name tools.vcd-roundtrip)
  endif()
  add_test(NAME ${test_name}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/vcd-test.sh ${mode}
                   $<TARGET_FILE:vcd-check> $<TARGET_FILE:vcd-circuit>
                   ${CMAKE_CURRENT_LIST_DIR}/vcd-circuit.test $<TARGET_FILE:1-bit-ALU>)
  set_tests_properties(${test_name} PROPERTIES TIMEOUT 60)
endforeach()

# The counter's dump in GTKWave (on a private Xvfb server): count is one
# vector that reads 0, 1, 2, ...
add_test(NAME tools.vcd-gtkwave COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/vcd-gtkwave-test.sh
                                        $<TARGET_FILE:4-bit-counter>)
set_tests_properties(tools.vcd-gtkwave PROPERTIES TIMEOUT 120)
