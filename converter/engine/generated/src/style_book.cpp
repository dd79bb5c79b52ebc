// Font lines and per-object styles of labels, panels and buttons, and the
// StyleBook that holds the styles.
#include "vexa/engine/style_book.h"

#include <optional>

#include "generated_objects.h"
#include "vexa/engine/form_family.h"
#include "vexa/engine/form_text.h"
#include "vexa/engine/new_object_names.h"
#include "vexa/engine/style_defaults.h"
#include "vexa/engine/text_utils.h"
#include "vexa/engine/vcl_colors.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"

namespace vexa::engine {

using detail::Layout;
using detail::Quoted;
using rtl::StringList;
using rtl::Trim;

namespace {

enum class Styled { Label, Panel, Button };

struct StyledClass {
  std::string_view cls;
  Styled kind;
};

// clang-format off
constexpr StyledClass kStyledClasses[] = {
    {"TLabel", Styled::Label},
    {"TPanel", Styled::Panel},
    {"TButton", Styled::Button},
};
// clang-format on

// What the step reads of the run once.
struct Settings {
  Layout layout;
  bool forcedIosStyle;  // tablet output keeping the original iOS look
  bool separatePosition;
  std::string setPrefix;  // of StyledSettings elements: "ss" from XE6 on
  std::string buttonStyle;
  std::string metroStyle;  // empty without Windows 8 style output
};

std::string MemoText(const ui::OptionControls& options, const char* name) {
  return options.Has(name) ? options.Text(name) : std::string();
}

// The values of one label, panel or button.
struct StyledObject {
  Styled kind;
  std::string name;
  std::string styleName;
  std::string fontColor = "clBlack";
  std::string panelColor = "clWhite";
  bool makeStyle = false;
};

// The StyleBook a form inherits: its name and the style lines it holds,
// without the line that closes its root layout and the list.
struct InheritedStyleBook {
  std::string name;
  std::optional<StringList> styles;  // nothing when its list is not as this step writes one
};

// The nearest ancestor's StyleBook (the nearest holds all the styles: a form
// that adds styles repeats its ancestor's); nothing when no ancestor has one.
std::optional<InheritedStyleBook> InheritedStyleBookOf(const std::string& form) {
  const FormFamily* family = FamilyOf(form);
  if (!family) return std::nullopt;
  for (const AncestorForm& ancestor : family->ancestors) {
    const StringList& lines = ancestor.lines;
    const FormScan scan(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!scan.IsObject(i) || !rtl::EqualsIgnoreCase(detail::ClassTokenOf(lines[i]), "TStyleBook")) continue;
      InheritedStyleBook book{ObjectNameOf(lines[i]), std::nullopt};
      if (book.name.empty()) continue;
      for (std::size_t j = i + 1; j < scan.OwnLinesStop(i); ++j) {
        if (!scan.IsProperty(j) || PropertyNameOf(lines[j]) != "Resource.Strings") continue;
        const std::size_t last = scan.ValueLast(j);
        if (PropertyValueOf(lines[j]) == "(" && last > j && Trim(lines[last]) == "'end')")
          book.styles = StringList(lines.begin() + static_cast<std::ptrdiff_t>(j + 1),
                                   lines.begin() + static_cast<std::ptrdiff_t>(last));
      }
      return book;
    }
  }
  return std::nullopt;
}

// The StyleBook the form's styles went into.
struct StyleBookMade {
  std::string name;
  bool inherited = false;  // an ancestor's, which the unit declares already
};

class StyleBookRun {
 public:
  StyleBookRun(Settings settings, const std::string& form, StringList lines)
      : s_(std::move(settings)), form_(form), lines_(std::move(lines)), scan_(lines_) {}

  // Walks the form: the new and rewritten lines go into the output, the
  // styles into the style list; a font height it cannot read goes to the log.
  void Scan(ConversionLog& log);
  // Adds the StyleBook and the form's link to it; nothing when no style was
  // made (or the styles are dropped). An inherited form adds its styles to
  // its ancestor's StyleBook, whose list it repeats with them.
  std::optional<StyleBookMade> AddStyleBook(ConversionLog& log);

  bool changed() const { return changed_; }
  const StringList& output() const { return out_; }

 private:
  void Emit(std::string line) {
    out_.push_back(std::move(line));
    changed_ = true;
  }
  void Property(StyledObject& o, std::size_t j, ConversionLog& log);
  void Style(const StyledObject& o);
  void Position(int x, int y);

