# The Debian package, made by CPack from the install rules (cmake/Install.cmake)
# after a build:
#
#   cpack -G DEB --config build/release/CPackConfig.cmake -B <folder>
#   cmake --build --preset release --target package    (into build/release)
#
# Installed under /usr. Its dependencies are the packages that hold the
# libraries the program and its sound module link, found by dpkg-shlibdeps
# (dpkg-dev), which CPack points at the binaries with `file`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skurrow)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Skurrow developers")
set(CPACK_PACKAGE_CONTACT "The Skurrow developers <skurrow@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maze game: stop the rats before they overrun the maze")
set(CPACK_PACKAGE_DESCRIPTION
  "Rats breed in a walled maze: they grow up, meet, mate and give birth, and
once fifty of them are alive at once the maze is theirs. Put bombs, gas,
nuclear waste, poison, sex-changing signs, stop signs and killer rats in
their way until no male or female is left. Forty mazes in four sets, each
worth more points than the last.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/skurrow/skurrow)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The changelog, the lintian overrides and the compressed manual page are
# added to the staged tree by DebianTree.cmake.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianTree.cmake)
set(CPACK_SKURROW_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

include(CPack)
