#include "sim/key_file_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "common/quoted_text.h"
#include "input/key_bindings.h"

namespace airdrift::sim {

using common::Escaped;

namespace {

// The folder the system takes for temporary files, as a message names it: the one to mend.
std::string TemporaryFolderNamed() {
#ifdef _WIN32
  return "(TMP or TEMP)";
#else
  const char* const set = std::getenv("TMPDIR");
  return set != nullptr && *set != '\0' ? Escaped(set) + " (from TMPDIR)" : "/tmp";
#endif
}

// Made absolute, since the folder becomes the current one: a relative TMPDIR (`tmp`, `.`) would
// then lead somewhere else.
std::filesystem::path MakeFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (!error) base = std::filesystem::absolute(base, error);
  if (error) {
    throw std::runtime_error("the temporary folder " + TemporaryFolderNamed() +
                             " cannot be used: " + error.message());
  }
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (;;) {
    std::filesystem::path candidate = base / ("airdrift-run-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate, error)) return candidate;
    if (error) {
      throw std::runtime_error("cannot make the run's folder in " + Escaped(base.string()) + ": " +
                               error.message());
    }
  }
}

// The current folder, to go back to; empty when it has been deleted, since there is no going back
// to it then and nothing else needs it.
std::filesystem::path CurrentFolder() {
  std::error_code deleted;
  return std::filesystem::current_path(deleted);
}

// The system's own calls, which allocate nothing: the folder is removed even when memory has run
// out.
using NativeChar = std::filesystem::path::value_type;
#ifdef _WIN32
void ChangeFolder(const NativeChar* path) { ::_wchdir(path); }
bool RemoveFile(const NativeChar* path) { return ::_wunlink(path) == 0; }
void RemoveFolder(const NativeChar* path) { ::_wrmdir(path); }
#else
void ChangeFolder(const NativeChar* path) { static_cast<void>(::chdir(path)); }
bool RemoveFile(const NativeChar* path) { return ::unlink(path) == 0; }
void RemoveFolder(const NativeChar* path) { ::rmdir(path); }
#endif

}  // namespace

KeyFileFolder::KeyFileFolder()
    : previous_(CurrentFolder()), path_(MakeFolder()), file_(path_ / plugin::kKeyBindingFileName) {
  std::error_code error;
  std::filesystem::current_path(path_, error);
  if (error) {
    // No destructor runs for a constructor that throws: the folder goes here.
    RemoveFolder(path_.c_str());
    throw std::runtime_error("cannot enter the run's folder " + Escaped(path_.string()) + ": " +
                             error.message());
  }
}

// Only the key file is ever made in the folder, so no scan of it is needed. (A test makes a folder
// of the key file's name, to see that the plug-in ignores it.)
KeyFileFolder::~KeyFileFolder() {
  if (!previous_.empty()) ChangeFolder(previous_.c_str());
  if (!RemoveFile(file_.c_str())) RemoveFolder(file_.c_str());
  RemoveFolder(path_.c_str());
}

void KeyFileFolder::Write(std::string_view bytes) {
  // A new file each time rather than the old one cut short: a file system may write a file cut to
  // nothing and written again through to disk at once (ext4 does), and a scenario that edits the
  // key file often would wait on the disk at every edit.
  Remove();
  std::ofstream file(file_, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // A short file would be read by the plug-in as if it were the scenario's.
  if (!file) {
    throw std::runtime_error("cannot write the key file " + Escaped(file_.string()) + ": " +
                             std::generic_category().message(errno));
  }
}

void KeyFileFolder::Remove() {
  std::error_code ignored;
  std::filesystem::remove(file_, ignored);
}

}  // namespace airdrift::sim
