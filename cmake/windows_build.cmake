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

# The player's package: the plug-in, a working key binding file, the checker and a README, in
# dist/ and as a zip.
set(dist_dir ${PROJECT_SOURCE_DIR}/dist)
set(dist_zip ${dist_dir}/Airdrift_MK-${PROJECT_VERSION}.zip)
add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${dist_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${dist_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${AIRDRIFT_WINDOWS_BIN}/Airdrift_MK.asi
          ${AIRDRIFT_WINDOWS_BIN}/airdrift-ini.exe ${PROJECT_SOURCE_DIR}/package/Airdrift_MK.ini
          ${PROJECT_SOURCE_DIR}/package/README.txt ${dist_dir}
  COMMAND $<TARGET_FILE:airdrift-ini> ${dist_dir}/Airdrift_MK.ini > ${CMAKE_BINARY_DIR}/dist-check.txt
  COMMAND ${CMAKE_COMMAND} -E chdir ${dist_dir} zip -q -X ${dist_zip}
          Airdrift_MK.asi Airdrift_MK.ini README.txt airdrift-ini.exe
  DEPENDS airdrift_windows airdrift-ini
  COMMENT "The player's package in dist/")
