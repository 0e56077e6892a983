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

# The same drawing drawn by Xlib on a private Xvfb server, the reference the
# browser test holds the canvas against pixel for pixel: built wherever Xlib
# is, even for a library built without the X window.
if(TESSAREL_X11_TOOLS)
  add_executable(web-x-reference ${CMAKE_CURRENT_SOURCE_DIR}/web/x-reference.cc)
  target_link_libraries(web-x-reference PRIVATE ${X11_LIBRARIES})
  set_target_properties(web-x-reference PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/web)
  add_test(NAME web.browser COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/web/browser-test.sh
                                    $<TARGET_FILE:web-fake-run> $<TARGET_FILE:web-x-reference>)
  set_tests_properties(web.browser PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endif()

# The 1-bit ALU run with --web and driven in headless Chromium, its panes
# held against the picture (--svg) of the same state.
add_test(NAME web.alu COMMAND env -u DISPLAY /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/alu-browser-test.py
                              $<TARGET_FILE:1-bit-ALU>)
set_tests_properties(web.alu PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)

# The ALU served as frames on a socket pair (--web-fd), as a course server
# runs it in a sandbox: no port, pages opened, paced and closed by frames,
# the run ended with status 4 when the descriptor goes.
add_test(NAME web.descriptor COMMAND env -u DISPLAY /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/descriptor-test.py
                                     $<TARGET_FILE:1-bit-ALU>)
set_tests_properties(web.descriptor PROPERTIES TIMEOUT 120)

# A running clock (the course's ROM counter) and the ALU on several screens:
# a page keeps up with a free-running clock, keys show at once, pages of
# different sizes and a phone each show the run at their own size.
add_test(NAME web.live COMMAND env -u DISPLAY /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/live-browser-test.py
                               $<TARGET_FILE:course-rom-counter> ${PROJECT_SOURCE_DIR}/examples/course
                               $<TARGET_FILE:1-bit-ALU>)
set_tests_properties(web.live PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)

# The page's own units under Node's test runner: its command reader, its
# messages (held to the run's decoder, web-decode), its drawing by X's rules
# and its view. Debian's nodejs, which tools/install-deps installs.
add_executable(web-decode ${CMAKE_CURRENT_SOURCE_DIR}/web/web-decode.cc)
target_link_libraries(web-decode PRIVATE tessarel_internal)
set_target_properties(web-decode PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/web)
find_program(TESSAREL_NODE NAMES node nodejs)
if(TESSAREL_NODE)
  add_test(NAME web.page-units
           COMMAND ${CMAKE_COMMAND} -E env WEB_DECODE=$<TARGET_FILE:web-decode>
                   ${TESSAREL_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/page/)
  set_tests_properties(web.page-units PROPERTIES TIMEOUT 60)
elseif(TESSAREL_REQUIRE_TESTS)
  message(FATAL_ERROR "The page's unit tests need Node.js (Debian's nodejs); tools/install-deps installs it")
endif()
