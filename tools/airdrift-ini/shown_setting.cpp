#include "tools/airdrift-ini/shown_setting.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/airdrift-ini/unicode/characters.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools {

namespace {

namespace uc = unicode;
using Characters = std::vector<uc::Character>;

// Edits a name may be away from a key's and still be taken for it: enough for a slip or two
// ("bYawLeft", "bHandBreak"), too few for another word.
constexpr std::size_t kNearEdits = 2;
// A word longer than this is prose, not a name.
constexpr std::size_t kLongestLead = 64;
// Past this a number means no key whatever follows; its digits are still read to their end.
constexpr std::int64_t kNumberCap = 1'000'000'000'000;

// The character's one ASCII form, lower case, or 0: a character that folds to one ASCII character
// ("Ｆ", "ö", a no-break space) reads as it.
char AsciiForm(char32_t code) {
  if (code < 0x80) {
    const auto c = static_cast<char>(code);
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::u32string folded = uc::Folded(code);
  if (folded.size() != 1 || folded[0] > 0x7F) return 0;
  const char c = static_cast<char>(folded[0]);
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A character no one sees on screen: an invisible one, or a control byte that is no blank. A zero
// byte is not one: it is what text saved as UTF-16 holds between letters, no stray character.
bool IsUnseen(char32_t code) {
  return uc::IsInvisible(code) || (code != 0 && (code < 0x20 || code == 0x7F) && code != U'\t' &&
                                   !(code >= 0x0A && code <= 0x0D));
}

bool IsGap(char32_t code) {
  if (code < 0x80) return code == ' ' || (code >= 0x09 && code <= 0x0D);
  return uc::IsSpace(code) || uc::IsInvisible(code);
}

bool IsLetter(char32_t code) {
  if (code < 0x80) return (code | 0x20) >= 'a' && (code | 0x20) <= 'z';
  return uc::IsLetter(code);
}

// What a character of a name reads as: its folded ASCII, or kForeign for a letter of another
// script (one edit from any letter), or kOther.
constexpr char kForeign = 1;
constexpr char kOther = 2;
char NameForm(char32_t code) {
  if (code < 0x80) return AsciiForm(code);
  const std::u32string folded = uc::Folded(code);
  if (folded.size() == 1 && folded[0] <= 0x7F) return AsciiForm(code);
  return IsLetter(code) ? kForeign : kOther;
}

// Edits between two short texts (insert, delete, replace, swap two neighbours); past kNearEdits
// the count is only known to be more.
std::size_t Distance(std::string_view a, std::string_view b) {
  const std::size_t longer = std::max(a.size(), b.size());
  if (longer - std::min(a.size(), b.size()) > kNearEdits || b.size() > kLongestLead) {
    return kNearEdits + 1;
  }
  // Three rows of the table of edits are all the swap needs.
  std::array<std::array<std::size_t, kLongestLead + 1>, 3> rows{};
  for (std::size_t j = 0; j <= b.size(); ++j) rows[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    auto& row = rows[i % 3];
    const auto& up = rows[(i + 2) % 3];
    const auto& upUp = rows[(i + 1) % 3];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({up[j] + 1, row[j - 1] + 1, up[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], upUp[j - 2] + 1);
      }
    }
  }
  return rows[a.size() % 3][b.size()];
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The key names in small letters, as a lead is compared with them.
const std::array<std::string, plugin::kKeyCount> kLowerNames = [] {
  std::array<std::string, plugin::kKeyCount> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = Lower(plugin::kKeys[i].name);
  return names;
}();

// The printed key names in small letters, by code; empty for a code that takes none.
const std::array<std::string, kKeyCodes.size()> kLowerKeyCodeNames = [] {
  std::array<std::string, kKeyCodes.size()> names;
  for (std::size_t code = 0; code < names.size(); ++code) {
    const KeyCodeRow& row = kKeyCodes[code];
    if (!row.byLayout && row.reach != KeyReach::kNoKey) names[code] = Lower(row.name);
  }
  return names;
}();

// Whether the characters from `from` to `to` read as `name` on screen, and the first that is not
// the name's own byte.
bool ReadsAs(const Characters& chars, std::size_t from, std::size_t to, std::string_view name,
             OddCharacter& odd) {
  std::size_t n = 0;
  odd = {};
  for (std::size_t i = from; i < to; ++i) {
    const char32_t code = chars[i].code;
    const bool same = n < name.size() && code == static_cast<unsigned char>(name[n]);
    if (!same && odd.column == 0) odd = {i + 1, code};
    if (IsGap(code) || IsUnseen(code)) continue;
    if (n >= name.size()) return false;
    const char form = NameForm(code);
    const char wanted = AsciiForm(static_cast<unsigned char>(name[n]));
    if (form != wanted && form != kForeign) return false;
    ++n;
  }
  return n == name.size();
}

struct Lead {
  plugin::Key key{};
  NameMatch match = NameMatch::kNear;
  OddCharacter odd;
  std::size_t end = 0;  // the character after it
};

// The key whose name the words from `from` read as, trying the first word, then the first two, and
// so on: the fewest words that come nearest.
std::optional<Lead> FindLead(const Characters& chars, std::size_t from, std::size_t stop) {
  std::optional<Lead> best;
  std::size_t bestEdits = kNearEdits + 1;
  std::string folded;
  for (std::size_t i = from; i < stop && folded.size() <= kLongestLead;) {
    // The next word, and the gap after it.
    std::size_t end = i;
    while (end < stop && !uc::IsSpace(chars[end].code)) ++end;
    for (std::size_t k = i; k < end; ++k) {
      if (!IsUnseen(chars[k].code)) folded += NameForm(chars[k].code);
    }
    // A qualifier before a dot ("Keys.bForward") is no part of the name.
    const std::size_t dot = folded.rfind('.');
    std::string_view candidate = folded;
    std::size_t candidateFrom = from;
    if (dot != std::string::npos) {
      candidate = std::string_view(folded).substr(dot + 1);
      for (std::size_t k = from, seen = 0; k < end; ++k) {
        if (IsUnseen(chars[k].code) || uc::IsSpace(chars[k].code)) continue;
        if (seen++ == dot) {
          candidateFrom = k + 1;
          break;
        }
      }
    }
    // The words as written, to be told byte for byte from a name.
    std::string raw;
    for (std::size_t k = candidateFrom; k < end; ++k) raw += uc::Utf8(chars[k].code);
    for (std::size_t place = 0; place < plugin::kKeyCount; ++place) {
      const auto key = static_cast<plugin::Key>(place);
      const std::string_view name = plugin::Entry(key).name;
      const std::size_t edits = Distance(candidate, kLowerNames[place]);
      if (edits >= bestEdits) continue;
      Lead lead{key, NameMatch::kNear, {}, end};
      if (raw == name) {
        lead.match = NameMatch::kExact;
      } else if (ReadsAs(chars, candidateFrom, end, name, lead.odd)) {
        lead.match = NameMatch::kReadsAlike;
      }
      // A slip is taken in one word only: words joined into a name must read as it, else any
      // word before a name would be one slip more.
      const std::size_t shortest = std::min(candidate.size(), name.size());
      if (lead.match == NameMatch::kNear && (i != from || shortest <= 2 * edits)) continue;
      best = lead;
      bestEdits = lead.match == NameMatch::kNear ? edits : 0;
    }
    if (bestEdits == 0) break;
    i = end;
    while (i < stop && uc::IsSpace(chars[i].code)) ++i;
  }
  return best;
}

// A quotation mark of any script: ", ', and the curly ones.
bool IsQuote(char32_t code) {
  return code == U'"' || code == U'\'' || (code >= 0x2018 && code <= 0x201F) || code == 0xAB ||
         code == 0xBB;
}

bool IsDigitForm(char c) { return c >= '0' && c <= '9'; }

// A letter that is read as a digit beside digits: O for 0, l and I for 1.
char DigitLookAlike(char32_t code) {
  switch (code) {
    case U'O':
    case U'o':
      return '0';
    case U'l':
    case U'I':
      return '1';
    default:
      return 0;
  }
}

// A key's printed name at `at` ("W", "F9", "Num 9", "Space"), as its code.
std::optional<std::int64_t> KeyNameAt(const Characters& chars, std::size_t at, std::size_t& end) {
  std::optional<std::int64_t> found;
  std::size_t longest = 0;
  for (std::size_t code = 0; code < kKeyCodes.size(); ++code) {
    const std::string& name = kLowerKeyCodeNames[code];
    if (name.empty()) continue;
    if (name.size() <= longest || at + name.size() > chars.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < name.size() && same; ++k) {
      same = AsciiForm(chars[at + k].code) == name[k];
    }
    const std::size_t after = at + name.size();
    if (!same || (after < chars.size() &&
                  (IsLetter(chars[after].code) || IsDigitForm(AsciiForm(chars[after].code))))) {
      continue;
    }
    found = static_cast<std::int64_t>(code);
    longest = name.size();
    end = after;
  }
  return found;
}

struct Number {
  std::optional<std::int64_t> value;
  bool goesOn = false;
  std::size_t end = 0;
  std::size_t oddAt = 0;  // 1 + the first character in or right after it that is no ASCII digit
};

// The number a player reads at `at`: digits (any that read as digits), a sign before them, O or l
// among them, a hexadecimal 0x, thousands grouped by commas, a decimal point with only zeros after.
std::optional<Number> NumberAt(const Characters& chars, std::size_t at) {
  const auto form = [&](std::size_t i) -> char {
    return i < chars.size() ? AsciiForm(chars[i].code) : '\0';
  };
  const auto isHex = [&](std::size_t i) {
    const char c = form(i);
    return IsDigitForm(c) || (c >= 'a' && c <= 'f');
  };
  std::size_t i = at;
  const bool negative = form(i) == '-';
  if (form(i) == '-' || form(i) == '+') ++i;
  if (!IsDigitForm(form(i))) return std::nullopt;
  std::int64_t value = 0;
  const auto add = [&value](int digit, int base) {
    value = std::min(value * base + digit, kNumberCap);
  };
  if (form(i) == '0' && (form(i + 1) == 'x') && isHex(i + 2)) {
    for (i += 2; isHex(i); ++i) {
      const char c = form(i);
      add(IsDigitForm(c) ? c - '0' : c - 'a' + 10, 16);
    }
    return Number{negative ? -value : value, false, i};
  }
  Number number;
  // A character no one sees (an invisible one, a mark, a control byte) between digits is read past:
  // the player sees one number.
  const auto unseen = [&](std::size_t k) {
    if (k >= chars.size()) return false;
    const char32_t code = chars[k].code;
    return (IsUnseen(code) || uc::IsMark(code)) && IsDigitForm(form(k + 1));
  };
  for (;;) {
    const char c = form(i);
    const char alike = i < chars.size() ? DigitLookAlike(chars[i].code) : '\0';
    if (IsDigitForm(c)) {
      add(c - '0', 10);
    } else if (alike != 0 && (IsDigitForm(form(i + 1)) ||
                              !IsLetter(i + 1 < chars.size() ? chars[i + 1].code : U' '))) {
      add(alike - '0', 10);
    } else if (!unseen(i)) {
      break;
    }
    ++i;
  }
  // What goes on after the digits: a point or comma with only zeros after it is the same number;
  // other digits after a point, a comma, a quote, an underscore or a blank mean another; so does a
  // letter of another script glued to them (a Cyrillic З for a 3).
  while (std::string_view(".,'_").find(form(i)) != std::string_view::npos && form(i) != '\0' &&
         IsDigitForm(form(i + 1))) {
    std::size_t digits = 0;
    bool zeros = true;
    while (IsDigitForm(form(i + 1 + digits))) zeros = zeros && form(i + 1 + digits++) == '0';
    // "87.0" and "87,0" are 87; "1,000" is a thousand to some and one to others.
    const bool same = zeros && (form(i) == '.' || (form(i) == ',' && digits < 3));
    if (!same) number.goesOn = true;
    i += 1 + digits;
  }
  if (i < chars.size() && chars[i].code > 0x7F && IsLetter(chars[i].code)) number.goesOn = true;
  for (std::size_t k = at; k <= i && k < chars.size(); ++k) {
    const char32_t code = chars[k].code;
    if (!(code >= U'0' && code <= U'9') && code != U'-' && code != U'+') {
      number.oddAt = k + 1;
      break;
    }
  }
  std::size_t after = i;
  while (after < chars.size() && IsGap(chars[after].code)) ++after;
  if (after > i && IsDigitForm(form(after))) number.goesOn = true;
  // Past any key's code, the number says only that.
  if (value >= kNumberCap) number.goesOn = true;
  number.end = i;
  if (!number.goesOn) number.value = negative ? -value : value;
  return number;
}

// A key's printed name ("W", "Num 9") at a place, with the number after it if one stands there.
struct NamedKey {
  std::int64_t code;
  std::optional<Number> number;
  std::size_t end;  // the character after the name, or after the number
};

std::optional<NamedKey> NamedKeyAt(const Characters& chars, std::size_t at) {
  std::size_t nameEnd = at;
  const std::optional<std::int64_t> code = KeyNameAt(chars, at, nameEnd);
  if (!code) return std::nullopt;
  std::size_t after = nameEnd;
  while (after < chars.size() && IsGap(chars[after].code)) ++after;
  std::optional<Number> number = NumberAt(chars, after);
  const std::size_t end = number ? number->end : nameEnd;
  return NamedKey{*code, std::move(number), end};
}

// The setting's code from a printed name: its own, when a number after it agrees and is one.
void TakeNamedKey(const NamedKey& named, ShownSetting& setting, std::size_t& end) {
  const bool agrees = !named.number || (named.number->value == named.code && !named.number->goesOn);
  if (agrees) {
    setting.code = named.code;
  } else {
    setting.numberGoesOn = true;
  }
  end = named.end;
}

// Whether a word may begin at `at`: a letter after something that is no letter, digit or mark.
bool WordStartsAt(const Characters& chars, std::size_t at) {
  if (at >= chars.size() || !IsLetter(chars[at].code)) return false;
  if (at == 0) return true;
  const char32_t before = chars[at - 1].code;
  return !IsLetter(before) && !uc::IsMark(before) && !IsDigitForm(AsciiForm(before));
}

// Where the words of a name that begins at `from` may end: at a colon, an equals sign, a number
// after a blank, or any other punctuation.
std::size_t NameStop(const Characters& chars, std::size_t from) {
  std::size_t stop = from;
  for (; stop < chars.size(); ++stop) {
    const char c = AsciiForm(chars[stop].code);
    if (IsDigitForm(c) && stop > from && IsGap(chars[stop - 1].code)) break;
    if (!IsLetter(chars[stop].code) && !uc::IsMark(chars[stop].code) && !IsGap(chars[stop].code) &&
        !IsUnseen(chars[stop].code) && !IsDigitForm(c) && c != '.' && c != '_' && c != '-') {
      break;
    }
  }
  return stop;
}

// The first number that begins in [from, to).
std::optional<Number> FirstNumber(const Characters& chars, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const char c = AsciiForm(chars[i].code);
    const bool starts = IsDigitForm(c) && (i == 0 || !IsDigitForm(AsciiForm(chars[i - 1].code)));
    if (!starts) continue;
    const bool signed_ = i > 0 && (AsciiForm(chars[i - 1].code) == '-');
    if (std::optional<Number> number = NumberAt(chars, signed_ ? i - 1 : i)) return number;
  }
  return std::nullopt;
}

// A line that starts as a comment starts in the usual key files: it reads as a comment, whatever
// follows.
bool ReadsAsComment(const Characters& chars, std::size_t first) {
  const auto at = [&](std::size_t i) { return i < chars.size() ? AsciiForm(chars[i].code) : '\0'; };
  return at(first) == ';' || at(first) == '#' || (at(first) == '/' && at(first + 1) == '/');
}

// The next setting from character `from` on: the first name that reads as a key's (a slip is
// allowed in the line's first word only, `leading`), and the number it is given. `before`: where a
// number standing before the name may begin (the line's first setting only: "87 bForward").
std::optional<ShownSetting> NextSetting(const Characters& chars, std::size_t from,
                                        std::size_t before, bool leading, std::size_t& end) {
  std::optional<Lead> lead;
  std::size_t at = from;
  for (; at < chars.size() && !lead; ++at) {
    if (!WordStartsAt(chars, at)) continue;
    lead = FindLead(chars, at, NameStop(chars, at));
    if (lead && lead->match == NameMatch::kNear && !(leading && at == from)) lead.reset();
    if (lead) break;
  }
  if (!lead) return std::nullopt;
  ShownSetting setting;
  setting.key = lead->key;
  setting.match = lead->match;
  setting.odd = lead->odd;
  setting.at = chars[at].at;
  std::size_t i = lead->end;
  const auto noteOdd = [&](std::size_t k) {
    if (setting.valueOdd.column == 0 && chars[k].code > 0x7F) {
      setting.valueOdd = {k + 1, chars[k].code};
    }
  };
  while (i < chars.size() && IsGap(chars[i].code)) noteOdd(i++);
  const auto isSeparator = [&](std::size_t k) {
    const char c = AsciiForm(chars[k].code);
    return c == ':' || c == '=';
  };
  const bool separated = i < chars.size() && isSeparator(i);
  end = i;
  if (separated) {
    // Past the separators, blanks, quotes ("87", ‘87’) and any other sign outside ASCII that is no
    // letter or digit ("…87"), each named if it is no ASCII.
    const auto signOutsideAscii = [&](std::size_t k) {
      const char32_t code = chars[k].code;
      return code > 0x7F && !IsLetter(code) && !IsDigitForm(AsciiForm(code));
    };
    while (i < chars.size() && (isSeparator(i) || IsGap(chars[i].code) || IsQuote(chars[i].code) ||
                                signOutsideAscii(i))) {
      if (IsQuote(chars[i].code) && setting.valueOdd.column == 0) {
        setting.valueOdd = {i + 1, chars[i].code};
      }
      noteOdd(i++);
    }
    setting.hasValue = i < chars.size();
    end = i;
    if (const std::optional<Number> number = NumberAt(chars, i)) {
      for (std::size_t k = i; k < number->end; ++k) noteOdd(k);
      if (setting.valueOdd.column == 0 && number->oddAt != 0 && number->oddAt <= chars.size() &&
          chars[number->oddAt - 1].code > 0x7F) {
        setting.valueOdd = {number->oddAt, chars[number->oddAt - 1].code};
      }
      setting.code = number->value;
      setting.numberGoesOn = number->goesOn;
      end = number->end;
      return setting;
    }
    // A key's printed name ("bForward: W"), alone or as a table's column before its code.
    if (const std::optional<NamedKey> named = NamedKeyAt(chars, i))
      TakeNamedKey(*named, setting, end);
    return setting;
  }
  // No colon: the number the line gives the name, after it or (for the first) before it. A name
  // alone on its line is a setting with nothing after it; with words and no number, prose.
  setting.hasValue = i < chars.size();
  // Names in a row before one number ("bForward bBackward: 87") all take it: the last name's.
  std::size_t last = chars.size();
  for (std::size_t k = i, names = 0; WordStartsAt(chars, k) && names < plugin::kKeyCount; ++names) {
    const std::optional<Lead> other = FindLead(chars, k, NameStop(chars, k));
    if (!other || other->match == NameMatch::kNear) break;
    last = k;
    for (k = other->end; k < chars.size() && IsGap(chars[k].code);) ++k;
  }
  if (last != chars.size()) {
    std::size_t lastEnd = last;
    const std::optional<ShownSetting> shared = NextSetting(chars, last, last, false, lastEnd);
    if (shared && shared->code) {
      setting.code = shared->code;
      setting.numberGoesOn = shared->numberGoesOn;
      end = lead->end;
      return setting;
    }
  }
  // A table of controls copied in ("bForward   W   87"): without a colon, a printed name counts
  // only as a column before its code.
  if (const std::optional<NamedKey> named = NamedKeyAt(chars, i); named && named->number) {
    TakeNamedKey(*named, setting, end);
    return setting;
  }
  std::optional<Number> number = FirstNumber(chars, lead->end, chars.size());
  if (!number && leading) number = FirstNumber(chars, before, at);
  if (!number) return setting.hasValue ? std::nullopt : std::optional<ShownSetting>(setting);
  setting.hasValue = true;
  setting.code = number->value;
  setting.numberGoesOn = number->goesOn;
  end = std::max(lead->end, number->end);
  return setting;
}

}  // namespace

bool ReadsAsComment(std::string_view line) {
  const Characters chars = uc::Decode(line);
  std::size_t first = 0;
  while (first < chars.size() && IsGap(chars[first].code)) ++first;
  return ReadsAsComment(chars, first);
}

std::vector<ShownSetting> ShownSettings(std::string_view line) {
  const Characters chars = uc::Decode(line);
  std::vector<ShownSetting> settings;
  std::size_t first = 0;
  while (first < chars.size() && IsGap(chars[first].code)) ++first;
  if (ReadsAsComment(chars, first)) return settings;
  std::size_t end = first;
  for (std::size_t from = first; settings.size() < plugin::kKeyCount; from = end) {
    const bool leading = settings.empty();
    std::optional<ShownSetting> setting = NextSetting(chars, from, first, leading, end);
    // After the first, only a setting with a number counts: prose may name keys after a number.
    if (!setting || (!leading && !setting->code)) break;
    settings.push_back(*setting);
    if (end <= from) break;
  }
  return settings;
}

std::string SettingLine(plugin::Key key, std::int64_t code) {
  return std::string(plugin::Entry(key).name) + ": " + std::to_string(code);
}

}  // namespace airdrift::tools
