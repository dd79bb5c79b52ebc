// The shared scanner of form text: object lines, own lines, value extents, names and the form snapshot.
#include "vexa/engine/form_text.h"

#include <algorithm>

#include "vexa/rtl/documents.h"
#include "vexa/rtl/text.h"

namespace vexa::engine {

using rtl::StringList;
using rtl::Trim;

namespace {

constexpr std::string_view kKeywords[] = {"object ", "inherited ", "inline "};

// Position (0-based) of the first occurrence of `needle`, as `find` says.
std::size_t Find(std::string_view line, std::string_view needle, FindCase find) {
  if (needle.empty()) return std::string_view::npos;
  return find == FindCase::Exact ? line.find(needle) : rtl::FindUpper(line, needle);
}

// "end" closing a collection item, maybe followed by ">" closing the collection.
bool IsItemEnd(std::string_view t) {
  if (t.size() < 3 || !rtl::EqualsIgnoreCase(t.substr(0, 3), "end")) return false;
  std::string rest = Trim(t.substr(3));
  return rest.empty() || rest[0] == '>';
}

bool IsItemStart(std::string_view t) {
  if (t.size() < 4 || !rtl::EqualsIgnoreCase(t.substr(0, 4), "item")) return false;
  return t.size() == 4 || t[4] == ' ' || t[4] == '[' || t[4] == '\t';
}

char OpenerOf(char closer) {
  switch (closer) {
    case ')':
      return '(';
    case ']':
      return '[';
    case '>':
      return '<';
    case '}':
      return '{';
    default:
      return 0;
  }
}

// Follows one line of value text: brackets opened and closed outside quoted
// text, and whether the value goes on with the next line (a final "+").
void ScanValueText(std::string_view text, std::vector<char>& stack, bool& more) {
  bool quoted = false;
  char lastOutside = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    if (quoted) {
      if (c == '\'') quoted = false;  // a doubled quote opens again at once
      continue;
    }
    if (!stack.empty() && stack.back() == '{') {  // binary data: hex digits only, skipped in one jump
      std::size_t close = text.find('}', k);
      if (close == std::string_view::npos) {
        lastOutside = text.back();
        break;
      }
      stack.pop_back();
      lastOutside = '}';
      k = close;
      continue;
    }
    if (c == ' ' || c == '\t') continue;
    lastOutside = c;
    switch (c) {
      case '\'':
        quoted = true;
        break;
      case '(':
      case '[':
      case '<':
      case '{':
        stack.push_back(c);
        break;
      case ')':
      case ']':
      case '>':
        if (!stack.empty() && stack.back() == OpenerOf(c)) stack.pop_back();
        break;
      default:
        break;
    }
  }
  // A string never spans lines: an open quote ends with its line.
  more = !quoted && lastOutside == '+';
}

// A property line's value as a view: after the first "=", trimmed.
std::string_view PropertyValueView(std::string_view line) {
  std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : rtl::TrimView(line.substr(eq + 1));
}

}  // namespace

bool IsObjectLineText(std::string_view line) {
  std::string_view t = rtl::TrimView(line);
  if (t.find('=') != std::string::npos) return false;
  for (auto k : kKeywords)
    if (rtl::StartsWithIgnoreCase(t, k)) return true;
  return false;
}

bool IsInheritedLineText(std::string_view line) {
  return IsObjectLineText(line) && rtl::StartsWithIgnoreCase(Trim(line), "inherited ");
}

std::string ObjectNameOf(std::string_view objectLine) {
  if (!IsObjectLineText(objectLine)) return {};
  std::string t = Trim(objectLine);
  std::size_t blank = t.find(' ');
  std::string rest = Trim(std::string_view(t).substr(blank + 1));
  std::size_t colon = rest.find(':');
  if (colon == std::string::npos) return {};
  return Trim(std::string_view(rest).substr(0, colon));
}

std::string_view WithoutOrderIndex(std::string_view line) {
  std::size_t end = line.find_last_not_of(" \t");
  if (end == std::string_view::npos || line[end] != ']') return line;
  std::size_t open = line.rfind('[', end);
  if (open == std::string_view::npos || open + 1 == end || open == 0) return line;
  for (std::size_t k = open + 1; k < end; ++k)
    if (line[k] < '0' || line[k] > '9') return line;
  if (line[open - 1] != ' ' && line[open - 1] != '\t') return line;
  return line.substr(0, open);
}

