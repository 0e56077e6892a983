# The web view's tests. web-fake-run serves a fixed drawing in place of a run;
# the protocol test talks to it with Python's standard library alone, the
# browser test drives Debian's headless Chromium with selenium. Under the
# sanitizer build the same tests run the server under AddressSanitizer, and
# its leak check at the end of every run covers the 200 dropped connections.
add_executable(web-fake-run ${CMAKE_CURRENT_SOURCE_DIR}/web/web-fake-run.cc)
target_link_libraries(web-fake-run PRIVATE tessarel_internal)
set_target_properties(web-fake-run PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/web)

add_test(NAME web.protocol COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/protocol-test.py
                                   $<TARGET_FILE:web-fake-run>)
set_tests_properties(web.protocol PROPERTIES TIMEOUT 180)
add_test(NAME web.browser COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/browser-test.py
                                  $<TARGET_FILE:web-fake-run>)
set_tests_properties(web.browser PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
