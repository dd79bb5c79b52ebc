// The rule data file of the rule-data service: parsing with its checks, and the replies made from it.
#include "vexa/service/rule_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "vexa/rtl/utf8.h"

namespace vexa::service {

namespace {

std::string Trim(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool IsIdentStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

bool IsIdentifier(std::string_view s) {
  if (s.empty() || !IsIdentStart(s.front())) return false;
  for (char c : s)
    if (!IsIdentChar(c)) return false;
  return true;
}

bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && Lower(s.substr(s.size() - suffix.size())) == Lower(suffix);
}

std::vector<std::string> SplitBlanks(std::string_view s) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32) ++i;
    std::size_t start = i;
    while (i < s.size() && static_cast<unsigned char>(s[i]) > 32) ++i;
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

bool IsUtf8WithoutC1Controls(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    std::uint32_t cp = 0;
    const std::size_t n = rtl::DecodeUtf8(s, i, cp);
    if (n == 0 || !rtl::IsValidUtf8Value(cp, n)) return false;
    // C1 control characters are as unwelcome as C0 ones.
    if (cp >= 0x80 && cp <= 0x9F) return false;
    i += n;
  }
  return true;
}

// Three digits 0/1: XE2, XE3, XE4 and later.
std::optional<TargetFlags> ParseFlags(std::string_view s) {
  if (s.size() != 3) return std::nullopt;
  for (char c : s)
    if (c != '0' && c != '1') return std::nullopt;
  return TargetFlags{s[0] == '1', s[1] == '1', s[2] == '1'};
}

std::string StripComment(std::string_view line) {
  const std::size_t hash = line.find('#');
  return Trim(hash == std::string_view::npos ? line : line.substr(0, hash));
}

enum class Section { None, Update, Twitter, Sets, Clear, Position, Unknown };

class Parser {
 public:
  RuleData Run(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    int lineNo = 0;
    while (pos <= text.size()) {
      std::size_t nl = text.find('\n', pos);
      std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNo;
      Line(lineNo, line);
      if (nl == std::string_view::npos) break;
      pos = nl + 1;
    }
    if (data_.clear.empty()) Problem(0, "[Conversion-Clear] has no rows");
    if (data_.positions.empty()) Problem(0, "[Conversion-Position] has no rows");
    if (data_.clear.size() > kMaxRows)
      Problem(0, "[Conversion-Clear] has " + std::to_string(data_.clear.size()) + " rows, more than " +
                     std::to_string(kMaxRows));
    if (data_.positions.size() > kMaxRows)
      Problem(0, "[Conversion-Position] has " + std::to_string(data_.positions.size()) + " rows, more than " +
                     std::to_string(kMaxRows));
    if (!problems_.empty()) throw RuleDataError(problems_);
    return std::move(data_);
  }

 private:
  void Problem(int line, const std::string& what) {
    problems_.push_back(line > 0 ? "line " + std::to_string(line) + ": " + what : what);
  }

  void Line(int n, std::string_view raw) {
    const std::string trimmed = Trim(raw);
    if (trimmed.empty() || trimmed.front() == '#') return;
    if (trimmed.front() == '[') {
      Header(n, trimmed);
      return;
    }
    switch (section_) {
      case Section::None:
        Problem(n, "text before the first section");
        break;
      case Section::Unknown:
        break;  // reported at its header
      case Section::Update:
      case Section::Twitter:
        KeyValue(n, trimmed);
        break;
      case Section::Sets:
        SetLine(n, StripComment(trimmed));
        break;
      case Section::Clear:
        ClearLine(n, StripComment(trimmed));
        break;
      case Section::Position:
        PositionLine(n, StripComment(trimmed));
        break;
    }
  }

  void Header(int n, const std::string& line) {
    if (line.back() != ']') {
      Problem(n, "section header without \"]\"");
      section_ = Section::Unknown;
      return;
    }
    const std::string name = Lower(Trim(std::string_view(line).substr(1, line.size() - 2)));
    static const std::map<std::string, Section> kSections = {{"update", Section::Update},
                                                             {"twitter", Section::Twitter},
                                                             {"sets", Section::Sets},
                                                             {"conversion-clear", Section::Clear},
                                                             {"conversion-position", Section::Position}};
    auto it = kSections.find(name);
    if (it == kSections.end()) {
      Problem(n, "unknown section " + line);
      section_ = Section::Unknown;
      return;
    }
    if (!seenSections_.insert(name).second) Problem(n, "section " + line + " comes twice");
    section_ = it->second;
  }

