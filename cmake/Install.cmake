# What `cmake --install` puts under a prefix, and so what the package holds:
#
#   bin/skurrow                                   the program
#   lib/skurrow/libskurrow_sound.so               its sound module
#   lib/skurrow/libskurrow_gamepad.so             its game pad module (built where SDL2 is)
#   share/skurrow/                                level.lvl, level1..4.bmp, the sounds
#   share/applications/<app id>.desktop           the menu entry
#   share/metainfo/<app id>.metainfo.xml          what software centres show
#   share/icons/hicolor/<n>x<n>/apps/<app id>.png the icon, 16 to 256 pixels
#   share/man/man6/skurrow.6                      the manual page
#   share/doc/skurrow/copyright
#
# Nothing installed names the prefix: the program finds its module from its
# own folder, so a tree installed anywhere, moved or packaged still works.
include(GNUInstallDirs)

# The one name the desktop knows the game by: the menu entry, the
# software-centre entry and the icon files all carry it.
set(SKURROW_APP_ID io.github.skurrow.Skurrow)
# The program names its desktop file, so that a desktop matches its windows
# with the menu entry and the icon.
target_compile_definitions(skurrow PRIVATE SKURROW_APP_ID="${SKURROW_APP_ID}")
# The date of the release PROJECT_VERSION names, for the metainfo and the
# manual page.
set(SKURROW_RELEASE_DATE 2026-12-16)

set(SKURROW_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/skurrow)
# A plug-in only the program loads belongs in lib/<package> (a folder of its
# own, not among the shared libraries of CMAKE_INSTALL_LIBDIR, which is
# lib/<multiarch> for /usr on Debian and lib elsewhere). The program looks
# for it at ../lib/skurrow from its own folder, so the two must stay one
# level apart.
set(SKURROW_INSTALL_MODULEDIR lib/skurrow)
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin")
  message(FATAL_ERROR "CMAKE_INSTALL_BINDIR must be bin: the program finds its sound module at "
                      "../${SKURROW_INSTALL_MODULEDIR} from its own folder")
endif()

install(TARGETS skurrow RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS skurrow_sound LIBRARY DESTINATION ${SKURROW_INSTALL_MODULEDIR})
if(TARGET skurrow_gamepad)
  install(TARGETS skurrow_gamepad LIBRARY DESTINATION ${SKURROW_INSTALL_MODULEDIR})
endif()

# The data files the build leaves beside the program: the mazes, the four
# tilesets and the sound effects world/sound.h names. The high-score and
# options files the game writes there are the player's, never installed.
set(SKURROW_DATA_FILES level.lvl level1.bmp level2.bmp level3.bmp level4.bmp)
foreach(sound WEWIN PUTDOWN GAS WELLDONE VICTORY POISON CHOKE NEWSEX BIRTH DEATH SEX BOMB NUCLEAR)
  list(APPEND SKURROW_DATA_FILES ${sound}.WAV)
endforeach()
list(TRANSFORM SKURROW_DATA_FILES PREPEND ${SKURROW_BIN_DIR}/)
install(FILES ${SKURROW_DATA_FILES} DESTINATION ${SKURROW_INSTALL_DATADIR})

# The icon, made by tools/art at each size from our own pixel art.
get_property(icon_dir GLOBAL PROPERTY SKURROW_ICON_DIR)
get_property(icon_sizes GLOBAL PROPERTY SKURROW_ICON_SIZES)
foreach(size ${icon_sizes})
  install(FILES ${icon_dir}/${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${SKURROW_APP_ID}.png)
endforeach()

# The desktop integration and the manual page, with the app id, version and
# date filled in.
set(SKURROW_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/skurrow.desktop.in
  ${SKURROW_PACKAGING_DIR}/${SKURROW_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/skurrow.metainfo.xml.in
  ${SKURROW_PACKAGING_DIR}/${SKURROW_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/skurrow.6.in ${SKURROW_PACKAGING_DIR}/skurrow.6 @ONLY)
install(FILES ${SKURROW_PACKAGING_DIR}/${SKURROW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SKURROW_PACKAGING_DIR}/${SKURROW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SKURROW_PACKAGING_DIR}/skurrow.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# In the package's name, not PROJECT_NAME's capital, which
# CMAKE_INSTALL_DOCDIR would use.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skurrow)

# The Debian package is made from these same rules.
include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