bool ClassSuffixMatch(std::string_view line, std::string_view classText, FindCase find) {
  if (classText.empty()) return false;
  line = WithoutOrderIndex(line);
  std::size_t p = Find(line, classText, find);
  if (p == std::string_view::npos) return false;
  return rtl::EqualsIgnoreCase(rtl::TrimView(line.substr(p)), classText);
}

bool ColonClassMatch(std::string_view line, std::string_view className, FindCase find) {
  if (className.empty()) return false;
  line = WithoutOrderIndex(line);
  // The first ": " followed by the class, found as `find` says.
  for (std::size_t from = 0;;) {
    std::size_t colon = line.find(": ", from);
    if (colon == std::string_view::npos) return false;
    std::string_view after = line.substr(colon + 2);
    const bool found = after.size() >= className.size() &&
                       (find == FindCase::Exact ? after.substr(0, className.size()) == className
                                                : rtl::FindUpper(after.substr(0, className.size()), className) == 0);
    if (found) return rtl::EqualsIgnoreCase(rtl::TrimView(after), className);
    from = colon + 1;
  }
}

std::string PropertyNameOf(std::string_view line) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return Trim(line.substr(0, eq));
}

std::string PropertyValueOf(std::string_view line) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return {};
  return Trim(line.substr(eq + 1));
}

bool PropertyNameEndsWith(std::string_view line, std::string_view name) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos || eq == 0 || line[eq - 1] != ' ' || name.empty()) return false;
  return rtl::EndsWith(rtl::TrimRight(line.substr(0, eq)), name);
}

std::string WithPropertyValue(std::string_view line, std::string_view value) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::string(line);
  return std::string(line.substr(0, eq + 1)) + " " + std::string(value);
}

bool IsIdentifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text)
    if (!IsIdentifierChar(c)) return false;
  return true;
}

