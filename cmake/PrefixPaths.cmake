# The paths of an install that the installed papers name, and what a user
# of that install is told where the XScreenSaver daemon, its settings and
# MATE look only under /usr. Included at configure time (the Debian
# package's pages, for /usr) and by cmake/InstallForPrefix.cmake at install
# time, when `cmake --install --prefix` may have changed the prefix.
#   zintara_prefix_paths(PREFIX LIBEXECDIR DATADIR DOCDIR)
# with GNUInstallDirs' folders (relative to PREFIX, or absolute) sets in the
# caller's scope:
#   ZINTARA_HACK            the hack (a link to the program)
#   ZINTARA_SETTINGS_FILE   the hack's XScreenSaver settings file
#   ZINTARA_DOC_DIR         the papers' folder
#   ZINTARA_HACK_TEXT       what the man page says of the hack
#   ZINTARA_SETTINGS_NOTE   what it adds to the settings file's line ("" under /usr)
#   ZINTARA_MATE_RUNS_HACK  whether MATE's screen saver runs the hack from where it is
#   hack                    ZINTARA_HACK, as the screen-saver entry's template names it

# The folders that Debian's XScreenSaver daemon and MATE's screen saver run
# hacks from, and the one the settings read descriptions from.
set(zintaraDaemonHackDir /usr/libexec/xscreensaver)
set(zintaraMateHackDirs /usr/libexec/xscreensaver /usr/lib/xscreensaver /usr/lib/mate-screensaver)
set(zintaraSettingsReadDir /usr/share/xscreensaver/config)

function(zintara_prefix_paths prefix libexecdir datadir docdir)
  foreach(dir libexecdir datadir docdir)
    if(NOT IS_ABSOLUTE "${${dir}}")
      set(${dir} "${prefix}/${${dir}}")
    endif()
  endforeach()
  set(hackDir ${libexecdir}/xscreensaver)
  set(settingsDir ${datadir}/xscreensaver/config)
  set(ZINTARA_HACK ${hackDir}/zintara PARENT_SCOPE)
  set(hack ${hackDir}/zintara PARENT_SCOPE)
  set(ZINTARA_SETTINGS_FILE ${settingsDir}/zintara.xml PARENT_SCOPE)
  set(ZINTARA_DOC_DIR ${docdir} PARENT_SCOPE)
  if(hackDir STREQUAL zintaraDaemonHackDir)
    set(ZINTARA_HACK_TEXT "The program, where the XScreenSaver daemon looks for its hacks." PARENT_SCOPE)
  else()
    set(ZINTARA_HACK_TEXT
        "A link to the program, where an XScreenSaver daemon installed under ${prefix} looks for its hacks; Debian's looks in ${zintaraDaemonHackDir} and on the PATH."
        PARENT_SCOPE)
  endif()
  if(settingsDir STREQUAL zintaraSettingsReadDir)
    set(ZINTARA_SETTINGS_NOTE "" PARENT_SCOPE)
  else()
    set(ZINTARA_SETTINGS_NOTE " once it is linked into ${zintaraSettingsReadDir}, the only folder the settings read"
        PARENT_SCOPE)
  endif()
  list(FIND zintaraMateHackDirs "${hackDir}" at)
  if(at LESS 0)
    set(ZINTARA_MATE_RUNS_HACK FALSE PARENT_SCOPE)
  else()
    set(ZINTARA_MATE_RUNS_HACK TRUE PARENT_SCOPE)
  endif()
endfunction()
