// Styles: controls drawn by a tree of shapes that is looked up by name,
// copied and laid over the control (its "style"), and the places styles
// come from: the form's style book, then the layer's default styles.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vexa/fmx/control.h"
#include "vexa/streaming/object_text.h"

namespace vexa::fmx {

// A style text: object text whose root object holds the styles, each found
// by its StyleName.
class StyleSource {
 public:
  // Reads the text with the layer's classes; false with `error` saying which
  // line does not load and why. Keeps what it held before on failure.
  bool Load(std::string_view text, std::string& error);
  // A new copy of the root or of one of its children whose StyleName is
  // `name`, ignoring case; nullptr when there is none.
  std::unique_ptr<TControl> Find(std::string_view name) const;

 private:
  std::optional<streaming::ObjectNode> root_;
};

// A new copy of the root object of a style text. Throws streaming::ReadError.
std::unique_ptr<TControl> LoadStyleFromText(std::string_view text);

// The layer's own styles: "buttonstyle" and "speedbuttonstyle".
const StyleSource& DefaultStyles();

// A form's styles, kept as the lines of their style text.
class TStyleBook : public TFmxObject {
 public:
  int Left = 0;  // where the designer shows it
  int Top = 0;
  const std::vector<std::string>& Resource() const { return resource_; }
  // False with `error` when the text does not load; the book is then unchanged.
  bool SetResource(std::vector<std::string> lines, std::string& error);
  const StyleSource& Styles() const { return styles_; }

 private:
  std::vector<std::string> resource_;
  StyleSource styles_;
};

// A control shown through a style. Its style is loaded by ApplyStyleLookup
// (once, until NeedStyleLookup), laid over the whole control, and handed to
// ApplyStyle, which connects the control to the parts it names.
class TStyledControl : public TControl {
 public:
  const std::string& StyleLookup() const { return styleLookup_; }
  // A different name frees the style; the next ApplyStyleLookup loads the new one.
  void SetStyleLookup(std::string name);

  void ApplyStyleLookup();
  void NeedStyleLookup();
  // The part of the applied style with that StyleName (not a copy); nullptr
  // without a style or without such a part.
  TFmxObject* FindStyleResource(std::string_view styleName) const;
  TControl* ResourceLink() const { return resourceLink_.get(); }

  std::vector<TControl*> LayoutChildren() const override;

  // The names looked up for the style, in order: StyleLookup when given, then
  // for the class and each of its bases the class name without its leading
  // T followed by "style" ("buttonstyle").
  std::vector<std::string> StyleNames() const;

 protected:
  // A new copy of the style; nullptr when none is found.
  virtual std::unique_ptr<TControl> GetStyleObject();
  // Connects the control to its style; also called with no style loaded.
  virtual void ApplyStyle() {}
  virtual void FreeStyle();
  // The style of that name in the form's style book, else in the default styles.
  std::unique_ptr<TControl> LookupStyle(std::string_view name) const;

 private:
  std::unique_ptr<TControl> resourceLink_;
  bool styleLoaded_ = false;
  std::string styleLookup_;
};

}  // namespace vexa::fmx
