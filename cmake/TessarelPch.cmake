# cmake -DCXX=COMPILER -DHEADER=Tessarel.h -DDIR=FOLDER -P TessarelPch.cmake
#
# Parses Tessarel.h once into FOLDER/Tessarel.h.gch, the precompiled header
# that tessarel-build puts ahead of the include folder, and writes beside it
# FOLDER/command: the compiler and options it was made with. A copy of
# Tessarel.h lies beside it too: the compiler looks for a header in the
# folder where it found the precompiled one when a source includes it a
# second time (a source and a header of its own both including it), and it
# is the header itself that the precompiled one stands for. tessarel-build
# uses it only for a build with exactly those (its defaults), and only while
# no header is newer; the compiler itself passes over a header precompiled
# by another version or with other options. Without it a build parses the
# headers itself, a few tenths of a second slower, so a compiler that cannot
# make one is a warning, never an error.
#
# The options are tessarel-build's defaults (its CXXFLAGS, after -std=c++17):
# the two must change together, which tessarel-build-test.sh checks.
set(options -std=c++17 -O2 -g -Wall -Wextra)
file(REMOVE "${DIR}/Tessarel.h.gch" "${DIR}/command" "${DIR}/Tessarel.h")
if(NOT CXX)
  message(WARNING "no g++: Tessarel.h is not precompiled, tessarel-build parses it each time")
  return()
endif()
file(MAKE_DIRECTORY "${DIR}")
file(COPY "${HEADER}" DESTINATION "${DIR}")
get_filename_component(includedir "${HEADER}" DIRECTORY)
execute_process(COMMAND "${CXX}" ${options} -I "${includedir}" -x c++-header "${DIR}/Tessarel.h"
                        -o "${DIR}/Tessarel.h.gch"
                RESULT_VARIABLE status ERROR_VARIABLE messages)
if(NOT status EQUAL 0)
  file(REMOVE "${DIR}/Tessarel.h.gch" "${DIR}/Tessarel.h")
  message(WARNING "Tessarel.h could not be precompiled, tessarel-build parses it each time:\n"
                  "${messages}")
  return()
endif()
# The compiler by the name tessarel-build calls it when CXX is not set.
string(REPLACE ";" " " words "g++;${options}")
file(WRITE "${DIR}/command" "${words}\n")
