// The class line of a form class in its C++ header and its component section.
#include "vexa/engine/unit_classes.h"

#include "vexa/engine/form_text.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

using rtl::Trim;
using rtl::UpperAscii;

namespace {

// A ":" that is not part of "::".
bool HasSingleColon(std::string_view s) {
  for (std::size_t p = s.find(':'); p != std::string_view::npos; p = s.find(':', p + 2)) {
    if (p + 1 >= s.size() || s[p + 1] != ':') return true;
  }
  return false;
}

bool EndsCppComponentSection(std::string_view line) {
  std::string u = UpperAscii(Trim(line));
  return rtl::StartsWith(u, "PRIVATE:") || rtl::StartsWith(u, "PROTECTED:") || rtl::StartsWith(u, "PUBLIC:") ||
         rtl::StartsWith(u, "}");
}

}  // namespace

bool StartsWithWord(std::string_view upper, std::string_view word) {
  return rtl::StartsWith(upper, word) && (upper.size() == word.size() || !IsIdentifierChar(upper[word.size()]));
}

bool IsCppClassHeader(std::string_view line, std::string_view className) {
  std::string u = UpperAscii(Trim(line));
  if (!StartsWithWord(u, "CLASS") || rtl::EndsWith(rtl::TrimRight(u), ";")) return false;
  if (className.empty()) return HasSingleColon(std::string_view(u).substr(5));
  const std::string classUpper = UpperAscii(className);
  for (std::size_t p = u.find(classUpper); p != std::string::npos; p = u.find(classUpper, p + 1)) {
    std::size_t after = p + classUpper.size();
    if ((p > 0 && IsIdentifierChar(u[p - 1])) || (after < u.size() && IsIdentifierChar(u[after]))) continue;
    std::string rest = rtl::TrimLeft(std::string_view(u).substr(after));
    if (rtl::StartsWith(rest, ":") && !rtl::StartsWith(rest, "::")) return true;
  }
  return false;
}

std::vector<std::string> DeclaredFieldNames(std::string_view line, std::string_view className) {
  std::vector<std::string> names;
  const std::string classUpper = UpperAscii(className);
  if (classUpper.empty()) return names;
  if (!StartsWithWord(Trim(UpperAscii(line)), classUpper)) return names;
  const std::string rest = rtl::TrimLeft(Trim(line).substr(classUpper.size()));
  const std::size_t semi = rest.find(';');
  if (!rtl::StartsWith(rest, "*") || semi == std::string::npos) return names;
  // The names with their stars and separators.
  for (const auto& part : rtl::Split(rest.substr(0, semi), ',')) {
    std::string name = Trim(part);
    if (!rtl::StartsWith(name, "*")) return {};
    name = Trim(std::string_view(name).substr(1));
    if (!IsIdentifier(name)) return {};
    names.push_back(std::move(name));
  }
  return names;
}

std::string RootClassOf(const std::string& form) {
  const auto snapshot = FormSnapshotOf(form);
  if (!snapshot) return {};
  const FormScan& scan = snapshot->scan;
  if (scan.Root() >= snapshot->lines->size() || !scan.IsObject(scan.Root())) return {};
  const std::string& line = (*snapshot->lines)[scan.Root()];
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return {};
  std::string cls = Trim(std::string_view(line).substr(colon + 1));
  std::size_t blank = cls.find_first_of(" \t[");
  return blank == std::string::npos ? cls : cls.substr(0, blank);
}

FormClassWalk::FormClassWalk(std::string_view className) : classUpper_(UpperAscii(className)) {}

FormClassWalk::Place FormClassWalk::Next(std::string_view unitLine) {
  // A declaration, a section keyword or a field in a comment or a string is none.
  const std::string line = code_.Next(unitLine);
  switch (state_) {
    case State::Outside:
      if (IsCppClassHeader(line, classUpper_)) state_ = State::ClassHead;
      return Place::Outside;
    case State::ClassHead:  // C++: up to "__published:"
      if (rtl::StartsWith(UpperAscii(Trim(line)), "__PUBLISHED:")) {
        state_ = State::Components;
        return Place::Anchor;
      }
      if (EndsCppComponentSection(line)) state_ = classUpper_.empty() ? State::Outside : State::Done;
      return Place::Outside;
    case State::Components:
      if (EndsCppComponentSection(line)) {
        state_ = classUpper_.empty() ? State::Outside : State::Done;
        return Place::Outside;
      }
      return rtl::TrimView(line).empty() ? Place::Outside : Place::Component;
    case State::Done:
      break;
  }
  return Place::Outside;
}

}  // namespace vexa::engine
