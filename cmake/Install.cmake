# What `cmake --install` puts where. On Linux, with GNUInstallDirs: the
# program, the XScreenSaver hack (a link to the program, where Debian keeps
# hacks), the hack's settings file, the man page, the desktop entry, the icons
# and the papers. On Windows: the screen saver with its papers side by side,
# the contents of the zip.
set(zintaraPapers ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/resources/CREDITS.md
                  ${PROJECT_SOURCE_DIR}/LICENSE)

if(WIN32)
  install(TARGETS zintara RUNTIME DESTINATION .)
  install(FILES ${zintaraPapers} DESTINATION .)
  return()
endif()

include(GNUInstallDirs)
install(TARGETS zintara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The hack is the program itself: a relative link keeps a staged or relocated
# tree whole.
set(zintaraHackDir ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver)
file(RELATIVE_PATH zintaraHackTarget /${zintaraHackDir} /${CMAKE_INSTALL_BINDIR}/zintara)
install(CODE "
  set(hackDir \"${zintaraHackDir}\")
  if(NOT IS_ABSOLUTE \"\${hackDir}\")
    set(hackDir \"\${CMAKE_INSTALL_PREFIX}/\${hackDir}\")
  endif()
  set(hack \"\$ENV{DESTDIR}\${hackDir}/zintara\")
  message(STATUS \"Installing: \${hack}\")
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${hackDir}\")
  file(CREATE_LINK \"${zintaraHackTarget}\" \"\${hack}\" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${hack}\")
")

install(FILES resources/zintara.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
# The Debian package carries the page compressed instead (cmake/Packaging.cmake).
install(FILES resources/zintara.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT manual)
install(FILES resources/zintara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256)
  install(FILES resources/icons/zintara-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zintara.png)
endforeach()
install(FILES ${zintaraPapers} DESTINATION ${CMAKE_INSTALL_DOCDIR})
