# Run by `cmake --install` (and cpack): installs the screen-saver hosts'
# desktop entry with Exec= and TryExec= naming the hack under the prefix of
# this install. Set before: zintaraSaverTemplate, zintaraSaverWork (a folder
# of the build), zintaraHackDir and zintaraEntryDir (both under the prefix).
# Two installs into different prefixes may run at once, so each writes its
# entry in a folder of its own, named after the staged prefix.
set(hack "${CMAKE_INSTALL_PREFIX}/${zintaraHackDir}/zintara")
string(MD5 staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(entry "${zintaraSaverWork}/${staged}/zintara.desktop")
configure_file("${zintaraSaverTemplate}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${zintaraEntryDir}" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${entry}")
