// Reading object text into live objects: defaults, dotted and nested
// properties, collections, references, the two policies for unknown
// properties and the errors a reading reports.
#include "vexa/streaming/object_model.h"

#include <gtest/gtest.h>

#include <array>

#include "vexa/streaming/property_binding.h"

namespace vexa::streaming {
namespace {

enum class Align { Left, Right, Center };
constexpr std::array<std::string_view, 3> kAlignNames{"alLeft", "alRight", "alCenter"};
constexpr std::span<const std::string_view> EnumNames(Align) { return kAlignNames; }

enum class Style { Bold, Italic, Underline };
constexpr std::array<std::string_view, 3> kStyleNames{"fsBold", "fsItalic", "fsUnderline"};
constexpr std::span<const std::string_view> EnumNames(Style) { return kStyleNames; }

struct Font : Persistent {
  std::string name;
  int height = 0;
  SetOf<Style> style;
};
// clang-format off
constexpr PropertyInfo kFontProps[] = {
    Prop<&Font::name>("Name", "'Tahoma'"),
    Prop<&Font::height>("Height", "-11"),
    Prop<&Font::style>("Style", "[]"),
};
// clang-format on
constexpr ClassInfo kFontClass{"TFont", nullptr, nullptr, kFontProps};

struct Column : Persistent {
  std::string title;
  int width = 0;
};
constexpr PropertyInfo kColumnProps[] = {Prop<&Column::title>("Title"), Prop<&Column::width>("Width", "64")};
constexpr ClassInfo kColumnClass{"TColumn", nullptr, &MakeObject<Column>, kColumnProps};

struct Control : Component {
  int left = 0;
  bool enabled = false;
  double ratio = 0;
  Align align = Align::Center;
  Font font;
  std::vector<std::string> lines;
  BinaryData data;
  Ref<Control> buddy;
  Collection<Column, &kColumnClass> columns;
  int loadedCalls = 0;
  bool buddyBoundAtLoad = false;
  void Loaded() override {
    ++loadedCalls;
    buddyBoundAtLoad = buddy.target != nullptr;
  }
};
struct Lines : Persistent {
  std::vector<std::string> strings;
};
// clang-format off
constexpr PropertyInfo kControlProps[] = {
    Prop<&Control::left>("Left"),
    Prop<&Control::enabled>("Enabled", "True"),
    Prop<&Control::ratio>("Ratio", "0.5"),
    Prop<&Control::align>("Align", "alLeft"),
    Nested<&Control::font>("Font", kFontClass),
    Prop<&Control::lines>("Lines.Strings"),
    Prop<&Control::data>("Picture.Data"),
    Prop<&Control::buddy>("Buddy"),
    Prop<&Control::columns>("Columns"),
};
// clang-format on
constexpr ClassInfo kControlClass{"TControl", nullptr, &MakeObject<Control>, kControlProps};

// A descendant that declares a different default for an inherited property.
struct Button : Control {};
constexpr PropertyInfo kButtonProps[] = {Prop<&Control::align>("Align", "alRight")};
constexpr ClassInfo kButtonClass{"TButton", &kControlClass, &MakeObject<Button>, kButtonProps};

ClassRegistry Registry(UnknownProperties policy = UnknownProperties::Keep) {
  ClassRegistry r(policy);
  r.Register(kControlClass);
  r.Register(kButtonClass);
  return r;
}

TEST(ObjectModel, CreatedObjectsCarryTheDeclaredDefaultsMostDerivedLast) {
  auto control = CreateObject(kControlClass);
  auto& c = dynamic_cast<Control&>(*control);
  EXPECT_TRUE(c.enabled);
  EXPECT_EQ(c.ratio, 0.5);
  EXPECT_EQ(c.align, Align::Left);
  EXPECT_EQ(c.font.name, "Tahoma");
  EXPECT_EQ(c.font.height, -11);
  EXPECT_EQ(c.ClassName(), "TControl");
  auto button = CreateObject(kButtonClass);
  EXPECT_EQ(dynamic_cast<Button&>(*button).align, Align::Right);
  EXPECT_TRUE(kButtonClass.InheritsFrom(kControlClass));
  EXPECT_FALSE(kControlClass.InheritsFrom(kButtonClass));
}

TEST(ObjectModel, ReadsEveryKindOfPropertyAndTheChildren) {
  const char* text =
      "object Panel: TControl\n"
      "  Left = 12\n"
      "  Enabled = false\n"
      "  Ratio = 2\n"
      "  Align = ALCENTER\n"
      "  Font.Name = 'Arial'\n"
      "  Font.Style = [fsBold, fsUnderline]\n"
      "  Lines.Strings = (\n"
      "    'first'\n"
      "    'caf'#233)\n"
      "  Picture.Data = {0A0B}\n"
      "  Buddy = Button1\n"
      "  Columns = <\n"
      "    item\n"
      "      Title = 'A'\n"
      "    end\n"
      "    item\n"
      "      Title = 'B'\n"
      "      Width = 10\n"
      "    end>\n"
      "  object Button1: TButton\n"
      "    Buddy = Missing.Thing\n"
      "  end\n"
      "end\n";
  auto root = ReadComponentFromText(text, Registry());
  auto& panel = dynamic_cast<Control&>(*root);
  EXPECT_EQ(panel.Name, "Panel");
  EXPECT_EQ(panel.left, 12);
  EXPECT_FALSE(panel.enabled);
  EXPECT_EQ(panel.ratio, 2.0);
  EXPECT_EQ(panel.align, Align::Center);
  EXPECT_EQ(panel.font.name, "Arial");
  EXPECT_EQ(panel.font.height, -11);
  EXPECT_EQ(panel.font.style.bits, 0b101u);
  EXPECT_EQ(panel.lines, (std::vector<std::string>{"first", "caf\xC3\xA9"}));
  EXPECT_EQ(panel.data.bytes, "\x0A\x0B");
  ASSERT_EQ(panel.columns.items.size(), 2u);
  EXPECT_EQ(panel.columns.items[0]->title, "A");
  EXPECT_EQ(panel.columns.items[0]->width, 64);
  EXPECT_EQ(panel.columns.items[1]->width, 10);

  ASSERT_EQ(panel.children().size(), 1u);
  auto& button = dynamic_cast<Button&>(*panel.children()[0]);
  EXPECT_EQ(button.parent(), &panel);
  EXPECT_EQ(button.line, 21);
  // A reference to a later object is fixed up before Loaded runs; a name of
  // another form stays unresolved with its name kept.
  EXPECT_EQ(panel.buddy.target, &button);
  EXPECT_TRUE(panel.buddyBoundAtLoad);
  EXPECT_EQ(panel.loadedCalls, 1);
  EXPECT_EQ(button.buddy.target, nullptr);
  EXPECT_EQ(button.buddy.name, "Missing.Thing");
}

// Form text is 8-bit text in the system code page: quoted bytes and 8-bit
// #n codes are Windows-1252 characters; codes above 255 are characters.
TEST(ObjectModel, StringsReadAsWindows1252) {
  struct Case {
    const char* value;
    const char* utf8;
  };
  // clang-format off
  const Case cases[] = {
      {"'caf'#233",            "caf\xC3\xA9"},
      {"'5 '#128",             "5 \xE2\x82\xAC"},          // the euro sign, not U+0080
      {"'5 \x80'",              "5 \xE2\x82\xAC"},          // the same byte between quotes
      {"'a'#150'b'",           "a\xE2\x80\x93" "b"},        // en dash
      {"#129",                 "\xC2\x81"},                  // undefined in the code page: kept
      {"#8364#233",            "\xE2\x82\xAC\xC3\xA9"},     // wide: characters
      {"'\x80'#8364",           "\xE2\x82\xAC\xE2\x82\xAC"}, // a stray byte in a wide string
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    auto root =
        ReadComponentFromText(std::string("object P: TControl\n  Font.Name = ") + c.value + "\nend\n", Registry());
    EXPECT_EQ(dynamic_cast<Control&>(*root).font.name, c.utf8);
  }
}

TEST(ObjectModel, UnknownPropertiesAreKeptOrRejectedByTheRegistrysPolicy) {
  const char* text =
      "object A: TControl\n"
      "  Hint = 'x'\n"
      "  Font.Pitch = fpFixed\n"
      "end\n";
  auto root = ReadComponentFromText(text, Registry(UnknownProperties::Keep));
  ASSERT_EQ(root->extraProperties.size(), 2u);
  EXPECT_EQ(root->extraProperties[0].name, "Hint");
  EXPECT_EQ(root->extraProperties[1].name, "Font.Pitch");

  try {
    ReadComponentFromText(text, Registry(UnknownProperties::Reject));
    FAIL() << "no error";
  } catch (const ReadError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_STREQ(e.what(), "line 2: A.Hint: no such property");
  }
}

TEST(ObjectModel, ReadingErrorsNameTheLineTheObjectAndTheCause) {
  struct Case {
    const char* text;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"object A: TControl\n  object B: TChart\n  end\nend\n", "line 2: class TChart is not registered"},
      {"object A: TControl\n  Align = alTop\nend\n",            "line 2: A.Align: 'alTop' is not one of its values"},
      {"object A: TControl\n  Left = 'x'\nend\n",               "line 2: A.Left: 'x' is not a 32-bit integer"},
      {"object A: TControl\n  Left = 4294967296\nend\n",        "line 2: A.Left: '4294967296' is not a 32-bit integer"},
      {"object A: TControl\n  Enabled = Yes\nend\n",            "line 2: A.Enabled: 'Yes' is not True or False"},
      {"object A: TControl\n  Font.Style = [fsWide]\nend\n",    "line 2: A.Font.Style: 'fsWide' is not one of its values"},
      {"object A: TControl\n  Columns = <\n    item\n      Width = 'w'\n    end>\nend\n",
                                                                "line 2: A.Columns: item 0.Width: 'w' is not a 32-bit integer"},
      {"object A: TControl\n  object b: TButton\n  end\n  object B: TButton\n  end\nend\n",
                                                                "line 4: duplicate name B"},
      {"object A: TControl\n  Left = \nend\n",                  nullptr},  // a parse error, with its line
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadComponentFromText(c.text, Registry(UnknownProperties::Reject));
      ADD_FAILURE() << "no error";
    } catch (const ReadError& e) {
      if (c.message)
        EXPECT_EQ(std::string(e.what()), c.message);
      else
        EXPECT_EQ(std::string(e.what()).rfind("line 3: ", 0), 0u) << e.what();
    }
  }
}

