// The files of the player's package, by their names in the zip: one PackageFile for each row of
// package_files.def, in the zip's order. The names that the plug-in and its key file go by in the
// game's folder are held to the package's here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "entry.h"
#include "input/key_bindings.h"

namespace airdrift::package {

enum class PackageFile : std::uint8_t {
#define AIRDRIFT_PACKAGE_FILE(Name, name) k##Name,
#include "package_files.def"
};

// By PackageFile.
inline constexpr std::string_view kPackageFileNames[] = {
#define AIRDRIFT_PACKAGE_FILE(Name, name) name,
#include "package_files.def"
};

constexpr std::string_view PackageFileName(PackageFile file) {
  return kPackageFileNames[static_cast<std::size_t>(file)];
}

static_assert(PackageFileName(PackageFile::kPlugin) == kPluginFileName,
              "the package must ship the plug-in under the name it has in the game's folder");
static_assert(PackageFileName(PackageFile::kKeyFile) == plugin::kKeyBindingFileName,
              "the package must ship the key file under the name the plug-in reads");

}  // namespace airdrift::package
