# What `cmake --install` puts under the prefix and `cpack -G DEB` packs:
# ddhost in bin, the component in a folder of its own under lib (ddhost
# finds it there relative to itself), and the manual page.

# Installing and packing take what is built and build nothing more: the
# package needs ddhost, the component and the page, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

include(cmake/ManPage.cmake)
set(DD_MAN_PAGE ${CMAKE_BINARY_DIR}/share/man/man1/ddhost.1)
file(RELATIVE_PATH DD_COMPONENT_FOLDER_IN_BUILD_TREE ${CMAKE_BINARY_DIR} ${DD_COMPONENT_FOLDER})
dd_man_page(ddhost tools/ddhost/cli/ddhost.1.in ${DD_MAN_PAGE}
  DDHOST_BINDIR=${CMAKE_INSTALL_BINDIR}
  DDHOST_COMPONENT_INSTALLED=${DD_COMPONENT_INSTALL_FOLDER}/$<TARGET_FILE_NAME:dd_component>
  DDHOST_COMPONENT_IN_BUILD_TREE=${DD_COMPONENT_FOLDER_IN_BUILD_TREE}/$<TARGET_FILE_NAME:dd_component>)

install(TARGETS ddhost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS dd_component LIBRARY DESTINATION ${DD_COMPONENT_INSTALL_FOLDER})
install(FILES ${DD_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: installed under /usr, stripped, its dependencies
# found by dpkg-shlibdeps (dpkg-dev; CPack finds the programs with file).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velomir-dd)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ddhost developers <ddhost@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "device-description component of a HART radar level transmitter, and ddhost")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
