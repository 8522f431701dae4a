#include "sim/key_file_folder.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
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
#include "common/system_files.h"
#include "common/whole_file.h"
#include "input/key_bindings.h"

namespace airdrift::sim {

using common::Escaped;
using common::SystemReason;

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
// out. (Making and removing the folder are the host's own, not the tools' file calls.)
#ifdef _WIN32
void RemoveFolder(const std::filesystem::path& path) { ::_wrmdir(path.c_str()); }
#else
void RemoveFolder(const std::filesystem::path& path) { ::rmdir(path.c_str()); }
#endif

[[noreturn]] void CannotWrite(const std::filesystem::path& file, int error) {
  throw std::runtime_error("cannot write the key file " + Escaped(file.string()) + ": " +
                           SystemReason(error));
}

}  // namespace

KeyFileFolder::KeyFileFolder()
    : previous_(CurrentFolder()), path_(MakeFolder()), file_(path_ / plugin::kKeyBindingFileName) {
  if (!common::ChangeFolder(path_)) {
    const int error = errno;
    // No destructor runs for a constructor that throws: the folder goes here.
    RemoveFolder(path_);
    throw std::runtime_error("cannot enter the run's folder " + Escaped(path_.string()) + ": " +
                             SystemReason(error));
  }
}

// Only the key file is ever made in the folder, so no scan of it is needed. (A test makes a folder
// of the key file's name, to see that the plug-in ignores it.)
KeyFileFolder::~KeyFileFolder() {
  if (!previous_.empty()) common::ChangeFolder(previous_);
  if (!common::UnlinkFile(file_)) RemoveFolder(file_);
  RemoveFolder(path_);
}

void KeyFileFolder::Write(std::string_view bytes) {
  // A new file each time rather than the old one cut short: a file system may write a file cut to
  // nothing and written again through to disk at once (ext4 does), and a scenario that edits the
  // key file often would wait on the disk at every edit.
  Remove();
  const int fd = common::OpenFile(file_, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) CannotWrite(file_, errno);
  // A short file would be read by the plug-in as if it were the scenario's.
  if (!common::WriteAll(fd, bytes)) {
    const int error = errno;
    common::CloseFile(fd);
    CannotWrite(file_, error);
  }
  if (!common::CloseFile(fd)) CannotWrite(file_, errno);
}

void KeyFileFolder::Remove() {
  // A file left in place would be read by the plug-in as the scenario's next one.
  if (!common::UnlinkFile(file_) && errno != ENOENT) {
    throw std::runtime_error("cannot remove the key file " + Escaped(file_.string()) + ": " +
                             SystemReason(errno));
  }
}

}  // namespace airdrift::sim