  Settings s_;
  std::string form_;
  StringList lines_;
  FormScan scan_;
  StringList out_;
  StringList styles_;  // resource lines
  bool changed_ = false;
};

void StyleBookRun::Scan(ConversionLog& log) {
  const std::size_t n = lines_.size();
  for (std::size_t i = 0; i < n;) {
    const StyledClass* styled = nullptr;
    std::string name = scan_.IsObject(i) ? ObjectNameOf(lines_[i]) : std::string();
    if (!name.empty())  // nameless objects belong to style texts
      for (const StyledClass& c : kStyledClasses)
        if (ClassSuffixMatch(lines_[i], c.cls, FindCase::Exact)) {
          styled = &c;
          break;
        }
    out_.push_back(lines_[i]);
    if (!styled) {
      ++i;
      continue;
    }
    StyledObject o{.kind = styled->kind, .name = name, .styleName = name + "Style1"};
    const std::size_t stop = scan_.OwnLinesStop(i);
    for (std::size_t j = i + 1; j < stop;) {
      if (!scan_.IsProperty(j)) {
        out_.push_back(lines_[j++]);
        continue;
      }
      Property(o, j, log);
      const std::size_t last = scan_.ValueLast(j);
      for (std::size_t k = j + 1; k <= last; ++k) out_.push_back(lines_[k]);
      j = last + 1;
    }
    // An object the file ends in gets no style.
    if (stop < n && o.makeStyle) Style(o);
    i = stop;
  }
}

void StyleBookRun::Property(StyledObject& o, std::size_t j, ConversionLog& log) {
  const std::string& line = lines_[j];
  const std::string name = PropertyNameOf(line);
  const std::string value = StrTran(PropertyValueOf(line), "'", "");
  const std::string styleLookup = "StyleLookup = " + Quoted(o.styleName);
  if (name == "Font.Color") {
    if (!IsNoColor(value)) {
      o.fontColor = value;
      if (s_.layout == Layout::XE2) {
        o.makeStyle = true;
        if (!s_.forcedIosStyle) Emit(styleLookup);
      } else if (s_.layout == Layout::XE3 && o.kind == Styled::Label) {
        Emit("  FontColor = " + VclColorToFmx(value));
        Emit(s_.forcedIosStyle ? "  StyledSettings = [" + s_.setPrefix + "Family]" : "  StyledSettings = []");
      } else if (s_.layout == Layout::XE3 && o.kind == Styled::Button) {
        if (s_.forcedIosStyle) {
          Emit("  StyledSettings = [" + s_.setPrefix + "Family]");
        } else {
          Emit("  StyledSettings = [" + s_.setPrefix + "FontColor]");
          Emit(styleLookup);
          o.makeStyle = true;
        }
      }
    }
  } else if (o.kind == Styled::Panel && rtl::EqualsIgnoreCase(name, "Color")) {
    if (!IsNoColor(value)) {
      o.panelColor = value;
      o.makeStyle = true;
      if (!s_.forcedIosStyle) Emit(styleLookup);
    }
  } else if (o.kind != Styled::Panel && name == "Font.Height") {
    if (auto size = detail::ParseInteger(StrTran(value, "-", "")))
      Emit("Font.Size = " + std::to_string(*size));
    else
      log.Log_LineIndented("Error converting Font.Height for : " + o.name + " (" + rtl::PrintableName(form_) +
                           " line " + std::to_string(j + 1) + ": " + Trim(line) + ")");
  } else if (o.kind != Styled::Panel && name == "Font.Name") {
    const std::size_t at = line.find("Font.Name");
    Emit(line.substr(0, at) + "Font.Family" + line.substr(at + 9));
    return;
  }
  out_.push_back(line);
}

// The place of a style in the designer.
void StyleBookRun::Position(int x, int y) {
  auto resource = [&](const std::string& l) { styles_.push_back(StyleResourceLine(l)); };
  if (s_.separatePosition) {
    resource("  Position.X = " + std::to_string(x) + ".000000000000000000");
    resource("  Position.Y = " + std::to_string(y) + ".000000000000000000");
  } else {
    resource("    Position.Point = '(" + std::to_string(x) + "," + std::to_string(y) + ")'");
  }
}

void StyleBookRun::Style(const StyledObject& o) {
  auto resource = [&](const std::string& l) { styles_.push_back(StyleResourceLine(l)); };
  const std::string styleName = Quoted(o.styleName);
  switch (o.kind) {
    case Styled::Label:
      resource("  object TLayout");
      resource("    StyleName = " + styleName);
      Position(396, 431);
      for (const char* l :
           {"    Width = 49.000000000000000000", "    Height = 20.000000000000000000", "    DesignVisible = False",
            "    object TText", "      StyleName = 'text'", "      Align = alClient", "      Locked = True",
            "      Width = 49.000000000000000000", "      Height = 20.000000000000000000", "      HitTest = False"})
        resource(l);
      resource("      Fill.Color = " + VclColorToFmx(o.fontColor));
      for (const char* l : {"      Text = 'label'", "    end", "  end"}) resource(l);
      break;
    case Styled::Panel:
      resource("    object TRectangle");
      resource("    StyleName = " + styleName);
      Position(396, 431);
      for (const char* l :
           {"      Width = 50.000000000000000000", "      Height = 50.000000000000000000", "      HitTest = False"})
        resource(l);
      resource("      Fill.Color = " + VclPanelColorToFmx(o.panelColor));
      resource("    end");
      break;
    case Styled::Button: {
      std::string text = StrTran(s_.buttonStyle, kButtonStyleNamePlaceholder, styleName);
      text = StrTran(text, kButtonStyleColorPlaceholder, VclColorToFmx(o.fontColor));
      for (auto& l : rtl::SplitLines(text)) styles_.push_back(std::move(l));
      break;
    }
  }
}

std::optional<StyleBookMade> StyleBookRun::AddStyleBook(ConversionLog& log) {
  if (styles_.empty() || s_.forcedIosStyle) return std::nullopt;
  FormScan outScan(out_);
  const std::size_t rootEnd = detail::RootEndIndex(out_, outScan);
  if (const auto inherited = InheritedStyleBookOf(form_)) {
    if (!inherited->styles) {
      log.Log_LineIndented("Styles not added : the StyleBook " + inherited->name + " of an ancestor of " +
                           rtl::PrintableName(form_) + " holds a list this step does not extend");
      return std::nullopt;
    }
    StringList block = {"  inherited " + inherited->name + ": TStyleBook", "    Resource.Strings = ("};
    block.insert(block.end(), inherited->styles->begin(), inherited->styles->end());
    block.insert(block.end(), styles_.begin(), styles_.end());
    block.insert(block.end(), {"'end')", "end", ""});
    out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(rootEnd), block.begin(), block.end());
    changed_ = true;
    return StyleBookMade{inherited->name, true};
  }
  const std::string name = NewObjectNames(lines_, scan_, form_).Take("StyleBook1");
  StringList block = {"  object " + name + ": TStyleBook", "      Left = 8", "      Top = 8",
                      "    Resource.Strings = ("};
  for (auto& l : rtl::SplitLines(s_.metroStyle)) block.push_back(std::move(l));
  block.push_back(StyleResourceLine("object _1: TLayout"));
  block.push_back(StyleResourceLine("  Align = alClient"));
  if (s_.separatePosition) {
    block.push_back(StyleResourceLine("  Position.X = 0.000000000000000000"));
    block.push_back(StyleResourceLine("  Position.Y = 33.000000000000000000"));
  } else {
    block.push_back(StyleResourceLine("  Position.Point = '(0,33)'"));
  }
  block.push_back(StyleResourceLine("  Width = 842.000000000000000000"));
  block.push_back(StyleResourceLine("  Height = 882.000000000000000000"));
  block.insert(block.end(), styles_.begin(), styles_.end());
  block.insert(block.end(), {"'end')", "end", ""});

