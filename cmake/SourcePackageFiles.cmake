# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).
# For the source package, which copies the source folder
# (CPACK_INSTALLED_DIRECTORIES), it also leaves out whatever in that folder
# git does not track: build folders, a Wine prefix, editors' and tools'
# files, under any name. Without git (a tree from a source package itself)
# the patterns of CPACK_SOURCE_IGNORE_FILES alone apply.
if(NOT CPACK_INSTALLED_DIRECTORIES)
  return()
endif()
list(GET CPACK_INSTALLED_DIRECTORIES 0 zintaraSource)
find_program(zintaraGit git)
if(NOT zintaraGit OR NOT EXISTS ${zintaraSource}/.git)
  return()
endif()
# Each untracked file, and each folder with nothing tracked as one entry
# ending in "/".
execute_process(COMMAND ${zintaraGit} -c core.quotePath=false ls-files --others --directory
                WORKING_DIRECTORY ${zintaraSource} OUTPUT_VARIABLE untracked RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "git ls-files failed in ${zintaraSource}")
endif()
string(REPLACE "\n" ";" untracked "${untracked}")
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" sourcePattern "${zintaraSource}")
foreach(path IN LISTS untracked)
  if(path STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${path}")
  if(path MATCHES "/$")
    list(APPEND CPACK_IGNORE_FILES "^${sourcePattern}/${pattern}")
  else()
    list(APPEND CPACK_IGNORE_FILES "^${sourcePattern}/${pattern}$")
  endif()
endforeach()
