// The small form editors: goldens, renames, numbered names, the property reader, missing files and failed writes.
#include "vexa/engine/form_editors.h"

#include <gtest/gtest.h>

#include "form_test_support.h"
#include "vexa/rtl/textfile.h"

namespace vexa::engine {
namespace {

using testsupport::GoldenCase;
using testsupport::RunGoldenCase;
using testsupport::RunOnCopy;
using testsupport::ScriptedRandom;
using testsupport::Services;
using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

const char* kDpfBlock =
    "object DPFUIView1: TDPFUIView\r\n  Alpha = 1.000000000000000000\r\n"
    "  ShadowOffsetHeight = 10.000000000000000000\r\n  ShadowOpacity = 1.000000000000000000\r\n"
    "  ShadowRadius = 10.000000000000000000\r\n  Align = alClient";

TEST(FormEditors, GoldenOutputs) {
  Services dx10("DX10"), dx11("DX11");
  // clang-format off
  const GoldenCase cases[] = {
      // One property line after every TButton object line; the caption that
      // names the class is no object line.
      {"add line", "objects.dfm",
       [](const std::string& p) { FM_AddPropertyLine(p, "TButton", "StyleLookup = 'buttonstyle'"); },
       "objects.add_line.dfm"},
      {"add line, class absent", "objects.dfm",
       [](const std::string& p) { FM_AddPropertyLine(p, "TCheckBox", "IsChecked = True"); }, nullptr},
      // Name only: the value 'Caption' stays; before DX11 "&" goes and "&&"
      // becomes "&"; the two-line hint and its "end" do not stop the object.
      {"rename Caption to Text before DX11", "objects.dfm",
       [&](const std::string& p) { FM_RenameProperty(dx10.services, p, "TButton", "Caption", "Text"); },
       "objects.rename_caption_dx10.dfm"},
      {"rename Caption to Text from DX11", "objects.dfm",
       [&](const std::string& p) { FM_RenameProperty(dx11.services, p, "tbutton", "caption", "Text"); },
       "objects.rename_caption_dx11.dfm"},
      // The Width of the status bar is renamed, the Width of its panels
      // (collection items) is not.
      {"rename skips collection items", "objects.dfm",
       [&](const std::string& p) { FM_RenameProperty(dx11.services, p, "TStatusBar", "Width", "Size"); },
       "objects.rename_statusbar_width.dfm"},
      {"rename, class absent", "objects.dfm",
       [&](const std::string& p) { FM_RenameProperty(dx10.services, p, "TCheckBox", "Caption", "Text"); }, nullptr},
      {"replace line", "objects.dfm",
       [](const std::string& p) { FM_ReplacePropertyLine(p, "TEdit", "PasswordChar", "Password = True"); },
       "objects.replace_line.dfm"},
      // "Width" also sets the root's ClientWidth; the children keep theirs.
      {"set value", "objects.dfm", [](const std::string& p) { FM_SetPropertyValue(p, ": TForm1", "Width", "640"); },
       "objects.set_value.dfm"},
      // The properties after a caption holding "object ", a hint holding
      // "end" and a panel caption 'end' are still the object's own.
      {"set value after quoted object and end", "objects.dfm",
       [](const std::string& p) {
         FM_SetPropertyValue(p, ": TButton", "TabOrder", "9");
         FM_SetPropertyValue(p, "TPanel", "TabOrder", "7");
       },
       "objects.set_taborder.dfm"},
      {"set value, class absent", "objects.dfm",
       [](const std::string& p) { FM_SetPropertyValue(p, ": TAdvPage", "Width", "150"); }, nullptr},
      {"replace value", "objects.dfm",
       [](const std::string& p) { FM_ReplacePropertyValue(p, ": TAdvDockPanel", "Align", "DARIGHT", "Right"); },
       "objects.replace_value.dfm"},
      {"replace class", "objects.dfm", [](const std::string& p) { FM_ReplaceClass(p, ": tbutton", ": TSpeedButton"); },
       "objects.replace_class.dfm"},
      {"replace class, class absent", "objects.dfm",
       [](const std::string& p) { FM_ReplaceClass(p, ": TAdvPage", ": TTabItem"); }, nullptr},
      // The panel goes with its child; the status bar with its collection.
      {"remove objects with children", "objects.dfm",
       [&](const std::string& p) { FM_RemoveObjectsOfClass(dx10.services, p, "TPanel"); }, "objects.remove_panel.dfm"},
      {"remove object holding a collection", "objects.dfm",
       [&](const std::string& p) { FM_RemoveObjectsOfClass(dx10.services, p, "TStatusBar"); },
       "objects.remove_statusbar.dfm"},
      {"remove, class absent", "objects.dfm",
       [&](const std::string& p) { FM_RemoveObjectsOfClass(dx10.services, p, "TTrayIcon"); }, nullptr},
      {"rename form property", "objects.dfm", [](const std::string& p) { FM_RenameFormProperty(p, "caption", "Text"); },
       "objects.rename_form_caption.dfm"},
      // Inherited and inline object lines are object lines like any other.
      {"rename in inherited objects", "inherited.dfm",
       [&](const std::string& p) { FM_RenameProperty(dx10.services, p, "TLabel", "Caption", "Text"); },
       "inherited.rename_caption.dfm"},
      {"wrapper closed at the marker", "wrapper.dfm",
       [](const std::string& p) { FM_InsertAfterFormHeader(p, kDpfBlock); }, "wrapper.inserted.dfm"},
      {"wrapper closed before the root's end", "wrapper_nomarker.dfm",
       [](const std::string& p) { FM_InsertAfterFormHeader(p, kDpfBlock); }, "wrapper_nomarker.inserted.dfm"},
      {"no children: no wrapper", "wrapper_nochildren.dfm",
       [](const std::string& p) { FM_InsertAfterFormHeader(p, kDpfBlock); }, "wrapper_nochildren.inserted.dfm"},
      {"only objects after the marker: no wrapper", "wrapper_markerfirst.dfm",
       [](const std::string& p) { FM_InsertAfterFormHeader(p, kDpfBlock); }, "wrapper_markerfirst.inserted.dfm"},
  };
  // clang-format on
  for (const auto& c : cases) RunGoldenCase(c);
}

// The first word decides: a dotted name is another property, and an own
// line without a blank has no first word.
TEST(FormEditors, RenamePropertyTakesTheFirstWord) {
  Services s("DX11");
  auto r = RunOnCopy(
      "object L: TAdvSmoothLabel\n  Caption.Text = 'Caption'\n  Caption = 'Show caption'\n  CAPTION = 'x'\nend\n",
      [&](const std::string& p) { FM_RenameProperty(s.services, p, "TAdvSmoothLabel", "Caption", "Text"); });
  EXPECT_EQ(r.after,
            "object L: TAdvSmoothLabel\r\n  Caption.Text = 'Caption'\r\n  Text = 'Show caption'\r\n  Text = 'x'\r\n"
            "end\r\n");
}

// Each notebook page gets its own panel name, never one the form already has.
TEST(FormEditors, NumberedNamesAreUniqueIdentifiers) {
  ScriptedRandom random({7, 12, 12, 3});
  GoldenCase c{"numbered pages", "notebook.dfm",
               [&](const std::string& p) {
                 FM_ReplaceClass(p, "object TPage", "object NameNotebookVEXA_NUMBER_CODE: TPanel", random);
               },
               "notebook.pages.dfm"};
  RunGoldenCase(c);
  EXPECT_EQ(random.calls, 4);  // 7 clashes with the form, 12 with the first page

  // A code that would begin a name gets "_" in front of the digits; the code
  // is found ignoring case.
  ScriptedRandom five({5});
  auto r = RunOnCopy("object F: TForm\n  object TPage\n  end\nend\n", [&](const std::string& p) {
    FM_ReplaceClass(p, "object TPage", "object vexa_number_code: TPanel", five);
  });
  EXPECT_EQ(r.after, "object F: TForm\r\n  object _5: TPanel\r\n  end\r\nend\r\n");

  // With every number from 0 to 999 taken, the numbers past them serve.
  std::string form = "object F: TForm\n";
  for (int i = 0; i < 1000; ++i) form += "  object P" + std::to_string(i) + ": TPanel\n  end\n";
  form += "  object TPage\n  end\nend\n";
  ScriptedRandom zeros({});
  r = RunOnCopy(form, [&](const std::string& p) {
    FM_ReplaceClass(p, "object TPage", "object PVEXA_NUMBER_CODE: TPanel", zeros);
  });
  EXPECT_NE(r.after.find("  object P1000: TPanel\r\n"), std::string::npos);

  // A number outside the name leaves the name alone, even a name used twice.
  ScriptedRandom nine({9, 9});
  r = RunOnCopy("object F: TForm\n  object A: TPage\n  end\n  object A: TPage\n  end\nend\n",
                [&](const std::string& p) { FM_ReplaceClass(p, ": TPage", ": TPanelVEXA_NUMBER_CODE", nine); });
  EXPECT_EQ(r.after, "object F: TForm\r\n  object A: TPanel9\r\n  end\r\n  object A: TPanel9\r\n  end\r\nend\r\n");
}

TEST(FormEditors, FindClassObjectReturnsTheLastMatch) {
  std::string path = testsupport::FixturePath("objects.dfm");
  EXPECT_EQ(FM_FindClassObject(path, "TButton"), "    object btnInner: TButton");
  EXPECT_EQ(FM_FindClassObject(path, "TStatusBar"), "  object sbMain: TStatusBar");
  EXPECT_EQ(FM_FindClassObject(path, "tbutton"), "");  // exact case
  EXPECT_EQ(FM_FindClassObject(path, "TCheckBox"), "");
}

TEST(FormEditors, PropertyReader) {
  TempDir dir;
  std::string path = dir / "Report.qr";
  WriteFile(path,
            "object QuickRep1: TQuickRep\n"
            "  DataSet = Query1\n"
            "  object QRDBText1: TQRDBText\n"
            "    Caption = 'DataField = x; object Foo: TQRDBText'\n"
            "    DataSet = DM.Query1\n"
            "    DataField = 'CUSTOMER_NAME'\n"
            "  end\n"
            "  object QRDBText2: TQRDBText\n"
            "    Lines.Strings = (\n"
            "      'DataField = wrong')\n"
            "    DataField = 'It''s'\n"
            "  end\n"
            "  inherited QRLabel1: TQRLabel\n"
            "    Caption = 'Total'\n"
            "  end\n"
            "end\n");
  struct Case {
    const char* name;
    const char* cls;
    const char* property;
    const char* expected;
  };
  // clang-format off
  const Case cases[] = {
      {"QRDBText1", "TQRDBText", "DataSet", "DM.Query1"},        // unquoted
      {"QRDBText1", "TQRDBText", "DataField", "CUSTOMER_NAME"},  // quotes removed, caption not searched
      {"QRDBText2", "TQRDBText", "DataField", "Its"},            // every quote goes
      {"QuickRep1", "TQuickRep", "DataSet", "Query1"},
      {"QRLabel1", "TQRLabel", "Caption", "Total"},  // inherited object
      {"QRDBText2", "TQRDBText", "DataSet", ""},     // no such property
      {"QRDBText3", "TQRDBText", "DataField", ""},   // no such object
      {"QRDBText1", "TQRLabel", "DataField", ""},    // another class
  };
  // clang-format on
  for (const auto& c : cases)
    EXPECT_EQ(FM_Leggi_Valore_ad_Una_Proprieta_di_1_oggetto(path, c.name, c.cls, c.property), c.expected)
        << c.name << "." << c.property;
  EXPECT_THROW(FM_Leggi_Valore_ad_Una_Proprieta_di_1_oggetto(dir / "none.qr", "A", "B", "C"), rtl::FileError);
}

TEST(FormEditors, InsertLinesInFile) {
  auto r = RunOnCopy("object F: TForm\n  Caption = 'x'\nend\n", [](const std::string& p) {
    InsertLinesInFile(p, {"  Tag = 1", "  Tag2 = 2"}, 1);
  });
  EXPECT_EQ(r.after, "object F: TForm\r\n  Tag = 1\r\n  Tag2 = 2\r\n  Caption = 'x'\r\nend\r\n");
  r = RunOnCopy("object F: TForm\n", [](const std::string& p) { InsertLinesInFile(p, {"end"}, 5); });
  EXPECT_EQ(r.after, "object F: TForm\r\nend\r\n");
}

// Missing files: two editors leave them alone, the others raise as opening
// them would; nothing is ever created.
TEST(FormEditors, MissingFiles) {
  TempDir dir;
  std::string path = dir / "Missing.dfm";
  Services s;
  InsertLinesInFile(path, {"x"}, 1);
  FM_ReplaceClass(path, ": TButton", ": TSpeedButton");
  EXPECT_FALSE(vexa::testing::Exists(path));
  EXPECT_THROW(FM_FindClassObject(path, "TButton"), rtl::FileError);
  EXPECT_THROW(FM_AddPropertyLine(path, "TButton", "Tag = 1"), rtl::FileError);
  EXPECT_THROW(FM_RenameProperty(s.services, path, "TButton", "Caption", "Text"), rtl::FileError);
  EXPECT_THROW(FM_RemoveObjectsOfClass(s.services, path, "TButton"), rtl::FileError);
  EXPECT_THROW(FM_RenameFormProperty(path, "Caption", "Text"), rtl::FileError);
  EXPECT_THROW(FM_InsertAfterFormHeader(path, "object A: TA"), rtl::FileError);
  EXPECT_FALSE(vexa::testing::Exists(path));
}

// A form that cannot be written back keeps its bytes; the removal says so
// with a beep and a log line instead of raising. (The file's name leaves no
// room for the temporary file beside it, so the write fails even for root.)
TEST(FormEditors, RemovalThatCannotWriteBeepsAndLogs) {
  TempDir dir;
  std::string path = dir / (std::string(250, 'F') + ".dfm");
  const std::string text = "object F: TForm\n  object T: TTrayIcon\n  end\nend\n";
  WriteFile(path, text);
  Services s;
  EXPECT_NO_THROW(FM_RemoveObjectsOfClass(s.services, path, "TTrayIcon"));
  EXPECT_EQ(s.messages.beeps, 1);
  ASSERT_EQ(s.log.lines().size(), 1u);
  EXPECT_NE(s.log.lines()[0].find("FFF.dfm"), std::string::npos);
  EXPECT_EQ(ReadFile(path), text);
  // The other editors raise.
  EXPECT_THROW(FM_AddPropertyLine(path, "TTrayIcon", "Visible = True"), rtl::FileError);
}

// The root editors rewrite the file even when nothing changed.
TEST(FormEditors, RootEditorsAlwaysWrite) {
  auto r = RunOnCopy("object F: TForm\n  Color = clRed\nend\n",
                     [](const std::string& p) { FM_RenameFormProperty(p, "Caption", "Text"); });
  EXPECT_EQ(r.after, "object F: TForm\r\n  Color = clRed\r\nend\r\n");
  r = RunOnCopy("object F: TForm\n", [](const std::string& p) { FM_InsertAfterFormHeader(p, "object A: TA"); });
  EXPECT_EQ(r.after, "object F: TForm\n");  // one line: left alone
}

}  // namespace
}  // namespace vexa::engine
