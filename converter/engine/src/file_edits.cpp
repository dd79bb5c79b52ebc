// The whole-file line edits of the steps, the quick "may the file hold it" test and the file counts by mask.
#include "vexa/engine/file_edits.h"

#include <algorithm>

#include "vexa/engine/string_ops.h"
#include "vexa/rtl/documents.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

using rtl::StringList;
using rtl::Trim;
using rtl::UpperAscii;

namespace {

// Applies `edit` to the lines of an existing file; writes them back when it
// reports a match. Returns whether it matched (false for a missing file).
template <typename Edit>
bool EditLines(const std::string& path, Edit edit) {
  auto lines = rtl::ReadLines(path);
  if (!lines) return false;
  StringList out;
  out.reserve(lines->size());
  bool matched = edit(*lines, out);
  if (matched) rtl::WriteLines(path, out);
  return matched;
}

std::string WithoutBlanks(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != ' ') r += c;
  return r;
}

}  // namespace

bool MayContain(const std::string& path, std::string_view text) {
  auto view = rtl::ViewDocument(path);
  if (!view || !view->lines || text.empty()) return true;
  static const char kFolded = 0;
  auto folded = std::static_pointer_cast<const std::string>(rtl::DocumentAttachment(path, view->version, &kFolded));
  if (!folded) {
    std::size_t size = 0;
    for (const auto& line : *view->lines) size += line.size() + 1;
    std::string all;
    all.reserve(size);
    for (const auto& line : *view->lines) {
      rtl::AppendFolded(all, line);
      all += '\n';
    }
    folded = std::make_shared<const std::string>(std::move(all));
    rtl::AttachToDocument(path, view->version, &kFolded, folded);
  }
  // A needle that spans lines is no line's text: the lines decide then.
  if (text.find_first_of("\r\n") != std::string_view::npos) return true;
  return folded->find(rtl::FoldCase(text)) != std::string::npos;
}

void File_ReplaceLine(const std::string& path, std::string_view oldLine, std::string_view newLine) {
  std::string oldNoBlanks = WithoutBlanks(oldLine);
  EditLines(path, [&](const StringList& in, StringList& out) {
    bool matched = false;
    for (const auto& line : in) {
      if (rtl::EqualsIgnoreCase(line, oldLine) || rtl::EqualsIgnoreCase(WithoutBlanks(line), oldNoBlanks)) {
        out.emplace_back(newLine);
        matched = true;
      } else {
        out.push_back(line);
      }
    }
    return matched;
  });
}

void File_CutValue(const std::string& path, std::string_view prefix, std::size_t count) {
  if (!MayContain(path, prefix)) return;
  EditLines(path, [&](const StringList& in, StringList& out) {
    bool matched = false;
    for (std::string line : in) {
      if (rtl::StartsWithIgnoreCase(Trim(line), prefix)) {
        matched = true;
        std::size_t eq = line.find('=');
        // From two positions after the "=": past it and the blank that follows.
        if (eq != std::string::npos && eq + 2 <= line.size()) line.erase(eq + 2, count);
      }
      out.push_back(std::move(line));
    }
    return matched;
  });
}

void DeleteLinesByPrefix(const std::string& path, std::string_view prefix) {
  std::string want = UpperAscii(Trim(prefix));
  if (!MayContain(path, want)) return;
  EditLines(path, [&](const StringList& in, StringList& out) {
    bool dropped = false;
    for (const auto& line : in) {
      if (rtl::StartsWith(UpperAscii(Trim(line)), want)) {
        dropped = true;
        continue;
      }
      out.push_back(line);
    }
    return dropped;
  });
}

bool KeepImageBlock(const StringList& in, StringList& out) {
  static const char* const kPictureStarts[] = {"PICTURE.DATA = {", "GLYPH.DATA = {", "BITMAP = {", "PNGIMAGE.DATA = {"};
  std::size_t next = 0;
  std::string pending;
  bool hasPending = false;
  int heads = 0;
  for (;;) {
    // The head line: a waiting object line, else the next line. Once the
    // lines have ended, a waiting object line is dropped.
    if (next >= in.size()) break;
    if (hasPending) {
      out.push_back(pending);
      hasPending = false;
    } else {
      out.push_back(in[next++]);
    }
    ++heads;
    bool backToHead = false;
    while (next < in.size()) {
      const std::string& line = in[next++];
      std::string upper = UpperAscii(Trim(line));
      if (line.find("object ") != std::string::npos) {
        pending = line;
        hasPending = true;
        backToHead = true;
        break;
      }
      if (upper == "END") {
        out.push_back(line);
        backToHead = true;
        break;
      }
      bool picture = false;
      for (const char* start : kPictureStarts)
        if (rtl::StartsWith(upper, start)) picture = true;
      if (picture) {
        out.push_back(line);
        bool closed = line.find('}') != std::string::npos;
        while (!closed && next < in.size()) {
          out.push_back(in[next]);
          closed = in[next++].find('}') != std::string::npos;
        }
        if (closed) out.push_back("end");
        return heads > 0;
      }
    }
    if (!backToHead) break;  // the lines ended inside an object
  }
  return heads > 0;
}

