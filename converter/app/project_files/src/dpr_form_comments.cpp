// The form comments of a .dpr uses clause read as Pascal: the form class text put into each, and the quoted-item split.
#include "dpr_uses_keyword.h"
#include "vexa/app/project_files.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {

namespace {

namespace pascal = engine::pascal;

// Inserts the class text into the form comment of a uses item: the first
// brace comment after the unit's name (a remark on a line before the name is
// no form comment). A compiler directive ("{$IFDEF ...}") is code, not a form
// comment, so it is passed over; a comment that already names its design
// class ("{dmData: TDataModule}") would become "{dmData: TDataModule:
// TBaseForm}", which the IDE cannot read, so it is left alone. False when
// nothing was inserted.
bool InsertIntoFormComment(std::string& item, std::string_view classText) {
  bool named = false;
  pascal::Scanner scanner(item);
  pascal::Span span;
  while (scanner.Next(span)) {
    if (span.region != pascal::Region::Comment) {
      named = named || !rtl::TrimView(std::string_view(item).substr(span.begin, span.end - span.begin)).empty();
      continue;
    }
    if (!named || span.directive || item[span.begin] != '{') continue;
    const std::size_t close = span.end - 1;
    if (!span.closed || item.find(':', span.begin) < close) return false;
    // A class text typed with its own closing brace gives one brace, not two.
    std::string comment = item.substr(span.begin, close - span.begin) + std::string(classText) + "}";
    item.replace(span.begin, close - span.begin + 1, engine::StrTran(comment, "}}", "}"));
    return true;
  }
  return false;
}

// The items of a clause text that starts in code: split at the commas of the
// code before its ";", each trimmed; the last runs to the end of the text.
std::vector<std::string> ClauseItems(const std::string& clause) {
  std::vector<std::string> items;
  const std::size_t end = pascal::FindCodeChar(clause, ";");
  std::size_t from = 0;
  for (std::size_t comma = pascal::FindCodeChar(clause, ","); comma < end;
       comma = pascal::FindCodeChar(clause, ",", from)) {
    items.push_back(rtl::Trim(std::string_view(clause).substr(from, comma - from)));
    from = comma + 1;
  }
  items.push_back(rtl::Trim(std::string_view(clause).substr(from)));
  return items;
}

// An item followed by its comma. An item that ends in a line comment (the
// comma stood at the start of the next line) gets it before that comment,
// where it is code.
std::string WithComma(const std::string& item) {
  pascal::Scanner scanner(item);
  pascal::Span span, last;
  while (scanner.Next(span)) last = span;
  if (last.region != pascal::Region::Comment || item.compare(last.begin, 2, "//") != 0) return item + ",";
  return rtl::TrimRight(std::string_view(item).substr(0, last.begin)) + ", " + item.substr(last.begin);
}

}  // namespace

void Split_Quoted(rtl::StringList& list, std::string_view text, char delimiter) {
  list.clear();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (text[i] == '"') {
      std::size_t j = i + 1;
      while (j < n && !(text[j] == '"' && (j + 1 == n || text[j + 1] == delimiter))) ++j;
      if (j >= n) {  // no closing quote: the rest of the text
        list.emplace_back(text.substr(i + 1));
        return;
      }
      list.emplace_back(text.substr(i + 1, j - i - 1));
      i = j + 1;
      if (i < n && text[i] == delimiter) ++i;
    } else {
      std::size_t j = text.find(delimiter, i);
      if (j == std::string_view::npos) {
        list.emplace_back(text.substr(i));
        return;
      }
      list.emplace_back(text.substr(i, j - i));
      i = j + 1;
    }
  }
}

void Dpr_UpdateFormComments(const std::string& path, std::string_view formClassText) {
  auto lines = rtl::ReadLines(path);
  if (!lines) return;

  // The clause runs from the line after the uses keyword to the line of the
  // first ";" of the code after it; a later keyword line before that ";"
  // starts it again.
  const pascal::JoinedLines joined(*lines);
  const std::vector<UsesKeyword> keywords = UsesKeywordLines(joined, *lines);
  if (keywords.empty()) return;
  const std::size_t semicolon = pascal::FindCodeChar(joined.text(), ";", keywords.front().pos);
  if (semicolon == std::string::npos) return;
  std::size_t keywordLine = keywords.front().line;
  for (const UsesKeyword& k : keywords)
    if (k.pos < semicolon) keywordLine = k.line;
  const std::size_t first = keywordLine + 1;
  const std::size_t last = joined.PlaceOf(semicolon).line;

  // The keyword stands alone on its line, so the clause text starts in code.
  std::string joinedClause;
  for (std::size_t i = first; i <= last; ++i) {
    std::string trimmed = rtl::Trim((*lines)[i]);
    if (!trimmed.empty()) joinedClause += trimmed + "\r\n";
  }
  std::vector<std::string> items = ClauseItems(rtl::Trim(joinedClause));

  bool changed = false;
  for (std::string& item : items)
    if (InsertIntoFormComment(item, formClassText)) changed = true;
  if (!changed) return;

  // One unit a line; the last keeps its own ";". An item that spanned lines
  // (a directive or a comment line before a unit) keeps its line breaks.
  std::string clause;
  for (std::size_t k = 0; k < items.size(); ++k)
    clause += "  " + (k + 1 < items.size() ? WithComma(items[k]) : items[k]) + "\r\n";
  rtl::StringList clauseLines = rtl::SplitLines(clause);
  lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(first),
               lines->begin() + static_cast<std::ptrdiff_t>(last + 1));
  lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(first), clauseLines.begin(), clauseLines.end());
  rtl::WriteLines(path, *lines);
}

}  // namespace vexa::app
