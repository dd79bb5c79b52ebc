// Routine bodies of a Delphi unit's implementation commented out between marker lines.
#include "vexa/engine/routine_comments.h"

#include <array>

#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

namespace {

using rtl::StartsWith;

// Each class is tested on the key of a line (see LineKeys).
bool IsHeaderLine(const std::string& key) {
  return StartsWith(key, "PROCEDURE ") || StartsWith(key, "FUNCTION ") || StartsWith(key, "CONSTRUCTOR ");
}

// Routines whose bodies are left as they are. Their headers still end the
// comment of the routine before them, which would otherwise run on through
// them and leave their declarations without a body.
bool IsUncommentedHeaderLine(const std::string& key) {
  static constexpr std::array<std::string_view, 7> kPrefixes = {
      "DESTRUCTOR ",       "CLASS PROCEDURE ", "CLASS FUNCTION ", "CLASS CONSTRUCTOR ",
      "CLASS DESTRUCTOR ", "CLASS OPERATOR ",  "OPERATOR "};
  for (std::string_view p : kPrefixes)
    if (StartsWith(key, p)) return true;
  return false;
}

// A declaration section between routines (a type block with records or
// classes, the local declarations of an outer routine after a nested one):
// its end lines belong to no body.
bool IsSectionLine(const std::string& key) {
  return key == "TYPE" || key == "VAR" || key == "CONST" || key == "RESOURCESTRING" || key == "THREADVAR";
}

// The unit's code ends here: what follows is no routine.
bool IsUnitTailLine(const std::string& key) {
  return key == "INITIALIZATION" || key == "FINALIZATION" || StartsWith(key, "END.");
}

std::string Key(std::string_view line) { return rtl::UpperAscii(rtl::TrimView(line)); }
bool IsEndLine(const std::string& line) { return Key(line) == "END;"; }

// The key each line is classed by: the line trimmed and upper-cased (a-z)
// when it starts in code, read as Pascal; empty when it starts inside a
// comment or string begun on an earlier line (old code commented out, an
// example in the unit's heading), so that such a line opens, closes and ends
// nothing, and no marker is written into that comment.
std::vector<std::string> LineKeys(const std::vector<std::string>& lines) {
  const pascal::JoinedLines joined(lines);
  pascal::Scanner scanner(joined.text());
  pascal::Span span;
  bool more = scanner.Next(span);
  std::vector<std::string> keys(lines.size());
  std::size_t start = 0;  // of line i in the joined text
  for (std::size_t i = 0; i < lines.size(); start += lines[i].size() + 2, ++i) {
    const std::string_view trimmed = rtl::TrimView(lines[i]);
    if (trimmed.empty()) continue;
    const std::size_t first = start + static_cast<std::size_t>(trimmed.data() - lines[i].data());
    while (more && span.end <= first) more = scanner.Next(span);
    if (more && (span.region == pascal::Region::Code || span.begin == first)) keys[i] = Key(trimmed);
  }
  return keys;
}

class Commenter {
 public:
  explicit Commenter(std::vector<std::string>& out) : out_(out) {}

  // Takes the next line with its key (see LineKeys).
  void Take(const std::string& line, const std::string& key) {
    if (IsHeaderLine(key)) {
      Close(kRemarkEnd);
      headerSeen_ = true;
      out_.push_back(line);
    } else if (IsUncommentedHeaderLine(key)) {
      Close(kRemarkEnd);
      headerSeen_ = false;
      out_.push_back(line);
    } else if (key == "BEGIN" && headerSeen_) {
      Close(kRemarkEnd);
      Open(line);
    } else if (key == "BEGIN" && pendingEnd_ != 0 && FollowsEndLine()) {
      // The outer routine's body opens after its nested routines.
      Close(kRemarkEndLastSub);
      Open(line);
    } else if (IsSectionLine(key) && pendingEnd_ != 0) {
      Close(kRemarkEnd);
      out_.push_back(line);
    } else {
      out_.push_back(line);
      if (key == "END;") {
        ++count_;
        // Only an end line inside an open comment can take its closing: one
        // outside (a class or record declared between routines) must not.
        if (open_) pendingEnd_ = out_.size();
      }
    }
  }

  // Ends the scan: a comment still open is closed.
  void Finish() {
    if (Close(kRemarkEnd)) ++count_;
  }

  int count() const { return count_; }

 private:
  void Open(const std::string& beginLine) {
    out_.push_back(beginLine);
    headerSeen_ = false;
    ++count_;
    openAt_ = out_.size();
    out_.emplace_back(kRemarkBegin);
    open_ = true;
  }

  // Closes the open comment right before the last end line it holds. When it
  // holds no end line, or a "*)" that would end it early, the opening is taken
  // back and the body stays as it was: a closing marker must never stand
  // without its opening. Returns whether a closing marker was written.
  bool Close(std::string_view marker) {
    if (!open_) return false;
    open_ = false;
    const std::size_t end = pendingEnd_;
    pendingEnd_ = 0;
    bool safe = end != 0;
    for (std::size_t i = openAt_ + 1; safe && i + 1 < end; ++i)
      if (out_[i].find("*)") != std::string::npos) safe = false;
    if (safe) {
      out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(end - 1), std::string(marker));
      return true;
    }
    out_.erase(out_.begin() + static_cast<std::ptrdiff_t>(openAt_));
    --count_;
    return false;
  }

  // A line that lies in a comment cannot stand right before a begin line of
  // the code (the comment closes between them), so the lines are compared as
  // they are.
  bool FollowsEndLine() const {
    const std::size_t n = out_.size();
    if (n >= 1 && IsEndLine(out_[n - 1])) return true;
    return n >= 2 && rtl::Trim(out_[n - 1]).empty() && IsEndLine(out_[n - 2]);
  }

  std::vector<std::string>& out_;
  bool headerSeen_ = false;
  bool open_ = false;
  std::size_t openAt_ = 0;      // index of the open comment's opening marker
  std::size_t pendingEnd_ = 0;  // 1-based position of the open comment's last end line; 0 for none
  int count_ = 0;
};

}  // namespace

std::optional<CommentedUnit> CommentRoutines(const std::vector<std::string>& unitLines) {
  CommentedUnit result;
  std::size_t i = 0;
  bool found = false;
  const std::vector<std::string> keys = LineKeys(unitLines);
  for (; i < unitLines.size() && !found; ++i) {
    result.lines.push_back(unitLines[i]);
    found = keys[i] == "IMPLEMENTATION";
  }
  if (!found) return std::nullopt;

  Commenter commenter(result.lines);
  for (; i < unitLines.size(); ++i) {
    if (IsUnitTailLine(keys[i])) break;
    commenter.Take(unitLines[i], keys[i]);
  }
  commenter.Finish();
  result.lines.insert(result.lines.end(), unitLines.begin() + static_cast<std::ptrdiff_t>(i), unitLines.end());
  result.count = commenter.count();
  return result;
}

void Src_CommentRoutines(EngineServices& services, const std::string& unitPath) {
  auto lines = rtl::ReadLines(unitPath);
  if (!lines) return;
  auto commented = CommentRoutines(*lines);
  if (!commented || commented->count <= 0) return;
  try {
    services.log.Logga("", unitPath,
                       "Add Comments on procedure or function, n. : " + std::to_string(commented->count / 2), 0);
  } catch (...) {
    // A failing log line must not keep the unit from being written.
  }
  rtl::WriteLines(unitPath, commented->lines);
}

}  // namespace vexa::engine
