# What `cmake --install` puts where. On Linux, with GNUInstallDirs: the
# program and the command that adds it to a user's XScreenSaver list, the
# XScreenSaver hack (a link to the program, where Debian keeps hacks), the
# hack's settings file, the man pages, the desktop entries (the program's,
# and under /usr the screen-saver hosts'), the icons, the papers, and a
# script that uninstalls what the install put in place. On Windows: the screen saver with its papers side by side,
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

# The files that name the install's own paths are written as they are
# installed, for the prefix of that install (which `cmake --install
# --prefix` sets then), by cmake/InstallForPrefix.cmake:
#   zintara_install_for_prefix(TEMPLATE NAME DESTINATION COMPONENT [FOR_MATE])
function(zintara_install_for_prefix template name destination component)
  set(forMate FALSE)
  if(ARGN STREQUAL "FOR_MATE")
    set(forMate TRUE)
  endif()
  install(CODE "set(zintaraTemplate ${PROJECT_SOURCE_DIR}/${template})
set(zintaraName ${name})
set(zintaraDestination ${destination})
set(zintaraWork ${PROJECT_BINARY_DIR}/for-prefix)
set(zintaraDirs ${CMAKE_INSTALL_LIBEXECDIR} ${CMAKE_INSTALL_DATADIR} ${CMAKE_INSTALL_DOCDIR})
set(zintaraForMate ${forMate})" COMPONENT ${component})
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallForPrefix.cmake COMPONENT ${component})
endfunction()

# The settings file's description names where the credits are.
zintara_install_for_prefix(resources/zintara.xml.in zintara.xml ${CMAKE_INSTALL_DATADIR}/xscreensaver/config
                           Unspecified)
# The man pages name the install's files. The Debian package carries them
# compressed instead (cmake/Packaging.cmake), written for /usr.
zintara_install_for_prefix(resources/zintara.6.in zintara.6 ${CMAKE_INSTALL_MANDIR}/man6 manual)
zintara_install_for_prefix(resources/zintara-add-to-xscreensaver.1.in zintara-add-to-xscreensaver.1
                           ${CMAKE_INSTALL_MANDIR}/man1 manual)
install(FILES resources/zintara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The screen-saver hosts of the MATE line list the entries of
# applications/screensavers and run the program that Exec= names, the hack
# under this install's prefix; they run hacks only from their own folders,
# so under another prefix the entry would be listed and draw nothing, and it
# is left out there.
zintara_install_for_prefix(resources/zintara-screensaver.desktop.in zintara.desktop
                           ${CMAKE_INSTALL_DATADIR}/applications/screensavers Unspecified FOR_MATE)
foreach(size 16 24 32 48 64 128 256)
  install(FILES resources/icons/zintara-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zintara.png)
endforeach()
install(FILES ${zintaraPapers} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Last: a script that uninstalls what the install put in place (not in the
# Debian package, which dpkg removes), cmake/InstallUninstaller.cmake.
set(zintaraUninstallerDir ${CMAKE_INSTALL_DATADIR}/zintara)
install(CODE "set(zintaraUninstallerDir ${zintaraUninstallerDir})
set(zintaraWork ${PROJECT_BINARY_DIR}/for-prefix)" COMPONENT uninstall)
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallUninstaller.cmake COMPONENT uninstall)
