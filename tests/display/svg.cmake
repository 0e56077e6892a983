# The schematic as SVG (src/display/SchematicSvg): the ALU's picture written
# by the test driver svg-writer, checked as XML, rendered with rsvg-convert
# and set pixel by pixel (pngprobe) beside the window on a private Xvfb
# server; display-test.sh says what each svg-* scenario checks.
find_package(PNG REQUIRED)
add_executable(svg-writer display/svg-writer.cc ${PROJECT_SOURCE_DIR}/circuits/1-bit-ALU.cc)
target_link_libraries(svg-writer PRIVATE tessarel_internal)
add_executable(pngprobe display/pngprobe.cc)
target_link_libraries(pngprobe PRIVATE PNG::PNG)
set_target_properties(svg-writer pngprobe PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                                     ${PROJECT_BINARY_DIR}/tests/display)

# The scenarios of display-test.sh that set the picture beside the window,
# and the window's geometry (-g with a size of 0, a window off the screen).
foreach(scenario svg-rest svg-keys svg-detail svg-super-probes svg-colours svg-size
                 svg-with-display svg-unwritable geometry)
  add_test(NAME display.${scenario}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/display/display-test.sh ${scenario}
                   $<TARGET_FILE:1-bit-ALU> $<TARGET_FILE:xprobe> $<TARGET_FILE:svg-writer>
                   $<TARGET_FILE:pngprobe>)
  set_tests_properties(display.${scenario} PROPERTIES TIMEOUT 120)
endforeach()
