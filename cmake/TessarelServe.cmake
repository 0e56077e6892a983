# The course server (src/serve/, the program tessarel-serve): the web view's
# civetweb, SQLite, libpq, cmark, nlohmann-json and the editor's files from
# Debian's libjs-codemirror. AUTO builds it when all are found, ON requires
# them, OFF leaves it out.
# A project that builds Tessarel as its subproject wants the library, not
# a server for a class.
set(TESSAREL_SERVE_ENABLED OFF)
if(NOT TESSAREL_SERVE STREQUAL "OFF" AND TESSAREL_TOP_LEVEL)
  set(_serve_missing "")
  if(NOT TESSAREL_WEB_ENABLED)
    list(APPEND _serve_missing "the web view")
  endif()
  find_path(TESSAREL_SQLITE_INCLUDE sqlite3.h)
  find_library(TESSAREL_SQLITE_LIBRARY sqlite3)
  find_path(TESSAREL_PQ_INCLUDE libpq-fe.h PATH_SUFFIXES postgresql)
  find_library(TESSAREL_PQ_LIBRARY pq)
  find_path(TESSAREL_CMARK_INCLUDE cmark.h)
  find_library(TESSAREL_CMARK_LIBRARY cmark)
  find_path(TESSAREL_JSON_INCLUDE nlohmann/json.hpp)
  find_path(TESSAREL_CODEMIRROR_DIR lib/codemirror.js
            PATHS /usr/share/javascript/codemirror NO_DEFAULT_PATH)
  foreach(_need SQLITE_INCLUDE SQLITE_LIBRARY PQ_INCLUDE PQ_LIBRARY CMARK_INCLUDE CMARK_LIBRARY
                JSON_INCLUDE CODEMIRROR_DIR)
    if(NOT TESSAREL_${_need})
      list(APPEND _serve_missing ${_need})
    endif()
  endforeach()
  if(_serve_missing)
    if(TESSAREL_SERVE STREQUAL "ON")
      message(FATAL_ERROR "TESSAREL_SERVE=ON, but missing: ${_serve_missing} "
                          "(tools/install-deps installs them)")
    endif()
    message(STATUS "Course server: left out (missing: ${_serve_missing})")
  else()
    set(TESSAREL_SERVE_ENABLED ON)
  endif()
endif()

if(TESSAREL_SERVE_ENABLED)
  # The pages' files, embedded: web/course/ and the editor's.
  set(TESSAREL_COURSE_FILES_SOURCE ${PROJECT_BINARY_DIR}/generated/CourseFilesData.cc)
  file(GLOB _course_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/course/*.html
       ${PROJECT_SOURCE_DIR}/web/course/*.js ${PROJECT_SOURCE_DIR}/web/course/*.css)
  set(_editor_files ${TESSAREL_CODEMIRROR_DIR}/lib/codemirror.js
      ${TESSAREL_CODEMIRROR_DIR}/lib/codemirror.css ${TESSAREL_CODEMIRROR_DIR}/mode/clike/clike.js)
  # Lists travel to the script with '|' between their items.
  string(REPLACE ";" "|" _course_list "${_course_files}")
  string(REPLACE ";" "|" _editor_list "${_editor_files}")
  add_custom_command(
    OUTPUT ${TESSAREL_COURSE_FILES_SOURCE}
    COMMAND ${CMAKE_COMMAND} "-DFILES=${_course_list}" "-DEDITOR_FILES=${_editor_list}"
            -DOUTPUT=${TESSAREL_COURSE_FILES_SOURCE} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedCourse.cmake
    DEPENDS ${_course_files} ${_editor_files} ${PROJECT_SOURCE_DIR}/cmake/EmbedCourse.cmake
    COMMENT "Embedding the course server's pages" VERBATIM)
  file(GLOB _serve_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/serve/*.cc)
  list(REMOVE_ITEM _serve_sources ${PROJECT_SOURCE_DIR}/src/serve/SubmitMain.cc)
  add_executable(tessarel-serve ${_serve_sources} ${TESSAREL_COURSE_FILES_SOURCE})
  target_compile_options(tessarel-serve PRIVATE -Wall -Wextra)
  # A server run from this build folder builds with the checkout's tessarel-build.
  # --sample copies the sample course: the checkout's, or the one installed
  # with the package (the data folder, relative to the prefix unless absolute).
  target_compile_definitions(tessarel-serve PRIVATE TESSAREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             TESSAREL_INSTALL_DATADIR="${CMAKE_INSTALL_DATADIR}")
  target_include_directories(tessarel-serve PRIVATE ${PROJECT_SOURCE_DIR}/src ${TESSAREL_SQLITE_INCLUDE}
                             ${TESSAREL_PQ_INCLUDE} ${TESSAREL_CMARK_INCLUDE} ${TESSAREL_JSON_INCLUDE}
                             ${TESSAREL_CIVETWEB_INCLUDE})
  target_link_libraries(tessarel-serve PRIVATE tessarel ${TESSAREL_SQLITE_LIBRARY} ${TESSAREL_PQ_LIBRARY}
                        ${TESSAREL_CMARK_LIBRARY} civetweb Threads::Threads)
endif()

if(TESSAREL_SERVE_ENABLED)
  # tessarel-submit: a submission from a terminal, through the server's API.
  add_executable(tessarel-submit ${PROJECT_SOURCE_DIR}/src/serve/SubmitMain.cc)
  target_compile_options(tessarel-submit PRIVATE -Wall -Wextra)
  target_include_directories(tessarel-submit PRIVATE ${TESSAREL_JSON_INCLUDE} ${TESSAREL_CIVETWEB_INCLUDE})
  target_link_libraries(tessarel-submit PRIVATE civetweb Threads::Threads)
endif()
