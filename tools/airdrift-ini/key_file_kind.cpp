#include "tools/airdrift-ini/key_file_kind.h"

#include <string>

#include "common/ascii_case.h"
#include "common/utf8.h"

#include "tools/airdrift-ini/key_file_place.h"

namespace airdrift::tools {

FileKind KindOfFile(const std::filesystem::path& name, std::string_view start) {
  // Every Windows program and DLL starts with the letters MZ, and a zero byte follows soon, which
  // no text has.
  constexpr std::string_view kProgramStart = "MZ";
  constexpr std::string_view kRichTextStart = "{\\rtf";
  static_assert(kRichTextStart.size() <= kKindBytes);
  if (start.empty()) return FileKind::kEmpty;
  const std::string lowerName = common::LowerAscii(common::Utf8(name.filename()));
  if (start.starts_with(kProgramStart) && start.find('\0') != std::string_view::npos) {
    return lowerName.ends_with(".asi") ? FileKind::kPluginDll : FileKind::kProgram;
  }
  if (start.starts_with(kRichTextStart)) return FileKind::kRichText;
  if (lowerName == common::LowerAscii(kGuideFileName)) return FileKind::kGuide;
  return FileKind::kText;
}

}  // namespace airdrift::tools
