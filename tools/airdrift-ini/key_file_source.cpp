#include "tools/airdrift-ini/key_file_source.h"

#include <algorithm>
#include <string_view>

#include "common/ascii_case.h"
#include "common/utf8.h"

namespace airdrift::tools {

namespace {

namespace fs = std::filesystem;

bool NamedAsKeyFile(const fs::path& path) {
  return common::LowerAscii(common::Utf8(path.filename())) == common::LowerAscii(kKeyFile);
}

NotAFile NotAFileOf(OpenedKind kind) {
  switch (kind) {
    case OpenedKind::kFolder:
      return NotAFile::kFolder;
    case OpenedKind::kPipe:
      return NotAFile::kPipe;
    case OpenedKind::kDevice:
      return NotAFile::kDevice;
    case OpenedKind::kFile:
    case OpenedKind::kOther:
      break;
  }
  return NotAFile::kOther;
}

// What the system opened by `path`, told and, if it is a file, read.
KeyFileSource FromOpened(const fs::path& path, OpenedFile& opened) {
  KeyFileSource source;
  source.checked = FullPath(path);
  // A device that would not open (a console the program does not have, a port not there) is still
  // a device, as the system's own full path for it says.
  if (opened.Failure() && NamesADevice(source.checked)) {
    source.state = SourceState::kNotAFile;
    source.notAFile = NotAFile::kDevice;
    return source;
  }
  if (opened.Failure()) {
    // A separator after a file's name is why some systems refuse it: it stays in sight.
    if (!path.has_filename()) source.checked += fs::path::preferred_separator;
    source.state = SourceState::kCannotOpen;
    source.error = *opened.Failure();
    // The system says "no such file" of a link to nothing, while a listing shows the link.
    if (source.error.notFound) source.linkTarget = MissingLinkTarget(path);
    return source;
  }
  if (opened.Kind() != OpenedKind::kFile) {
    source.state = SourceState::kNotAFile;
    source.notAFile = NotAFileOf(opened.Kind());
    source.namedAsKeyFile = NamedAsKeyFile(source.checked);
    if (source.notAFile == NotAFile::kFolder && Exists(path / kKeyFile)) {
      source.keyFileInside = source.checked / kKeyFile;
    }
    return source;
  }
  ReadBytes read = opened.Read(kReadLimitBytes);
  source.bytes = std::move(read.bytes);
  source.cutAtLimit = read.cutAtLimit;
  if (read.failure) {
    source.state = SourceState::kReadFailed;
    source.error = *read.failure;
    return source;
  }
  source.kind = KindOfFile(source.checked, std::string_view(source.bytes).substr(0, kKindBytes));
  if (source.kind != FileKind::kText) {
    source.state = SourceState::kNotAKeyFile;
    // An empty key file is still the key file: a copy beside it may hold the player's keys.
    if (source.kind == FileKind::kEmpty) source.findings = PlaceFindings(source.checked);
    return source;
  }
  source.state = SourceState::kRead;
  source.findings = PlaceFindings(source.checked);
  source.gameFolder = std::none_of(
      source.findings.begin(), source.findings.end(),
      [](const PlaceFinding& f) { return std::holds_alternative<place::NotAGameFolder>(f.facts); });
  return source;
}

}  // namespace

KeyFileSource FindAndRead(const std::optional<fs::path>& given) {
  if (given) {
    OpenedFile opened(*given);
    // A folder that may be entered but not listed does not open, but what is in it may.
    std::error_code error;
    const bool folder =
        opened.Failure() ? fs::is_directory(*given, error) : opened.Kind() == OpenedKind::kFolder;
    // A folder named like the key file was meant as the key file.
    if (!folder || NamedAsKeyFile(FullPath(*given))) return FromOpened(*given, opened);
  }
  const fs::path folder = given.value_or(fs::path("."));
  const fs::path file = folder / kKeyFile;
  OpenedFile opened(file);
  // Whatever else stands by the key file's name is the file to check, even one that cannot be
  // opened (a link to nothing, a folder that can be listed but not entered): the answer says why.
  if (!opened.Failure() || !opened.Failure()->notFound || MissingLinkTarget(file)) {
    return FromOpened(file, opened);
  }
  KeyFileSource source;
  source.state = SourceState::kNoKeyFile;
  source.checked = FullPath(folder);
  source.missing = WhatStandsInstead(source.checked);
  return source;
}

}  // namespace airdrift::tools
