#include "sim/key_file_folder.h"

#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "input/key_bindings.h"

namespace airdrift::sim {

namespace {

std::filesystem::path MakeFolder() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path candidate = base / ("airdrift-run-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

// The current folder, to go back to; empty when it has been deleted, since there is no going back
// to it then and nothing else needs it.
std::filesystem::path CurrentFolder() {
  std::error_code deleted;
  return std::filesystem::current_path(deleted);
}

}  // namespace

KeyFileFolder::KeyFileFolder() : previous_(CurrentFolder()), path_(MakeFolder()) {
  std::filesystem::current_path(path_);
}

KeyFileFolder::~KeyFileFolder() {
  std::error_code ignored;
  if (!previous_.empty()) std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path KeyFileFolder::File() const { return path_ / plugin::kKeyBindingFileName; }

void KeyFileFolder::Write(std::string_view bytes) {
  std::ofstream file(File(), std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void KeyFileFolder::Remove() {
  std::error_code ignored;
  std::filesystem::remove(File(), ignored);
}

}  // namespace airdrift::sim
