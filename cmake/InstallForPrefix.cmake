# Run by `cmake --install` (and cpack): installs a file that names paths of
# the install, written from its template for the prefix of this install.
# Set before: zintaraTemplate, zintaraName (the installed file's name),
# zintaraDestination (its folder under the prefix), zintaraWork (a folder of
# the build), zintaraDirs (GNUInstallDirs' LIBEXECDIR, DATADIR and DOCDIR),
# zintaraForMate (a screen-saver entry for MATE's hosts, installed only where
# they run the hack from).
# Two installs into different prefixes may run at once, so each writes its
# files in a folder of its own, named after the staged prefix.
include(${CMAKE_CURRENT_LIST_DIR}/PrefixPaths.cmake)
zintara_prefix_paths("${CMAKE_INSTALL_PREFIX}" ${zintaraDirs})
if(zintaraForMate AND NOT ZINTARA_MATE_RUNS_HACK)
  message(STATUS "Not installing the MATE screen-saver entry: MATE runs hacks only from "
                 "${zintaraMateHackDirs}, not ${ZINTARA_HACK}")
  return()
endif()
string(MD5 staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(written "${zintaraWork}/${staged}/${zintaraName}")
configure_file("${zintaraTemplate}" "${written}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${zintaraDestination}" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ FILES "${written}")