  out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(rootEnd), block.begin(), block.end());
  // The form itself looks its style up in the new StyleBook.
  const std::size_t root = outScan.Root();
  if (root < out_.size())
    out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(root + 1),
                {"  StyleBook = " + name, "  StyleLookup = 'backgroundstyle'"});
  changed_ = true;
  return StyleBookMade{name, false};
}

}  // namespace

std::string StyleResourceLine(std::string_view styleLine) {
  std::string r = "      ";
  bool open = false;
  for (char c : styleLine) {
    if (c == '\'') {
      if (open) r += '\'';
      open = false;
      r += "#39";
    } else {
      if (!open) r += '\'';
      open = true;
      r += c;
    }
  }
  if (open) r += '\'';
  if (styleLine.empty()) r += "''";
  return r;
}

void CreateStyleBook(EngineServices& services, const std::string& form, const std::string& unit,
                     std::string_view language) {
  const ConversionContext& ctx = services.context;
  const std::string& target = ctx.K_VEXA_IDE_OUTPUT;
  Settings settings{
      .layout = detail::LayoutOf(target),
      .forcedIosStyle = ctx.K_VEXA_IDE_OUTPUT_IOS_IPAD && BoxChecked(services, "cbStyle_IPAD_ColoriOriginaliApple"),
      .separatePosition = Ide_IsXE8OrLater(target),
      .setPrefix = Ide_IsXE6OrLater(target) ? "ss" : "",
      .buttonStyle = MemoText(services.options, "mmStyleTButton"),
      .metroStyle = ctx.K_VEXA_IDE_OUTPUT_METRO ? MemoText(services.options, "mmStyle_Metro") : std::string(),
  };
  StyleBookRun run(std::move(settings), form, LoadFormLines(form));
  run.Scan(services.log);
  const std::optional<StyleBookMade> styleBook = run.AddStyleBook(services.log);
  if (styleBook) services.log.Log_LineIndented("TStyleBook Created");
  if (run.changed()) rtl::WriteLines(form, run.output());
  if (styleBook && !styleBook->inherited)
    detail::DeclareInFormClass(services, form, unit, language, {styleBook->name + ": TStyleBook;"},
                               {"TStyleBook *" + styleBook->name + ";"});
}

}  // namespace vexa::engine