TEST(ObjectModel, RegistriesAreSeparateAndFindNamesIgnoringCase) {
  ClassRegistry a, b;
  a.Register(kControlClass);
  a.Register(kControlClass);  // a second registration changes nothing
  EXPECT_EQ(a.size(), 1u);
  EXPECT_EQ(a.Find("tcontrol"), &kControlClass);
  EXPECT_EQ(b.Find("TControl"), nullptr);
  EXPECT_THROW(ReadComponentFromText("object A: TControl\nend\n", b), ReadError);
  a.Unregister("TCONTROL");
  a.Unregister("TCONTROL");
  EXPECT_EQ(a.size(), 0u);
}

TEST(ObjectModel, WritingLeavesOutDefaultsAndReadsBackTheSameValues) {
  const char* text =
      "object Panel: TControl\n"
      "  Left = 12\n"
      "  Enabled = True\n"
      "  Align = alRight\n"
      "  Font.Name = 'Caf'#233\n"
      "  Font.Height = -11\n"
      "  Font.Style = [fsUnderline, fsBold]\n"
      "  Lines.Strings = (\n"
      "    'a')\n"
      "  Buddy = B\n"
      "  Columns = <\n"
      "    item\n"
      "      Title = 'A'\n"
      "      Width = 64\n"
      "    end>\n"
      "  object B: TButton\n"
      "    Align = alRight\n"
      "  end\n"
      "end\n";
  auto first = ReadComponentFromText(text, Registry());
  const ObjectNode written = WriteComponent(*first);
  // clang-format off
  EXPECT_EQ(WriteObjectText(written),
            "object Panel: TControl\r\n"
            "  Left = 12\r\n"
            "  Align = alRight\r\n"
            "  Font.Name = 'Caf'#233\r\n"
            "  Font.Style = [fsBold, fsUnderline]\r\n"
            "  Lines.Strings = (\r\n"
            "    'a')\r\n"
            "  Buddy = B\r\n"
            "  Columns = <\r\n"
            "    item\r\n"
            "      Title = 'A'\r\n"
            "    end>\r\n"
            "  object B: TButton\r\n"  // alRight is the button's own default
            "    Left = 0\r\n"         // no declared default: always written
            "  end\r\n"
            "end\r\n");
  // clang-format on
  auto second = ReadComponent(written, Registry());
  auto& a = dynamic_cast<Control&>(*first);
  auto& b = dynamic_cast<Control&>(*second);
  EXPECT_EQ(b.font.name, a.font.name);
  EXPECT_EQ(b.font.style.bits, a.font.style.bits);
  EXPECT_EQ(b.align, a.align);
  EXPECT_EQ(b.ratio, a.ratio);
  EXPECT_EQ(b.buddy.target, b.children()[0].get());
  EXPECT_EQ(dynamic_cast<Control&>(*b.children()[0]).align, Align::Right);
  EXPECT_EQ(WriteComponent(*first, "TPanel1").className, "TPanel1");
}

