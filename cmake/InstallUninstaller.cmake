# Run by `cmake --install` after every other rule: installs
# zintaraUninstallerDir/uninstall.sh under the prefix, a script that removes
# the files this install put in place (CMAKE_INSTALL_MANIFEST_FILES so far,
# and itself) and then the folders they leave empty, below the prefix's own
# first folders. It finds the prefix from where it is, so a staged tree
# moved into place uninstalls as well. Unlike install_manifest.txt, which
# the next install from the same build folder overwrites, it stays with the
# install. Set before: zintaraUninstallerDir (under the prefix), zintaraWork.
set(staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(self "${zintaraUninstallerDir}/uninstall.sh")
set(files "${self}")
foreach(file ${CMAKE_INSTALL_MANIFEST_FILES})
  foreach(root "${staged}" "${CMAKE_INSTALL_PREFIX}")
    string(LENGTH "${root}/" length)
    string(SUBSTRING "${file}" 0 ${length} start)
    if(start STREQUAL "${root}/")
      string(SUBSTRING "${file}" ${length} -1 file)
      break()
    endif()
  endforeach()
  if(NOT IS_ABSOLUTE "${file}")
    list(APPEND files "${file}")
  endif()
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)
string(REPLACE ";" "\n" fileLines "${files}")
# From the script's folder back up to the prefix.
string(REGEX REPLACE "[^/]+" ".." up "${zintaraUninstallerDir}")
string(MD5 stagedName "${staged}")
set(script "${zintaraWork}/${stagedName}/uninstall.sh")
file(WRITE "${script}" "#!/bin/sh
# Uninstalls Zintara as `cmake --install` put it in place: the files listed
# below, under the prefix this script is in, then the folders they leave
# empty (the prefix's own first folders, such as bin and share, stay).
#   sh ${CMAKE_INSTALL_PREFIX}/${self}
set -eu
prefix=$(cd \"$(dirname \"$0\")/${up}\" && pwd)
files='${fileLines}'
echo \"$files\" | while read -r file; do
  rm -f \"$prefix/$file\"
done
echo \"$files\" | while read -r file; do
  folder=$(dirname \"$prefix/$file\")
  while [ \"$(dirname \"$folder\")\" != \"$prefix\" ] && [ \"$folder\" != \"$prefix\" ] && rmdir \"$folder\" 2> /dev/null; do
    folder=$(dirname \"$folder\")
  done
done
echo \"Zintara is uninstalled from $prefix.\"
")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${zintaraUninstallerDir}" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
     FILES "${script}")