FormScan::FormScan(const StringList& lines) {
  const std::size_t n = lines.size();
  info_.resize(n);

  std::vector<char> stack;  // open brackets of the current value; 'i' for an item
  bool more = false;        // the current value goes on with the next line
  struct Open {
    std::size_t line;
    std::size_t depth;  // brackets open when its value began
  };
  std::vector<Open> open;  // properties whose value has not ended yet

  auto closeFinished = [&](std::size_t i) {
    while (!open.empty() && !more && stack.size() <= open.back().depth) {
      info_[open.back().line].valueLast = i;
      open.pop_back();
    }
  };
  // A value broken off by an object or end line: it ended on the line before.
  auto breakOff = [&](std::size_t i) {
    for (const auto& o : open) {
      info_[o.line].valueLast = i - 1;
      info_[o.line].closed = false;
    }
    open.clear();
    stack.clear();
    more = false;
  };
  auto startProperty = [&](std::size_t i, std::string_view t, bool inItem) {
    info_[i].kind = FormLineKind::Property;
    info_[i].inItem = inItem;
    open.push_back({i, stack.size()});
    std::string_view value = PropertyValueView(t);
    if (value.empty())
      more = true;  // "Name =": the value starts on the next line
    else
      ScanValueText(value, stack, more);
  };

  for (std::size_t i = 0; i < n; ++i) {
    std::string_view t = rtl::TrimView(lines[i]);
    if (more || !stack.empty()) {
      bool itemLevel = !more && stack.back() == 'i';
      if (IsObjectLineText(t) || (!itemLevel && rtl::EqualsIgnoreCase(t, "end"))) {
        breakOff(i);
      } else {
        info_[i].kind = FormLineKind::Value;
        if (more) {
          ScanValueText(t, stack, more);
        } else if (itemLevel) {
          if (IsItemEnd(t)) {
            stack.pop_back();
            ScanValueText(t.substr(3), stack, more);
          } else if (t.find('=') != std::string_view::npos) {
            startProperty(i, t, true);
          }
        } else if (stack.back() == '<' && IsItemStart(t)) {
          stack.push_back('i');
        } else {
          ScanValueText(t, stack, more);
        }
        closeFinished(i);
        continue;
      }
    }
    if (IsObjectLineText(t)) {
      info_[i].kind = FormLineKind::Object;
    } else if (rtl::EqualsIgnoreCase(t, "end")) {
      info_[i].kind = FormLineKind::End;
    } else if (t.find('=') != std::string_view::npos) {
      startProperty(i, t, false);
      closeFinished(i);
    }
  }
  for (const auto& o : open) {
    info_[o.line].valueLast = n - 1;
    info_[o.line].closed = false;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (info_[i].kind != FormLineKind::Property) info_[i].valueLast = i;

  nextStop_.assign(n + 1, n);
  for (std::size_t i = n; i-- > 0;) nextStop_[i] = (IsObject(i) || IsEnd(i)) ? i : nextStop_[i + 1];

  objectEnd_.assign(n, n);
  std::vector<std::size_t> objects;
  for (std::size_t i = 0; i < n; ++i) {
    if (IsObject(i)) {
      objects.push_back(i);
    } else if (IsEnd(i) && !objects.empty()) {
      objectEnd_[objects.back()] = i;
      objects.pop_back();
    }
  }

  root_ = n;
  for (std::size_t i = 0; i < n; ++i)
    if (!Trim(lines[i]).empty()) {
      root_ = i;
      break;
    }
}

FormSnapshot::FormSnapshot(std::shared_ptr<const StringList> text) : lines(std::move(text)), scan(*lines) {
  for (std::size_t i = 0; i < scan.size(); ++i) {
    if (!scan.IsObject(i)) continue;
    std::string line = rtl::FoldCase(rtl::TrimView(WithoutOrderIndex((*lines)[i])));
    std::size_t start = line.size();
    while (start > 0 && IsIdentifierChar(line[start - 1])) --start;
    std::string word = line.substr(start);
    if (std::find(lastWords.begin(), lastWords.end(), word) == lastWords.end()) lastWords.push_back(std::move(word));
    objectLines.push_back(std::move(line));
  }
}

bool FormSnapshot::MayHaveClass(std::string_view classText) const {
  const std::string folded = rtl::FoldCase(rtl::TrimView(classText));
  return MayHaveFoldedClass(folded, IsBareWord(folded));
}

bool FormSnapshot::IsBareWord(std::string_view folded) {
  return std::all_of(folded.begin(), folded.end(), IsIdentifierChar);
}

bool FormSnapshot::MayHaveFoldedClass(std::string_view folded, bool word) const {
  if (folded.empty()) return false;
  // A bare class name can only end a line's last word.
  for (const auto& line : word ? lastWords : objectLines)
    if (rtl::EndsWith(line, folded)) return true;
  return false;
}

std::shared_ptr<const FormSnapshot> FormSnapshotOf(const std::string& path) {
  if (auto view = rtl::ViewDocument(path)) {
    if (!view->lines) return nullptr;
    static const char kSnapshot = 0;
    if (auto cached = rtl::DocumentAttachment(path, view->version, &kSnapshot))
      return std::static_pointer_cast<const FormSnapshot>(cached);
    auto snapshot = std::make_shared<const FormSnapshot>(view->lines);
    rtl::AttachToDocument(path, view->version, &kSnapshot, snapshot);
    return snapshot;
  }
  auto lines = rtl::ReadLines(path);
  if (!lines) return nullptr;
  return std::make_shared<const FormSnapshot>(std::make_shared<const StringList>(std::move(*lines)));
}

std::shared_ptr<const FormSnapshot> RequireFormSnapshot(const std::string& path) {
  auto snapshot = FormSnapshotOf(path);
  if (!snapshot) throw rtl::FileError("Cannot open file " + path + ": no such file");
  return snapshot;
}

StringList LoadFormLines(const std::string& path) {
  auto lines = rtl::ReadLines(path);
  if (!lines) throw rtl::FileError("Cannot open file " + path + ": no such file");
  return std::move(*lines);
}

StringList BlockLines(std::string_view block) {
  StringList lines = rtl::SplitLines(block);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::vector<std::string> ObjectNamesOf(const StringList& lines, const FormScan& scan) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < scan.size(); ++i)
    if (scan.IsObject(i)) {
      std::string name = ObjectNameOf(lines[i]);
      if (!name.empty()) names.push_back(std::move(name));
    }
  return names;
}

}  // namespace vexa::engine
