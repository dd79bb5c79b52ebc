// The walk every form editor shares: the input lines with their scan, the
// output lines, and whether anything matched.
#pragma once

#include <string>
#include <utility>

#include "vexa/engine/form_text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine::detail {

struct FormEdit {
  // The form must exist (rtl::FileError otherwise).
  explicit FormEdit(const std::string& path) : FormEdit(path, RequireFormSnapshot(path)) {}
  FormEdit(const std::string& path, std::shared_ptr<const FormSnapshot> form)
      : path(path), snapshot(std::move(form)), lines(*snapshot->lines), scan(snapshot->scan) {}

  // Whether an object of the class can be there at all; editors that look
  // for one class stop at once when it cannot (see FormSnapshot).
  bool MayHaveClass(std::string_view classText) const { return snapshot->MayHaveClass(classText); }

  // Copies the input lines first..last (inclusive).
  void Copy(std::size_t first, std::size_t last) {
    if (last < first) return;
    for (std::size_t i = first; i <= last && i < lines.size(); ++i) out.push_back(lines[i]);
  }
  void Emit(std::string line) { out.push_back(std::move(line)); }
  void EmitBlock(std::string_view block) {
    for (auto& l : BlockLines(block)) out.push_back(std::move(l));
  }
  // Writes the output over the file when something matched.
  void Save() {
    if (matched) rtl::WriteLines(path, std::move(out));
  }

  std::string path;
  std::shared_ptr<const FormSnapshot> snapshot;
  const rtl::StringList& lines;
  const FormScan& scan;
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
  // Nothing is copied before the first match: most walks find none.
  std::size_t first = 0;
  while (first < n && !(e.scan.IsObject(first) && match(e.lines[first]))) first = e.scan.OwnLinesStop(first);
  if (first >= n) return;
  e.out.reserve(n + 8);
  if (first > 0) e.Copy(0, first - 1);
  for (std::size_t i = first; i < n;) {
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