  void KeyValue(int n, const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
      Problem(n, "expected Key = Value");
      return;
    }
    const std::string key = Lower(Trim(std::string_view(line).substr(0, eq)));
    const std::string value = Trim(std::string_view(line).substr(eq + 1));
    std::string* target = nullptr;
    if (section_ == Section::Update) {
      if (key == "value") target = &data_.status;
      if (key == "link") target = &data_.link;
      if (key == "msg") target = &data_.message;
    } else {
      if (key == "rowtitle") target = &data_.newsTitle;
      if (key == "row1") target = &data_.news1;
      if (key == "row2") target = &data_.news2;
    }
    if (!target) {
      Problem(n, "unknown key \"" + Trim(std::string_view(line).substr(0, eq)) + "\"");
      return;
    }
    if (!seenKeys_.insert(std::to_string(static_cast<int>(section_)) + key).second)
      Problem(n, "key \"" + key + "\" comes twice");
    if (!IsValidReplyText(value)) {
      Problem(n, "text must be UTF-8 of at most " + std::to_string(kMaxTextLength) +
                     " bytes without control characters, \"<\" or \">\"");
      return;
    }
    if (target == &data_.status && value.empty()) {
      Problem(n, "Value must not be empty");
      return;
    }
    *target = value;
  }

  // Expands items ("Prop", "@set") into property entries, in order.
  bool Expand(int n, const std::vector<std::string>& items, std::vector<std::string>& out) {
    bool ok = true;
    for (const std::string& item : items) {
      if (item.front() == '@') {
        auto it = sets_.find(Lower(item));
        if (it == sets_.end()) {
          Problem(n, "set " + item + " is not defined above");
          ok = false;
          continue;
        }
        out.insert(out.end(), it->second.begin(), it->second.end());
      } else if (!IsValidPropertyEntry(item)) {
        Problem(n,
                "\"" + item + "\" is not a property name of at most " + std::to_string(kMaxNameLength) + " characters");
        ok = false;
      } else {
        out.push_back(item);
      }
    }
    return ok;
  }

  void SetLine(int n, const std::string& line) {
    const std::size_t colon = line.find(':');
    const std::string name = Trim(std::string_view(line).substr(0, colon));
    if (colon == std::string::npos || name.size() < 2 || name.front() != '@' ||
        !std::all_of(name.begin() + 1, name.end(), IsIdentChar)) {
      Problem(n, "expected @name: properties");
      return;
    }
    // A set may run over several lines: each adds to it.
    std::vector<std::string> added;
    Expand(n, SplitBlanks(std::string_view(line).substr(colon + 1)), added);
    if (added.empty()) Problem(n, "no properties for set " + name);
    std::vector<std::string>& entries = sets_[Lower(name)];
    entries.insert(entries.end(), added.begin(), added.end());
  }

  // "TClass" or "TClass 101".
  bool ClassHead(int n, std::string_view head, std::string& cls, TargetFlags& flags) {
    const std::vector<std::string> parts = SplitBlanks(head);
    if (parts.empty() || parts.size() > 2) {
      Problem(n, "expected a class name and optional flags");
      return false;
    }
    cls = parts[0];
    if (!IsValidClassName(cls)) {
      Problem(n, "\"" + cls + "\" is not a class name of at most " + std::to_string(kMaxNameLength) + " characters");
      return false;
    }
    if (parts.size() == 2) {
      auto f = ParseFlags(parts[1]);
      if (!f) {
        Problem(n, "flags must be three digits 0 or 1 (XE2, XE3, XE4 and later): \"" + parts[1] + "\"");
        return false;
      }
      if (!f->xe2 && !f->xe3 && !f->xe4) {
        Problem(n, "flags 000 make a row that never applies");
        return false;
      }
      flags = *f;
    }
    return true;
  }

  void ClearLine(int n, const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      Problem(n, "expected TClass [flags]: properties");
      return;
    }
    std::string cls;
    TargetFlags flags;
    if (!ClassHead(n, std::string_view(line).substr(0, colon), cls, flags)) return;
    std::vector<std::string> entries;
    Expand(n, SplitBlanks(std::string_view(line).substr(colon + 1)), entries);
    if (entries.empty()) Problem(n, "no properties for " + cls);
    for (const std::string& p : entries) {
      if (!clearKeys_.insert(Lower(cls) + "\n" + Lower(p)).second) {
        Problem(n, cls + " " + p + " is listed twice");
        continue;
      }
      data_.clear.push_back({cls, p, flags, n});
    }
  }

  void PositionLine(int n, const std::string& line) {
    std::string cls;
    TargetFlags flags;
    if (!ClassHead(n, line, cls, flags)) return;
    if (IsNonVisualClass(cls)) {
      Problem(n, cls + " is not a visual control: its Left/Top must stay");
      return;
    }
    if (!positionKeys_.insert(Lower(cls)).second) {
      Problem(n, cls + " is listed twice");
      return;
    }
    data_.positions.push_back({cls, flags, n});
  }

  RuleData data_;
  Section section_ = Section::None;
  std::set<std::string> seenSections_;
  std::set<std::string> seenKeys_;
  std::map<std::string, std::vector<std::string>> sets_;
  std::set<std::string> clearKeys_;
  std::set<std::string> positionKeys_;
  std::vector<std::string> problems_;
};

std::string JoinProblems(const std::vector<std::string>& problems) {
  std::string out = "invalid rule data";
  for (const std::string& p : problems) out += "\n  " + p;
  return out;
}

const char* Bit(bool b) { return b ? "1" : "0"; }

void CheckReplyText(const std::string& text, const char* what) {
  if (!IsValidReplyText(text)) throw std::invalid_argument(std::string("unfit reply text for ") + what);
}

}  // namespace

