# Installation: the description headers, the library and its main, the CMake
# package (find_package(Tessarel) gives Tessarel::tessarel and
# Tessarel::main), tessarel.pc for pkg-config, the builder, the manual pages,
# the example circuits, and a README with its pictures. Every installed path is relative to the prefix,
# so an installed tree may be moved or copied as a whole.

include(CMakePackageConfigHelpers)

set(TESSAREL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tessarel)
set(TESSAREL_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/tessarel)

install(TARGETS tessarel tessarel_main EXPORT TessarelTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
file(GLOB TESSAREL_PUBLIC_HEADERS ${PROJECT_SOURCE_DIR}/include/*.h)
install(FILES ${TESSAREL_PUBLIC_HEADERS} DESTINATION ${TESSAREL_INCLUDE_DIR})

install(EXPORT TessarelTargets NAMESPACE Tessarel:: DESTINATION ${TESSAREL_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/TessarelConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/TessarelConfig.cmake
                              INSTALL_DESTINATION ${TESSAREL_CMAKE_DIR})
# Before 1.0 a minor version may change what descriptions see.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TessarelConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/TessarelConfig.cmake
              ${PROJECT_BINARY_DIR}/TessarelConfigVersion.cmake
        DESTINATION ${TESSAREL_CMAKE_DIR})

# The .pc file finds the prefix from its own place, wherever the tree lies.
# Xlib and the web view's libraries follow only in a library built with them.
if(TESSAREL_X11_ENABLED)
  set(TESSAREL_PC_X11_LIBS " -lX11")
else()
  set(TESSAREL_PC_X11_LIBS "")
endif()
if(TESSAREL_WEB_ENABLED)
  set(TESSAREL_PC_WEB_LIBS " -lcivetweb -lpthread")
else()
  set(TESSAREL_PC_WEB_LIBS "")
endif()
file(RELATIVE_PATH TESSAREL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
configure_file(${PROJECT_SOURCE_DIR}/cmake/tessarel.pc.in ${PROJECT_BINARY_DIR}/tessarel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tessarel.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The builder learns where the headers and libraries lie below its prefix.
set(TESSAREL_BUILD_INCLUDEDIR ${TESSAREL_INCLUDE_DIR})
set(TESSAREL_BUILD_LIBDIR ${CMAKE_INSTALL_LIBDIR})
configure_file(${PROJECT_SOURCE_DIR}/bin/tessarel-build ${PROJECT_BINARY_DIR}/tessarel-build
               @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/tessarel-build DESTINATION ${CMAKE_INSTALL_BINDIR})
# Its shared copy of the library, for --quick, apart from the static one
# that -ltessarel finds.
install(TARGETS tessarel_shared LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessarel)
# Its precompiled Tessarel.h, made from the installed headers once they are
# in place (PREFIX/lib/tessarel/pch): tessarel-build only reads it.
install(CODE "
  set(_tessarel_prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  execute_process(COMMAND \"${CMAKE_COMMAND}\" \"-DCXX=${TESSAREL_PCH_CXX}\"
    \"-DHEADER=\${_tessarel_prefix}/${TESSAREL_INCLUDE_DIR}/Tessarel.h\"
    \"-DDIR=\${_tessarel_prefix}/${CMAKE_INSTALL_LIBDIR}/tessarel/pch\"
    -P \"${PROJECT_SOURCE_DIR}/cmake/TessarelPch.cmake\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES
       \"\${_tessarel_prefix}/${CMAKE_INSTALL_LIBDIR}/tessarel/pch/Tessarel.h.gch\"
       \"\${_tessarel_prefix}/${CMAKE_INSTALL_LIBDIR}/tessarel/pch/command\"
       \"\${_tessarel_prefix}/${CMAKE_INSTALL_LIBDIR}/tessarel/pch/Tessarel.h\")
")

install(FILES ${PROJECT_SOURCE_DIR}/man/tessarel-build.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/man/tessarel.7 DESTINATION ${CMAKE_INSTALL_MANDIR}/man7)
if(TESSAREL_SERVE_ENABLED)
  install(TARGETS tessarel-serve tessarel-submit DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/man/tessarel-serve.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
file(GLOB TESSAREL_EXAMPLE_CIRCUITS ${PROJECT_SOURCE_DIR}/circuits/*.cc
     ${PROJECT_SOURCE_DIR}/circuits/*.test)
install(FILES ${TESSAREL_EXAMPLE_CIRCUITS} DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarel/circuits)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tessarel/examples USE_SOURCE_PERMISSIONS
        PATTERN "build" EXCLUDE)
# The checkout's README speaks of the checkout (make, build/, tests/); the
# installed tree gets a README of its own, with the installed paths and the
# pictures it shows beside it.
set(TESSAREL_README_SERVER "")
if(TESSAREL_SERVE_ENABLED)
  file(READ ${PROJECT_SOURCE_DIR}/docs/installed-README-server.md.in _tessarel_server_section)
  string(CONFIGURE "${_tessarel_server_section}" TESSAREL_README_SERVER @ONLY)
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/installed-README.md.in
               ${PROJECT_BINARY_DIR}/installed-README.md @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/installed-README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME README.md)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
              ${PROJECT_SOURCE_DIR}/docs/1-bit-ALU.png ${PROJECT_SOURCE_DIR}/docs/1-bit-ALU-timing.svg
              ${PROJECT_SOURCE_DIR}/docs/4-bit-counter-waves.png
              ${PROJECT_SOURCE_DIR}/docs/rom-counter.svg
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
