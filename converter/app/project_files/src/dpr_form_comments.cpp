// The form comments of a .dpr uses clause: the form class text put into each, and the quoted-item split.
#include <optional>

#include "vexa/app/project_files.h"
#include "vexa/engine/text_utils.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::app {

namespace {

// Inserts the class text into the first brace comment of a uses item. A
// compiler directive ("{$IFDEF ...}") is code, not a form comment, so it is
// passed over; a comment that already names its design class ("{dmData:
// TDataModule}") would become "{dmData: TDataModule: TBaseForm}", which the
// IDE cannot read, so it is left alone. False when nothing was inserted.
bool InsertIntoFormComment(std::string& item, std::string_view classText) {
  std::size_t open = item.find('{');
  while (open != std::string::npos && item.compare(open, 2, "{$") == 0) {
    std::size_t end = item.find('}', open);
    if (end == std::string::npos) return false;
    open = item.find('{', end);
  }
  if (open == std::string::npos) return false;
  std::size_t close = item.find('}', open);
  if (close == std::string::npos || item.find(':', open) < close) return false;
  // A class text typed with its own closing brace gives one brace, not two.
  std::string comment = item.substr(open, close - open) + std::string(classText) + "}";
  item.replace(open, close - open + 1, engine::StrTran(comment, "}}", "}"));
  return true;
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

  // The clause runs from the line after the last "uses" line met to the
  // first line after it that holds a ";".
  std::optional<std::size_t> first, last;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string trimmed = rtl::Trim((*lines)[i]);
    if (rtl::UpperAscii(trimmed) == "USES") {
      first = i + 1;
    } else if (first && trimmed.find(';') != std::string::npos) {
      last = i;
      break;
    }
  }
  if (!first || !last) return;

  std::string joined;
  for (std::size_t i = *first; i <= *last; ++i) {
    std::string trimmed = rtl::Trim((*lines)[i]);
    if (!trimmed.empty()) joined += trimmed + "\r\n";
  }
  rtl::StringList items;
  Split_Quoted(items, rtl::Trim(joined), ',');

  bool changed = false;
  for (std::string& item : items) {
    item = rtl::Trim(item);
    if (InsertIntoFormComment(item, formClassText)) changed = true;
  }
  if (!changed) return;

  // One unit a line; the last keeps its own ";". An item that spanned lines
  // (a directive or a comment line before a unit) keeps its line breaks.
  std::string clause;
  for (std::size_t k = 0; k < items.size(); ++k) clause += "  " + items[k] + (k + 1 < items.size() ? "," : "") + "\r\n";
  rtl::StringList clauseLines = rtl::SplitLines(clause);
  lines->erase(lines->begin() + static_cast<std::ptrdiff_t>(*first),
               lines->begin() + static_cast<std::ptrdiff_t>(*last + 1));
  lines->insert(lines->begin() + static_cast<std::ptrdiff_t>(*first), clauseLines.begin(), clauseLines.end());
  rtl::WriteLines(path, *lines);
}

}  // namespace vexa::app
