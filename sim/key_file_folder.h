// A private folder for the key binding file, made the current directory while it lives: the
// plug-in opens the file by its relative name, as it does in the game. The hosts' runs, the file
// tests and the benchmarks each use one.
#pragma once

#include <filesystem>
#include <string_view>

namespace airdrift::sim {

class KeyFileFolder {
 public:
  KeyFileFolder();   // a fresh empty folder, made current
  ~KeyFileFolder();  // the previous current directory back (unless deleted); the folder removed,
                     // allocating nothing
  KeyFileFolder(const KeyFileFolder&) = delete;
  KeyFileFolder& operator=(const KeyFileFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& File() const { return file_; }  // the key binding file in it
  void Write(std::string_view bytes);  // the whole file, replaced; throws when it cannot be
  void Remove();                       // no file any more

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
  std::filesystem::path file_;
};

}  // namespace airdrift::sim
