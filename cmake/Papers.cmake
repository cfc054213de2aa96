# The papers that go with the program, written for the people who install
# it: a README with what it is, the keys and where snapshots go, the licence
# and the photos' credits. On Linux a plain-text README beside CREDITS.md and
# LICENSE; on Windows README.txt, LICENSE.txt and CREDITS.txt (the credits in
# prose, resources/doc/CREDITS.txt) with CRLF line ends, as Windows' own
# programs read text. The repository's README.md is
# the developers'. Sets zintaraPapers to the files to install.
set(zintaraPaperSources ${PROJECT_SOURCE_DIR}/resources/doc)
set(zintaraPaperDir ${PROJECT_BINARY_DIR}/papers)
file(READ ${zintaraPaperSources}/keys.txt ZINTARA_KEYS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zintaraPaperSources}/keys.txt
                                                               ${PROJECT_SOURCE_DIR}/LICENSE
                                                               ${PROJECT_SOURCE_DIR}/resources/CREDITS.md
                                                               ${zintaraPaperSources}/CREDITS.txt)

# Copies SOURCE to DESTINATION with CRLF line ends, whatever SOURCE has.
function(zintara_copy_with_crlf source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()

if(WIN32)
  # configure_file's NEWLINE_STYLE leaves the keys' lines as they are.
  configure_file(${zintaraPaperSources}/README-windows.txt.in ${zintaraPaperDir}/README-lf.txt @ONLY)
  zintara_copy_with_crlf(${zintaraPaperDir}/README-lf.txt ${zintaraPaperDir}/README.txt)
  zintara_copy_with_crlf(${PROJECT_SOURCE_DIR}/LICENSE ${zintaraPaperDir}/LICENSE.txt)
  zintara_copy_with_crlf(${zintaraPaperSources}/CREDITS.txt ${zintaraPaperDir}/CREDITS.txt)
  set(zintaraPapers ${zintaraPaperDir}/README.txt ${zintaraPaperDir}/LICENSE.txt ${zintaraPaperDir}/CREDITS.txt)
else()
  configure_file(${zintaraPaperSources}/README.in ${zintaraPaperDir}/README @ONLY)
  set(zintaraPapers ${zintaraPaperDir}/README ${PROJECT_SOURCE_DIR}/resources/CREDITS.md ${PROJECT_SOURCE_DIR}/LICENSE)
endif()