// A class read and written through its own methods, with names read with or
// without their prefix, and a registry that words its faults its own way.
enum class Kind { bkNone, bkSolid };
constexpr std::array<std::string_view, 2> kKindNames{"bkNone", "bkSolid"};
constexpr std::span<const std::string_view> EnumNames(Kind) { return kKindNames; }
constexpr std::string_view EnumPrefix(Kind) { return "bk"; }

struct Shape : Component {
  Kind kind() const { return kind_; }
  void setKind(Kind k) {
    kind_ = k;
    ++changes;
  }
  Kind kind_ = Kind::bkNone;
  int changes = 0;
};
constexpr PropertyInfo kShapeProps[] = {Accessor<&Shape::kind, &Shape::setKind>("Kind", "bkSolid")};
constexpr ClassInfo kShapeClass{"TShape", nullptr, &MakeObject<Shape>, kShapeProps};

std::string NotFound(std::string_view name) { return "Class " + std::string(name) + " not found"; }
std::string NoProperty(std::string_view name) { return "Property " + std::string(name) + " does not exist"; }
constexpr ReadMessages kOwnWords{&NotFound, &NoProperty};

TEST(ObjectModel, AccessorsPrefixesRootClassesAndTheRegistrysWording) {
  ClassRegistry registry(UnknownProperties::Reject, kOwnWords);
  registry.Register(kShapeClass);
  // The root's own class is not registered; it is read as the class given.
  auto root = ReadComponentFromText("object S: TShape1\n  Kind = None\nend\n", registry, &kShapeClass);
  auto& shape = dynamic_cast<Shape&>(*root);
  EXPECT_EQ(shape.kind(), Kind::bkNone);
  EXPECT_EQ(shape.changes, 2);  // the default, then the text
  EXPECT_EQ(WriteObjectText(WriteComponent(shape)), "object S: TShape\r\n  Kind = bkNone\r\nend\r\n");

  struct Case {
    const char* text;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {"object S: TShape\n  Colour = 1\nend\n",                "line 2: S.Colour: Property Colour does not exist"},
      {"object S: TShape\n  object T: TCircle\n  end\nend\n", "line 2: Class TCircle not found"},
      {"object S: TShape\n  Kind = Solid.Fill\nend\n",         "line 2: S.Kind: 'Solid.Fill' is not one of its values"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadComponentFromText(c.text, registry);
      ADD_FAILURE() << "no error";
    } catch (const ReadError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(ObjectModel, LiteralsOfDefaults) {
  EXPECT_EQ(ValueFromLiteral("'it''s'").text, "it's");
  EXPECT_EQ(ValueFromLiteral("-11").integer, -11);
  EXPECT_EQ(ValueFromLiteral("2.5").number, 2.5);
  EXPECT_EQ(ValueFromLiteral("45000d").kind, ValueKind::Float);
  EXPECT_EQ(ValueFromLiteral("45000d").number, 45000);
  EXPECT_EQ(ValueFromLiteral("-1.5E3s").text, "-1.5E3s");
  EXPECT_EQ(ValueFromLiteral("[a, b]").elements, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ValueFromLiteral("[]").elements.size(), 0u);
  EXPECT_EQ(ValueFromLiteral("clWhite").kind, ValueKind::Identifier);
  EXPECT_TRUE(EqualsDefault(FloatValue(24), "24"));
  EXPECT_TRUE(EqualsDefault(IdentifierValue("ALLEFT"), "alLeft"));
  EXPECT_TRUE(EqualsDefault(SetValue({"b", "a"}), "[a, b]"));
  EXPECT_FALSE(EqualsDefault(SetValue({"a"}), "[a, b]"));
  EXPECT_FALSE(EqualsDefault(StringValue("24"), "24"));
}

}  // namespace
}  // namespace vexa::streaming
