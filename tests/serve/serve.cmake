# The course server (tests/serve/): its API over SQLite and over a
# PostgreSQL server of the test's own, the pages in headless Chromium, and
# the pages' own units under Node.
# A sanitized library's programs need AddressSanitizer's shadow: more
# address space than a build or a run may have otherwise.
if(TESSAREL_SANITIZE)
  set(_serve_env GRADE_MEMORY_LIMIT=999999999 "CXXFLAGS=-O2 -g -fsanitize=address,undefined"
                 LDFLAGS=-fsanitize=address,undefined)
else()
  set(_serve_env GRADE_MEMORY_LIMIT=2048)
endif()
add_test(NAME serve.api
         COMMAND ${CMAKE_COMMAND} -E env ${_serve_env}
                 /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/serve/api-test.py
                 $<TARGET_FILE:tessarel-serve> ${PROJECT_SOURCE_DIR}/examples)
add_test(NAME serve.postgres
         COMMAND ${CMAKE_COMMAND} -E env ${_serve_env}
                 bash ${CMAKE_CURRENT_SOURCE_DIR}/serve/postgres-test.sh
                 $<TARGET_FILE:tessarel-serve> ${PROJECT_SOURCE_DIR}/examples)
# Each looks for processes of the sandbox's user left behind: one at a time.
set_tests_properties(serve.api serve.postgres PROPERTIES TIMEOUT 600 RESOURCE_LOCK serve-sandbox)
if(TESSAREL_NODE)
  add_test(NAME serve.page-units COMMAND ${TESSAREL_NODE} --test ${CMAKE_CURRENT_SOURCE_DIR}/web/course/)
  set_tests_properties(serve.page-units PROPERTIES TIMEOUT 60)
endif()
add_test(NAME serve.browser
         COMMAND ${CMAKE_COMMAND} -E env ${_serve_env}
                 /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/serve/browser-test.py
                 $<TARGET_FILE:tessarel-serve> ${PROJECT_SOURCE_DIR}/examples)
set_tests_properties(serve.browser PROPERTIES TIMEOUT 600)
