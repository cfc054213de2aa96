# Packages that cpack makes from the install rules: on Linux a Debian package,
# on Windows a zip of the screen saver with its papers; and a source package.
#   cpack -G DEB (in a Linux build)     packages/zintara_VERSION_ARCH.deb
#   cpack -G ZIP (in a Windows build)   packages/zintara-VERSION-win32.zip
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The Zintara developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "living-kaleidoscope screen saver")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_OUTPUT_FILE_PREFIX packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)

# The source package: the files git tracks, as a tarball.
#   cpack --config CPackSourceConfig.cmake   packages/zintara-VERSION.tar.gz
# The patterns keep build folders (build/, build-win32/ with its Wine prefix)
# and the version control out even without git; with git,
# cmake/SourcePackageFiles.cmake leaves out everything untracked.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "^${PROJECT_SOURCE_DIR}/build[^/]*/" "^${PROJECT_SOURCE_DIR}/tmp/"
                              "\\\\.swp$" "/__pycache__/")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/SourcePackageFiles.cmake)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win32)
  include(CPack)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(zintaraMaintainer "The Zintara developers <maintainers@zintara.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${zintaraMaintainer})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time dependencies are what dpkg-shlibdeps reads off the program.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | xsecurelock")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The packaged files' modes set, not left to the umask.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageModes.cmake)
set(CPACK_PACKAGE_DESCRIPTION "Twenty photo sprites drift and turn across one wedge of the picture; the
wedge is repeated round the centre of the screen, every second copy
mirrored, so the picture has the symmetry of a kaleidoscope. Eight wedge
patterns follow one another with eased changes.
.
It runs on its own in a window that covers the screen, or drawing in the
window that a screen-saver host hands it: MATE's screen-saver preferences
list it; XScreenSaver lists it once zintara-add-to-xscreensaver has added
it to the programs of ~/.xscreensaver; xsecurelock runs it as its saver
module.")

# What Debian asks of every package beyond the install rules: the copyright
# file and the changelog, compressed like the man page.
set(zintaraDebian ${PROJECT_BINARY_DIR}/debian)
# The entry's date is the release date's, at midnight UTC.
execute_process(COMMAND date -u -R -d "${ZINTARA_RELEASE_DATE} 00:00 UTC" OUTPUT_VARIABLE ZINTARA_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "date could not read the release date ${ZINTARA_RELEASE_DATE}")
endif()
configure_file(resources/debian/changelog.in ${zintaraDebian}/changelog @ONLY)
foreach(file ${zintaraDebian}/changelog ${ZINTARA_MAN_PAGE} ${ZINTARA_COMMAND_MAN_PAGE})
  get_filename_component(name ${file} NAME)
  execute_process(COMMAND gzip -9nc ${file} OUTPUT_FILE ${zintaraDebian}/${name}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()
install(FILES resources/debian/copyright ${zintaraDebian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${zintaraDebian}/zintara.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${zintaraDebian}/zintara-add-to-xscreensaver.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian
        EXCLUDE_FROM_ALL)

# The package: every component but the uncompressed man page, plus Debian's.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
                                 "${PROJECT_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
