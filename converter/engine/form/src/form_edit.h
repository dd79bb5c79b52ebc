// The walk every form editor shares: the input lines with their scan, the
// output lines, and whether anything matched.
#pragma once

#include <string>
#include <utility>

#include "vexa/engine/form_text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine::detail {

struct FormEdit {
  explicit FormEdit(const std::string& path) : path(path), lines(LoadFormLines(path)), scan(lines) {
    out.reserve(lines.size() + 8);
  }
  FormEdit(const std::string& path, rtl::StringList input) : path(path), lines(std::move(input)), scan(lines) {
    out.reserve(lines.size() + 8);
  }

  // Copies the input lines first..last (inclusive).
  void Copy(std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last && i < lines.size(); ++i) out.push_back(lines[i]);
  }
  void Emit(std::string line) { out.push_back(std::move(line)); }
  void EmitBlock(std::string_view block) {
    for (auto& l : BlockLines(block)) out.push_back(std::move(l));
  }
  // Writes the output over the file when something matched.
  void Save() const {
    if (matched) rtl::WriteLines(path, out);
  }

  std::string path;
  rtl::StringList lines;
  FormScan scan;
  rtl::StringList out;
  bool matched = false;
};

// Walks every line. An object line that `match` accepts counts as a match and
// goes to `onObject(line, stop)`, which emits the lines [line, stop): the
// object line and its own lines. The walk goes on at `stop`, so a child
// object line that ended them is examined in turn. Everything else is copied.
template <typename Match, typename OnObject>
void WalkObjects(FormEdit& e, Match match, OnObject onObject) {
  const std::size_t n = e.lines.size();
  for (std::size_t i = 0; i < n;) {
    if (e.scan.IsObject(i) && match(e.lines[i])) {
      e.matched = true;
      std::size_t stop = e.scan.OwnLinesStop(i);
      onObject(i, stop);
      i = stop;
    } else {
      e.out.push_back(e.lines[i]);
      ++i;
    }
  }
}

// The own lines [from, stop): each property goes, with the lines of its value,
// to `onProperty(first, last)`; any other line is copied.
template <typename OnProperty>
void ForOwnProperties(FormEdit& e, std::size_t from, std::size_t stop, OnProperty onProperty) {
  for (std::size_t j = from; j < stop;) {
    if (e.scan.IsProperty(j)) {
      std::size_t last = e.scan.ValueLast(j);
      onProperty(j, last);
      j = last + 1;
    } else {
      e.out.push_back(e.lines[j]);
      ++j;
    }
  }
}

}  // namespace vexa::engine::detail
