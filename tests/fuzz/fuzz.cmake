# Fuzz targets: the test script reader, the values of its lines, the dump's
# layout, the timing record with its picture, the memory files' three forms,
# the position texts of designations and the web view's page messages. Each is a function
# LLVMFuzzerTestOneInput. In the ordinary build (and the sanitizer build)
# FuzzDriver.cc runs it over its corpus and then mutated inputs for a few
# seconds, as the test fuzz.NAME; with TESSAREL_FUZZ (clang, `make fuzz`)
# it is linked with libFuzzer instead and explores for as long as it is let.
set(FUZZ_TARGETS script-reader:ScriptReaderFuzz value-parser:ValueParserFuzz
                 vcd-layout:VcdLayoutFuzz timing-record:TimingRecordFuzz
                 memory-raw:MemoryRawFuzz memory-intel:MemoryIntelFuzz
                 memory-plain:MemoryPlainFuzz layout-texts:LayoutTextFuzz)
# The pages' messages and the batches that wait for a page, with the web view.
if(TESSAREL_WEB_ENABLED)
  list(APPEND FUZZ_TARGETS page-messages:PageMessageFuzz)
endif()
set(TESSAREL_FUZZ_SECONDS 2 CACHE STRING "Seconds each fuzz target runs in the test suite")
foreach(pair ${FUZZ_TARGETS})
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 name)
  list(GET parts 1 source)
  set(corpus ${CMAKE_CURRENT_LIST_DIR}/corpus/${name})
  if(TESSAREL_FUZZ)
    add_executable(fuzz-${name} ${CMAKE_CURRENT_LIST_DIR}/${source}.cc)
    target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer)
    file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/tests/fuzz/found-${name})
    add_test(NAME fuzz.${name}
             COMMAND fuzz-${name} -max_total_time=${TESSAREL_FUZZ_SECONDS}
                     ${PROJECT_BINARY_DIR}/tests/fuzz/found-${name} ${corpus})
  else()
    add_executable(fuzz-${name} ${CMAKE_CURRENT_LIST_DIR}/${source}.cc
                                ${CMAKE_CURRENT_LIST_DIR}/FuzzDriver.cc)
    add_test(NAME fuzz.${name}
             COMMAND fuzz-${name} --seconds=${TESSAREL_FUZZ_SECONDS} ${corpus})
  endif()
  target_link_libraries(fuzz-${name} PRIVATE tessarel_internal)
  set_target_properties(fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/fuzz)
  set_tests_properties(fuzz.${name} PROPERTIES TIMEOUT 60
                       WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/tests/fuzz)
endforeach()
