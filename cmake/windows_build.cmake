# From the Linux build: cross-build the Windows binaries (the same sources, with the MinGW-w64
# toolchain) into windows/, so that the Wine tests and the player's package can use them.
include(ExternalProject)
ExternalProject_Add(airdrift_windows
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
             -DCMAKE_BUILD_TYPE=Release -DAIRDRIFT_TESTS=OFF
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
set(AIRDRIFT_WINDOWS_BIN ${CMAKE_BINARY_DIR}/windows/bin)

# The player's package in the build tree's dist/ and as a zip.
include(${CMAKE_CURRENT_LIST_DIR}/package_files.cmake)
set(dist_dir ${CMAKE_BINARY_DIR}/dist)
set(dist_zip ${dist_dir}/Airdrift_MK-${PROJECT_VERSION}.zip)
add_custom_target(dist
  # The key file must pass the checker as shipped.
  COMMAND $<TARGET_FILE:airdrift-ini> ${PROJECT_SOURCE_DIR}/package/Airdrift_MK.ini
          > ${CMAKE_BINARY_DIR}/dist-check.txt
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/package.sh ${PROJECT_SOURCE_DIR} ${dist_dir} ${dist_zip}
          ${AIRDRIFT_PACKAGE_CHECKSUMS} ${AIRDRIFT_PACKAGE_FILES}
  DEPENDS airdrift_windows airdrift-ini
  COMMENT "The player's package in ${dist_dir}")
