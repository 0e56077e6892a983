# The web view's build: civetweb found and checked for WebSocket support, and
# the page (web/) turned into a C++ source of bytes, so the library serves it
# from memory and never from disk. Sets TESSAREL_WEB_ENABLED and, when on,
# TESSAREL_WEB_PAGE_SOURCE.

set(TESSAREL_WEB_ENABLED OFF)
if(NOT TESSAREL_WEB STREQUAL "OFF")
  find_package(Threads)
  # Found by its header and library: Debian's CMake package of civetweb
  # refers to the server program, which libcivetweb-dev does not bring.
  find_path(TESSAREL_CIVETWEB_INCLUDE civetweb.h)
  find_library(TESSAREL_CIVETWEB_LIBRARY civetweb)
  set(_web_why "")
  if(NOT TESSAREL_CIVETWEB_INCLUDE OR NOT TESSAREL_CIVETWEB_LIBRARY OR NOT Threads_FOUND)
    set(_web_why "civetweb not found (tools/install-deps installs libcivetweb-dev)")
  else()
    # A civetweb built without WebSocket support cannot serve the page's socket.
    include(CheckCXXSourceRuns)
    include(CMakePushCheckState)
    cmake_push_check_state(RESET)
    set(CMAKE_REQUIRED_INCLUDES ${TESSAREL_CIVETWEB_INCLUDE})
    set(CMAKE_REQUIRED_LIBRARIES ${TESSAREL_CIVETWEB_LIBRARY})
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_runs([[
      #include <civetweb.h>
      int main() { return mg_check_feature(MG_FEATURES_WEBSOCKET) ? 0 : 1; }
    ]] TESSAREL_CIVETWEB_HAS_WEBSOCKET)
    cmake_pop_check_state()
    if(NOT TESSAREL_CIVETWEB_HAS_WEBSOCKET)
      set(_web_why "the civetweb found has no WebSocket support")
    endif()
  endif()
  if(_web_why STREQUAL "")
    set(TESSAREL_WEB_ENABLED ON)
  elseif(TESSAREL_WEB STREQUAL "ON")
    message(FATAL_ERROR "TESSAREL_WEB is ON but ${_web_why}")
  else()
    message(STATUS "The web view is left out: ${_web_why}")
  endif()
endif()

if(TESSAREL_WEB_ENABLED)
  message(STATUS "The web view is built with ${TESSAREL_CIVETWEB_LIBRARY}")
  set(TESSAREL_WEB_PAGE_SOURCE ${PROJECT_BINARY_DIR}/generated/WebPageData.cc)
  set(_page_files ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.css)
  foreach(unit font protocol raster view page)
    list(APPEND _page_files ${PROJECT_SOURCE_DIR}/web/${unit}.js)
  endforeach()
  add_custom_command(
    OUTPUT ${TESSAREL_WEB_PAGE_SOURCE}
    COMMAND ${CMAKE_COMMAND} -DWEB_DIR=${PROJECT_SOURCE_DIR}/web
            -DOUTPUT=${TESSAREL_WEB_PAGE_SOURCE} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedPage.cmake
    DEPENDS ${_page_files} ${PROJECT_SOURCE_DIR}/cmake/EmbedPage.cmake
    COMMENT "Embedding the web page"
    VERBATIM)
endif()
