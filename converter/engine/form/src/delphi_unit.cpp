// A Delphi unit's classes and component fields read as tokens, and the edits made at their places.
#include "vexa/engine/delphi_unit.h"

#include <algorithm>

namespace vexa::engine {

using pascal::ClassHeader;
using pascal::FieldDeclaration;

namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::string_view kBreak = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

DelphiUnitText::DelphiUnitText(const rtl::StringList& lines)
    : joined_(lines), tokens_(joined_.text()), classes_(pascal::ClassHeaders(tokens_, pascal::MatchBlocks(tokens_))) {}

const ClassHeader* DelphiUnitText::FindClass(std::string_view name) const {
  for (const ClassHeader& header : classes_)
    if (tokens_.IsWord(header.name, name)) return &header;
  return nullptr;
}

const ClassHeader* DelphiUnitText::FirstClassDerivedFrom(std::initializer_list<std::string_view> parents) const {
  for (const ClassHeader& header : classes_) {
    if (header.parents.empty()) continue;
    for (std::string_view parent : parents)
      if (IsType(header.parents.front(), parent)) return &header;
  }
  return nullptr;
}

std::vector<FieldDeclaration> DelphiUnitText::ComponentFields(const ClassHeader& header) const {
  std::vector<FieldDeclaration> out;
  const std::size_t stop = std::min(header.close, tokens_.size());
  // A type declared there ("TInner = class", in a class left open) ends it too.
  auto endsSection = [&](std::size_t k) {
    for (std::string_view word : {"private", "protected", "public", "published", "strict", "automated", "type",
                                  "const", "var", "threadvar", "class"})
      if (tokens_.IsWord(k, word)) return true;
    return tokens_.IsSymbol(tokens_.NextCode(k), "=");
  };
  std::size_t k = tokens_.NextCode(header.last);
  while (k < stop && !endsSection(k)) {
    if (auto field = pascal::ReadFieldDeclaration(tokens_, k); field && field->semicolon < stop) {
      k = tokens_.NextCode(field->semicolon);
      out.push_back(std::move(*field));
      continue;
    }
    // A method or a property, and each of its directives, runs to its ";".
    int depth = 0;
    for (; k < stop; k = tokens_.NextCode(k)) {
      if (tokens_.IsSymbol(k, "(") || tokens_.IsSymbol(k, "[")) ++depth;
      if (tokens_.IsSymbol(k, ")") || tokens_.IsSymbol(k, "]")) --depth;
      if (depth <= 0 && tokens_.IsSymbol(k, ";")) break;
    }
    k = tokens_.NextCode(k);
  }
  return out;
}

bool DelphiUnitText::IsType(const pascal::TypeName& type, std::string_view className) const {
  return tokens_.IsWord(type.last, className);
}

std::size_t DelphiUnitText::LineStart(std::size_t pos) const {
  const std::size_t lf = joined_.text().rfind('\n', pos == 0 ? 0 : pos - 1);
  return pos == 0 || lf == kNone ? 0 : lf + 1;
}

std::string DelphiUnitText::IndentOf(std::size_t i) const {
  const std::string& text = joined_.text();
  std::size_t end = LineStart(tokens_[i].begin);
  const std::size_t start = end;
  while (end < text.size() && IsBlank(text[end])) ++end;
  return text.substr(start, end - start);
}

void DelphiUnitText::Add(std::size_t begin, std::size_t end, std::string text) {
  // An edit that overlaps one made already is left out, so the text stays
  // whole; edits at one place all stand.
  for (const Edit& made : edits_)
    if (begin < made.end && made.begin < end) return;
  edits_.push_back({begin, end, std::move(text)});
}

void DelphiUnitText::ReplaceType(const pascal::TypeName& type, std::string_view newType) {
  Add(tokens_[type.first].begin, tokens_[type.last].end, std::string(newType));
}

void DelphiUnitText::InsertLinesAfter(std::size_t i, const rtl::StringList& lines) {
  std::string text;
  for (const std::string& line : lines) text += std::string(kBreak) + line;
  const std::size_t lineEnd = pascal::LineEndAfter(tokens_, i);
  if (lineEnd != kNone) {
    Add(lineEnd, lineEnd, std::move(text));
  } else {
    Add(tokens_[i].end, tokens_[i].end, text + std::string(kBreak));
  }
}

DelphiUnitText::LineSpan DelphiUnitText::LinesOf(const FieldDeclaration& field) const {
  const std::string& text = joined_.text();
  const std::size_t first = tokens_[field.names.front()].begin;
  LineSpan span;
  span.begin = LineStart(first);
  span.end = std::min(text.find_first_of(kBreak, tokens_[field.semicolon].end), text.size());
  span.alone = std::all_of(text.begin() + static_cast<std::ptrdiff_t>(span.begin),
                           text.begin() + static_cast<std::ptrdiff_t>(first), IsBlank) &&
               pascal::LineEndAfter(tokens_, field.semicolon) == span.end;
  return span;
}

void DelphiUnitText::Remove(const FieldDeclaration& field) {
  const LineSpan lines = LinesOf(field);
  const std::size_t size = joined_.text().size();
  if (!lines.alone) {
    Add(tokens_[field.names.front()].begin, tokens_[field.semicolon].end, {});
  } else if (lines.end < size) {
    Add(lines.begin, lines.end + kBreak.size(), {});
  } else {
    // The unit's last line goes with the break before it.
    Add(lines.begin >= kBreak.size() ? lines.begin - kBreak.size() : 0, lines.end, {});
  }
}

void DelphiUnitText::CommentOut(const FieldDeclaration& field) {
  const std::string& text = joined_.text();
  const LineSpan lines = LinesOf(field);
  if (lines.alone) {
    for (std::size_t start = lines.begin; start <= lines.end;) {
      std::size_t at = start;
      while (at < lines.end && IsBlank(text[at])) ++at;
      Add(at, at, "// ");
      const std::size_t next = text.find('\n', start);
      if (next == kNone || next >= lines.end) break;
      start = next + 1;
    }
    return;
  }
  const std::size_t begin = tokens_[field.names.front()].begin;
  const std::size_t end = tokens_[field.semicolon].end;
  const std::string own = text.substr(begin, end - begin);
  if (own.find('}') == kNone) {
    Add(begin, end, "{ " + own + " }");
  } else if (own.find("*)") == kNone) {
    Add(begin, end, "(* " + own + " *)");
  } else {
    Add(begin, end, {});
  }
}

void DelphiUnitText::RemoveName(const FieldDeclaration& field, std::size_t k) {
  const auto& names = field.names;
  if (names.size() < 2 || k >= names.size()) return;
  if (k + 1 < names.size()) {
    Add(tokens_[names[k]].begin, tokens_[names[k + 1]].begin, {});
  } else {
    Add(tokens_[names[k - 1]].end, tokens_[names[k]].end, {});
  }
}

rtl::StringList DelphiUnitText::Lines() const {
  std::vector<std::size_t> order(edits_.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  // Edits at one place keep the order in which they were made.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return edits_[a].begin < edits_[b].begin; });
  std::string text = joined_.text();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Edit& edit = edits_[*it];
    text.replace(edit.begin, edit.end - edit.begin, edit.text);
  }
  rtl::StringList lines;
  for (std::size_t start = 0;;) {
    const std::size_t lineEnd = text.find(kBreak, start);
    lines.push_back(text.substr(start, lineEnd == kNone ? kNone : lineEnd - start));
    if (lineEnd == kNone) break;
    start = lineEnd + kBreak.size();
  }
  return lines;
}

}  // namespace vexa::engine