RuleDataError::RuleDataError(std::vector<std::string> problems)
    : std::runtime_error(JoinProblems(problems)), problems_(std::move(problems)) {}

RuleData ParseRuleData(std::string_view text) { return Parser().Run(text); }

RuleData LoadRuleDataFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RuleDataError({"cannot read the rule data file " + path});
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw RuleDataError({"cannot read the rule data file " + path});
  try {
    return ParseRuleData(text);
  } catch (const RuleDataError& e) {
    std::vector<std::string> problems;
    for (const std::string& p : e.problems()) problems.push_back(path + ": " + p);
    throw RuleDataError(std::move(problems));
  }
}

bool IsValidClassName(std::string_view name) { return name.size() <= kMaxNameLength && IsIdentifier(name); }

bool IsValidPropertyEntry(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  const bool prefix = name.back() == '*';
  std::string_view body = prefix ? name.substr(0, name.size() - 1) : name;
  if (body.empty()) return false;  // a lone "*" would clear every property
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = body.find('.', start);
    std::string_view part = body.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    const bool last = dot == std::string_view::npos;
    // Only a prefix may end right after a dot ("Font.*").
    if (!(part.empty() && last && prefix && start > 0) && !IsIdentifier(part)) return false;
    if (last) return true;
    start = dot + 1;
  }
}

bool IsValidReplyText(std::string_view text) {
  if (text.size() > kMaxTextLength) return false;
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F || c == '<' || c == '>') return false;
  return IsUtf8WithoutC1Controls(text);
}

bool IsNonVisualClass(std::string_view className) {
  static const std::set<std::string> kNames = {"tactionmanager",
                                               "tapplicationevents",
                                               "tballoonhint",
                                               "tbindingslist",
                                               "tbindscopedb",
                                               "tbindsourcedb",
                                               "tclientdataset",
                                               "tcustomizedlg",
                                               "tdatamodule",
                                               "tfdmemtable",
                                               "tjumplist",
                                               "tmenuitem",
                                               "tpngimagecollection",
                                               "tstylebook",
                                               "ttaskbar",
                                               "ttrayicon",
                                               "txpmanifest",
                                               "tcxstyle",
                                               "tbsskindata",
                                               "tbscompressedstoredskin",
                                               "tdataset",
                                               "tsession",
                                               "tdatabase"};
  static const std::array<std::string_view, 19> kSuffixes = {
      "Dialog", "Menu",       "ImageList",   "ActionList", "DataSource", "Timer",      "Query",
      "Table",  "Connection", "StoredProc",  "Styler",     "Repository", "Controller", "Manifest",
      "Events", "Provider",   "Transaction", "Field",      "Dlg"};
  if (kNames.count(Lower(className))) return true;
  for (std::string_view s : kSuffixes)
    if (EndsWithIgnoreCase(className, s)) return true;
  return false;
}

std::string RenderReplyIni(const RuleData& data, const ReplyOverrides& overrides) {
  const std::string status = overrides.status.value_or(data.status);
  const std::string message = overrides.message.value_or(data.message);
  const std::string link = overrides.link.value_or(data.link);
  CheckReplyText(status, "Value");
  CheckReplyText(message, "Msg");
  CheckReplyText(link, "Link");

  std::ostringstream out;
  const char* eol = "\r\n";
  out << "[Update]" << eol << "Value=" << status << eol << "Link=" << link << eol << "Msg=" << message << eol;
  out << "[Twitter]" << eol << "RowTitle=" << data.newsTitle << eol << "Row1=" << data.news1 << eol
      << "Row2=" << data.news2 << eol;
  out << "[Conversion-Clear]" << eol;
  int i = 0;
  for (const ClearRule& r : data.clear) {
    ++i;
    out << "Class_" << i << "=" << r.className << eol << "Property_" << i << "=" << r.propertyName << eol
        << "IdeXE2Out_" << i << "=" << Bit(r.flags.xe2) << eol << "IdeXE3Out_" << i << "=" << Bit(r.flags.xe3) << eol
        << "IdeXE4Out_" << i << "=" << Bit(r.flags.xe4) << eol;
  }
  out << "[Conversion-Position]" << eol;
  i = 0;
  for (const PositionRule& r : data.positions) {
    ++i;
    out << "Class_" << i << "=" << r.className << eol << "IdeXE2Out_" << i << "=" << Bit(r.flags.xe2) << eol
        << "IdeXE3Out_" << i << "=" << Bit(r.flags.xe3) << eol << "IdeXE4Out_" << i << "=" << Bit(r.flags.xe4) << eol;
  }
  return out.str();
}

std::string RenderReply(const RuleData& data, const ReplyOverrides& overrides) {
  return "<HTML><BODY>\r\n" + RenderReplyIni(data, overrides) + "</BODY></HTML>\r\n";
}

std::string RenderLocatorReply(std::string_view serviceAddress) {
  return "<HTML><BODY>" + std::string(serviceAddress) + "</BODY></HTML>\r\n";
}

}  // namespace vexa::service
