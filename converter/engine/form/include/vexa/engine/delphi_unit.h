// A Delphi unit read as Pascal tokens: the classes its code declares, the
// fields of their component sections, and edits made at the places of those
// tokens, so that a field is retyped, dropped or given a line beside it in
// code only, whatever the layout of the unit's lines.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/engine/pascal_text.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {

class DelphiUnitText {
 public:
  explicit DelphiUnitText(const rtl::StringList& lines);
  // The tokens keep a view of the text held here.
  DelphiUnitText(const DelphiUnitText&) = delete;
  DelphiUnitText& operator=(const DelphiUnitText&) = delete;

  const pascal::Tokens& tokens() const { return tokens_; }
  const std::vector<pascal::ClassHeader>& classes() const { return classes_; }

  // The declaration of class `name` (ignoring case, a-z); nullptr when the
  // code declares none.
  const pascal::ClassHeader* FindClass(std::string_view name) const;
  // The first class whose parent is one of `parents` (ignoring case, a-z,
  // whatever unit qualifies it); nullptr when none.
  const pascal::ClassHeader* FirstClassDerivedFrom(std::initializer_list<std::string_view> parents) const;
  // The fields of the section the IDE manages: from the class's header up to
  // its first visibility keyword, nested section ("type", "const", "var",
  // "class var"), type declared there or its end. Methods and properties
  // there are passed over.
  std::vector<pascal::FieldDeclaration> ComponentFields(const pascal::ClassHeader& header) const;
  // The type is `className` (ignoring case, a-z), whatever unit qualifies it.
  bool IsType(const pascal::TypeName& type, std::string_view className) const;
  // The blanks that open the line holding token `i`.
  std::string IndentOf(std::size_t i) const;

  // Edits on the text as read, made together by Lines(); an edit that
  // overlaps one made before is left out.
  void ReplaceType(const pascal::TypeName& type, std::string_view newType);
  // `lines` on lines of their own right after token `i`: after the line that
  // holds it when only blanks and closed comments follow it there; else the
  // line is broken right after the token and its rest follows them.
  void InsertLinesAfter(std::size_t i, const rtl::StringList& lines);
  // Takes the declaration out of the code: its lines go when they hold
  // nothing else, else its own text goes.
  void Remove(const pascal::FieldDeclaration& field);
  // Makes the declaration a comment: "// " before each of its lines when
  // they hold nothing else, else its own text in braces.
  void CommentOut(const pascal::FieldDeclaration& field);
  // Takes name number `k` of a declaration of several names out of its list.
  void RemoveName(const pascal::FieldDeclaration& field, std::size_t k);

  bool changed() const { return !edits_.empty(); }
  // The unit's lines with the edits made.
  rtl::StringList Lines() const;

 private:
  struct Edit {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
  };
  struct LineSpan {
    std::size_t begin = 0;  // the first line's start
    std::size_t end = 0;    // the last line's end, before its line break
    bool alone = false;     // the lines hold nothing but the declaration, blanks and closed comments
  };
  LineSpan LinesOf(const pascal::FieldDeclaration& field) const;
  std::size_t LineStart(std::size_t pos) const;
  void Add(std::size_t begin, std::size_t end, std::string text);

  pascal::JoinedLines joined_;
  pascal::Tokens tokens_;
  std::vector<pascal::ClassHeader> classes_;
  std::vector<Edit> edits_;
};

}  // namespace vexa::engine
