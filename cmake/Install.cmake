# What `cmake --install` puts where. On Linux, with GNUInstallDirs: the
# program and the command that adds it to a user's XScreenSaver list, the XScreenSaver hack (a link to the program, where Debian keeps
# hacks), the hack's settings file, the man page, the desktop entries (the
# program's, and the screen-saver hosts'), the icons and the papers. On Windows: the screen saver with its papers side by side,
# the contents of the zip.
# Folders the install makes are 755 whatever the umask, as packages want them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
include(${CMAKE_CURRENT_LIST_DIR}/Papers.cmake)

if(WIN32)
  install(TARGETS zintara RUNTIME DESTINATION .)
  install(FILES ${zintaraPapers} DESTINATION .)
  return()
endif()

include(GNUInstallDirs)
install(TARGETS zintara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command that adds the hack to a user's XScreenSaver list, beside the
# program it names.
install(PROGRAMS resources/zintara-add-to-xscreensaver DESTINATION ${CMAKE_INSTALL_BINDIR})

# The hack is the program itself: a relative link keeps a staged or relocated
# tree whole. install() copies a link as a link.
set(zintaraHackDir ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
file(RELATIVE_PATH zintaraHackTarget /${zintaraHackDir} /${CMAKE_INSTALL_BINDIR}/zintara)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/hack)
file(CREATE_LINK ${zintaraHackTarget} ${PROJECT_BINARY_DIR}/hack/zintara SYMBOLIC)
install(FILES ${PROJECT_BINARY_DIR}/hack/zintara DESTINATION ${zintaraHackDir})

install(FILES resources/zintara.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The Debian package carries the page compressed instead (cmake/Packaging.cmake).
install(FILES ${ZINTARA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT manual)
install(FILES ${ZINTARA_COMMAND_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
install(FILES resources/zintara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The screen-saver hosts of the MATE line list the entries of
# applications/screensavers and run the program that Exec= names, which must
# be the hack under this install's prefix: cmake/InstallSaverEntry.cmake
# writes the entry as it installs it.
install(CODE "set(zintaraSaverTemplate ${PROJECT_SOURCE_DIR}/resources/zintara-screensaver.desktop.in)
set(zintaraSaverWork ${PROJECT_BINARY_DIR}/screensavers)
set(zintaraHackDir ${zintaraHackDir})
set(zintaraEntryDir ${CMAKE_INSTALL_DATADIR}/applications/screensavers)")
install(SCRIPT cmake/InstallSaverEntry.cmake)
foreach(size 16 24 32 48 64 128 256)
  install(FILES resources/icons/zintara-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zintara.png)
endforeach()
install(FILES ${zintaraPapers} DESTINATION ${CMAKE_INSTALL_DOCDIR})
