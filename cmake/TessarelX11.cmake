# The X window's build: Xlib found, or not wanted. Sets TESSAREL_X11_ENABLED.
# Without it the library leaves its window units out (src/display/WindowNoX.cc
# stands in for them): every circuit still builds and runs, as with -X or
# with --web, and neither the library, its circuits nor the installed package
# need libX11.
#
# -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON makes Xlib count as missing, as on a
# machine without libx11-dev: the test tools that draw with Xlib are then
# left out as well.

set(TESSAREL_X11_ENABLED OFF)
set(TESSAREL_X11_TOOLS OFF)
find_package(X11)
if(X11_FOUND)
  # The test tools (xprobe, the web view's Xlib reference) read or draw on an
  # X server whatever the library is built with.
  set(TESSAREL_X11_TOOLS ON)
endif()

if(TESSAREL_X11 STREQUAL "OFF")
  message(STATUS "The X window is left out (TESSAREL_X11=OFF)")
elseif(TESSAREL_X11_TOOLS)
  set(TESSAREL_X11_ENABLED ON)
  message(STATUS "The X window is built with ${X11_X11_LIB}")
elseif(TESSAREL_X11 STREQUAL "ON")
  message(FATAL_ERROR "TESSAREL_X11 is ON but Xlib was not found "
                      "(tools/install-deps installs libx11-dev)")
else()
  message(STATUS "The X window is left out: Xlib not found (tools/install-deps installs libx11-dev); "
                 "circuits run with --web or -X")
endif()

# The window units that use Xlib, and the unit that stands in for them.
set(TESSAREL_X11_UNITS WindowConnection WindowEvents XSurface TimingWindow)
set(TESSAREL_NO_X11_UNITS WindowNoX)