void File_KeepImageBlock(const std::string& path) { EditLines(path, KeepImageBlock); }

namespace {
void ReplaceTextWithMarker(const std::string& path, std::string_view oldText, std::string_view newText,
                           std::string_view marker) {
  bool drop = Trim(newText).substr(0, marker.size()) == marker;
  if (!MayContain(path, oldText)) return;
  EditLines(path, [&](const StringList& in, StringList& out) {
    // Most calls match nothing: find out before copying any line.
    if (std::none_of(in.begin(), in.end(),
                     [&](const std::string& line) { return rtl::FindUpper(line, oldText) != std::string::npos; }))
      return false;
    bool matched = false;
    for (const auto& line : in) {
      if (!oldText.empty() && rtl::FindUpper(line, oldText) != std::string::npos) {
        matched = true;
        if (drop) continue;
        out.push_back(StrTran_CASE_INSENS(line, oldText, newText));
      } else {
        out.push_back(line);
      }
    }
    return matched;
  });
}
}  // namespace

void File_ReplaceText(const std::string& path, std::string_view oldText, std::string_view newText) {
  ReplaceTextWithMarker(path, oldText, newText, ": VEXA_DELETE_ROW");
}

void File_ReplaceText_H(const std::string& path, std::string_view oldText, std::string_view newText) {
  ReplaceTextWithMarker(path, oldText, newText, "VEXA_DELETE_ROW");
}

void File_ReplaceBetween(const std::string& path, std::string_view a, std::string_view b, std::string_view t) {
  std::string ua = UpperAscii(a), ub = UpperAscii(b);
  if (!MayContain(path, ua) || !MayContain(path, ub)) return;
  EditLines(path, [&](const StringList& in, StringList& out) {
    bool matched = false;
    for (const auto& line : in) {
      std::string upper = UpperAscii(line);
      std::size_t pa = ua.empty() ? std::string::npos : upper.find(ua);
      if (pa != std::string::npos && !ub.empty() && upper.find(ub) != std::string::npos) {
        matched = true;
        out.push_back(line.substr(0, pa + a.size()) + std::string(t) + std::string(b));
      } else {
        out.push_back(line);
      }
    }
    return matched;
  });
}

bool File_Contains(const std::string& path, std::string_view text) {
  if (text.empty() || !MayContain(path, text)) return false;
  auto lines = rtl::ReadLines(path);
  if (!lines) return false;
  for (const auto& line : *lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

bool File_ContainsText(const std::string& path, std::string_view text) {
  if (text.empty() || !MayContain(path, text)) return false;
  auto lines = rtl::ReadLines(path);
  if (!lines) return false;
  for (const auto& line : *lines)
    if (rtl::FindUpper(line, text) != std::string::npos) return true;
  return false;
}

bool File_InsertAfterLine(const std::string& path, std::string_view lineX, std::string_view lineY) {
  std::string want = UpperAscii(Trim(lineX));
  if (!want.empty() && !MayContain(path, want)) return false;
  return EditLines(path, [&](const StringList& in, StringList& out) {
    bool matched = false;
    for (const auto& line : in) {
      out.push_back(line);
      if (UpperAscii(Trim(line)) == want) {
        out.emplace_back(lineY);
        matched = true;
      }
    }
    return matched;
  });
}

namespace {
int CountMatching(const std::string& pathMask, rtl::ListOptions options) {
  std::string mask = rtl::NormalizePath(pathMask);
  std::string folder = rtl::ExtractFilePath(mask);
  std::string pattern = rtl::ExtractFileName(mask);
  if (pattern.empty() || (!folder.empty() && !rtl::DirectoryExists(folder))) return 0;
  return static_cast<int>(rtl::ListFiles(folder, pattern, options).size());
}
}  // namespace

int Count_Files(const std::string& pathMask) {
  return CountMatching(pathMask, {.regularFilesOnly = false, .includeHidden = true});
}

int Count_Files_Archive(const std::string& pathMask) {
  return CountMatching(pathMask, {.regularFilesOnly = true, .includeHidden = false});
}

}  // namespace vexa::engine
