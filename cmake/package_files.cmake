# The player's package, from its one list, plugin/package_files.def: AIRDRIFT_PACKAGE_FILES, each
# file as SOURCE=NAME in the zip's order (the Windows binaries from AIRDRIFT_WINDOWS_BIN, the other
# sources from the source tree), and AIRDRIFT_PACKAGE_CHECKSUMS, the name of the list of checksums
# that scripts/package.sh makes of them and puts last.
set(package_files_def ${PROJECT_SOURCE_DIR}/plugin/package_files.def)
# An edited row makes the build configure again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${package_files_def})
file(READ ${package_files_def} package_files_text)
# Only the rows: a row starts its line, the comments' mentions do not.
string(REGEX MATCHALL "\nAIRDRIFT_PACKAGE_[A-Z]+\\([^)]*\\)" package_rows "${package_files_text}")
set(AIRDRIFT_PACKAGE_FILES "")
unset(AIRDRIFT_PACKAGE_CHECKSUMS)
foreach(row IN LISTS package_rows)
  if(DEFINED AIRDRIFT_PACKAGE_CHECKSUMS)
    message(FATAL_ERROR "${package_files_def}: a row after the list of checksums, which is made "
                        "of the files before it: ${row}")
  endif()
  if(row MATCHES "^\nAIRDRIFT_PACKAGE_BUILT\\([A-Za-z]+, \"([^\"]+)\"\\)$")
    list(APPEND AIRDRIFT_PACKAGE_FILES "${AIRDRIFT_WINDOWS_BIN}/${CMAKE_MATCH_1}=${CMAKE_MATCH_1}")
  elseif(row MATCHES "^\nAIRDRIFT_PACKAGE_COPIED\\([A-Za-z]+, \"([^\"]+)\", \"([^\"]+)\"\\)$")
    list(APPEND AIRDRIFT_PACKAGE_FILES "${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_2}=${CMAKE_MATCH_1}")
  elseif(row MATCHES "^\nAIRDRIFT_PACKAGE_MADE\\([A-Za-z]+, \"([^\"]+)\"\\)$")
    set(AIRDRIFT_PACKAGE_CHECKSUMS ${CMAKE_MATCH_1})
  else()
    message(FATAL_ERROR "${package_files_def}: a row not understood: ${row}")
  endif()
endforeach()
if(NOT AIRDRIFT_PACKAGE_FILES OR NOT DEFINED AIRDRIFT_PACKAGE_CHECKSUMS)
  message(FATAL_ERROR "${package_files_def}: no files, or no list of checksums last")
endif()
