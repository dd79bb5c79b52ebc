// The report driver: form names and output names, the split of a form into
// report texts, skipped forms, one failing report among others, a report
// folder that cannot be made, and numbers outside their controls' ranges.
#include "report_test_support.h"
#include "vexa/report/qr_to_fr.h"

namespace vexa::report {
namespace {

using namespace testsupport;

TEST(ReportDriver, FormNameFromTheFirstLine) {
  struct Case {
    std::string_view line;
    std::optional<std::string> name;
  };
  // clang-format off
  const Case cases[] = {
      {"object Form1: TForm1",                "form1"},
      {"OBJECT frmReport: TfrmReport",        "frmreport"},
      {"\xEF\xBB\xBFobject Form1: TForm1",    "form1"},      // byte-order mark skipped
      {"  object Form2: TForm2",              "form2"},
      {"object Fo/rm..3: TForm3",             "form3"},      // only letters, digits and "_" go into file names
      {"inherited Form2: TForm2",             "form2"},      // converted with its ancestor
      {"INHERITED Form2: TForm2",             "form2"},
      {"DataModule x",                        std::nullopt},
      {"Some Text: here",                     "sometexthere"},
      {"",                                    ""},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(FormNameOf(c.line), c.name) << c.line;
}

TEST(ReportDriver, OutputNames) {
  EXPECT_EQ(ReportFileName("Unit1.dfm.qr", "form1"), "Unit1_dfm_form1_QR.fr3");
  EXPECT_EQ(ReportFileName("Unit1.dfm_2.qr", "form1"), "Unit1_dfm_2_form1_QR.fr3");
  EXPECT_EQ(ReportFileName("Unit1.qr", "form1"), "Unit1_form1_QR.fr3");
}

// A form of one report inside a panel, its lines given by the case.
std::string Form(std::string_view reports) {
  return "object Form1: TForm1\n  Caption = 'x'\n  object Panel1: TPanel\n" + std::string(reports) + "  end\nend\n";
}
const char* const kReport = "    object QuickRep1: TQuickRep\n      Left = 8\n    end\n";

TEST(ReportDriver, SplitCutsEachReportByItsParsedLines) {
  struct Case {
    const char* what;
    std::string form;
    std::vector<std::string> texts;  // LF shown; written with CR LF
  };
  // clang-format off
  const Case cases[] = {
      {"nested in a panel", Form(kReport),
       {"object QuickRep1: TQuickRep\n      Left = 8\n    end\n"}},
      {"caption holding object", Form("    object R: TQuickRep\n      object L: TQRLabel\n"
                                      "        Caption = 'object of: TQuickRep'\n      end\n    end\n") + "",
       {"object R: TQuickRep\n      object L: TQRLabel\n        Caption = 'object of: TQuickRep'\n      end\n    end\n"}},
      {"collection items", Form("    object R: TQuickRep\n      Items = <\n        item\n          A = 1\n        end\n"
                                "        item\n          A = 2\n        end>\n    end\n    object S: TQuickRep\n    end\n"),
       {"object R: TQuickRep\n      Items = <\n        item\n          A = 1\n        end\n        item\n"
        "          A = 2\n        end>\n    end\n",
        "object S: TQuickRep\n    end\n"}},
      {"inherited child", Form("    object R: TQuickRep\n      inherited B: TQRBand\n      end\n    end\n"
                               "    object S: TQuickRep\n    end\n"),
       {"object R: TQuickRep\n      inherited B: TQRBand\n      end\n    end\n", "object S: TQuickRep\n    end\n"}},
      {"END and end> do not close", Form("    object R: TQuickRep\n      Hint = 'END'\n      X = <>\n    end\n"),
       {"object R: TQuickRep\n      Hint = 'END'\n      X = <>\n    end\n"}},
      // Text that does not parse falls back to counting lines.
      {"unparsable form", "object Form1: TForm1\n  object R: TQuickRep\n  end\n  Broken = \nend\n",
       {"object R: TQuickRep\n  end\n"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "Unit1.dfm", c.form);
    std::vector<std::string> list;
    SplitQuickReps(dir / "Unit1.dfm", dir / "out", list);
    ASSERT_EQ(list.size(), c.texts.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i], dir / ("out/_VEXA_QR2FR_Source/Unit1.dfm" + (i ? "_" + std::to_string(i + 1) : "") + ".qr"));
      EXPECT_EQ(ReadFile(list[i]), rtl::JoinLines(rtl::SplitLines(c.texts[i])));
    }
    EXPECT_EQ(ReadFile(dir / "out/_VEXA_QR2FR_Source/Unit1.qr"), c.form);  // the whole-file copy stays
  }
}

TEST(ReportDriver, SplitNamesByFormKind) {
  TempDir dir;
  // An .fmx form: the first report takes the name of the whole-file copy.
  WriteFile(dir / "Unit1.fmx", Form(std::string(kReport) + kReport + kReport));
  std::vector<std::string> list;
  SplitQuickReps(dir / "Unit1.fmx", dir / "out/", list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], dir / "out/_VEXA_QR2FR_Source/Unit1.qr");
  EXPECT_EQ(list[2], dir / "out/_VEXA_QR2FR_Source/Unit1_3.qr");
  EXPECT_EQ(ReadFile(list[0]), "object QuickRep1: TQuickRep\r\n      Left = 8\r\n    end\r\n");

  // No report: the copy goes, the folders stay.
  WriteFile(dir / "Plain.dfm", Form(""));
  list.clear();
  SplitQuickReps(dir / "Plain.dfm", dir / "plain", list);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "plain/_VEXA_QR2FR_Source"));
  EXPECT_FALSE(Exists(dir / "plain/_VEXA_QR2FR_Source/Plain.qr"));
}

TEST(ReportDriver, SkippedFormsAndFormsWithoutReports) {
  for (const char* first : {"inherited Form2: TForm2", "object Form1: TForm1"}) {
    SCOPED_TRACE(first);
    TempDir dir;
    WriteFile(dir / "Unit2.dfm", std::string(first) + "\n  object Panel1: TPanel\n  end\nend\n");
    ReportServices services;
    Report_QR_To_FR(services.services, dir / "Unit2.dfm", dir / "Vexa_Report_QR_To_FR/", SteppingClock());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Vexa_Report_QR_To_FR"));
    EXPECT_FALSE(Exists(dir / "Vexa_Report_QR_To_FR/_VEXA_QR2FR_Source/Unit2.qr"));
    EXPECT_TRUE(services.log.lines().empty());
    EXPECT_TRUE(services.messages.shown.empty());
  }
}

// Report 2 of 3 fails; reports 1 and 3 are written and the failure is
// reported once, with the form name, the report text's name and the cause.
TEST(ReportDriver, OneFailingReportLeavesTheOthersGoing) {
  struct Case {
    const char* what;
    const char* body;  // the failing report's inner lines
    const char* cause;
  };
  // clang-format off
  const Case cases[] = {
      {"unknown class",  "      object C: TQRChart\n      end\n",           "Unit1.dfm_2.qr, line 2: class TQRChart is not registered"},
      {"bad value",      "      Units = Furlongs\n",                       "Unit1.dfm_2.qr, line 2: Rep2.Units: 'Furlongs' is not one of its values"},
      {"duplicate name", "      object B1: TQRBand\n      end\n      object b1: TQRBand\n      end\n",
                                                                            "Unit1.dfm_2.qr, line 4: duplicate name b1"},
      {"report name",    "      object Page1: TQRBand\n      end\n",        "Unit1.dfm_2.qr, Duplicate name: Page1"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string band = "      object B: TQRBand\n        OnPrint = BPrint\n      end\n";
    WriteFile(dir / "Unit1.dfm", Form("    object Rep1: TQuickRep\n" + band + "    end\n    object Rep2: TQuickRep\n" +
                                      c.body + "    end\n    object Rep3: TQuickRep\n" + band + "    end\n"));
    ReportServices services;
    const std::string out = dir / "Vexa_Report_QR_To_FR/";
    Report_QR_To_FR(services.services, dir / "Unit1.dfm", out, SteppingClock());

    EXPECT_TRUE(Exists(out + "Unit1_dfm_form1_QR.fr3"));
    EXPECT_FALSE(Exists(out + "Unit1_dfm_2_form1_QR.fr3"));
    EXPECT_TRUE(Exists(out + "Unit1_dfm_3_form1_QR.fr3"));
    ASSERT_EQ(services.messages.shown.size(), 1u);
    const ui::ShownMessage& box = services.messages.shown[0];
    EXPECT_EQ(box.caption, "Vexa");
    EXPECT_EQ(box.icon, ui::MessageIcon::Error);
    EXPECT_EQ(box.text,
              std::string("[QR_TO_FR] Report conversion error\r\nFile : form1\r\nDescription : ") + c.cause + "\r\n");
    std::vector<std::string> log = services.log.lines();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "     Report - QR To FR : " + out + "Unit1_dfm_3_form1_QR.fr3");
    EXPECT_NE(std::find(log.begin(), log.end(),
                        "     Report - QR To FR - ERROR CLASSING : " + out + "_VEXA_QR2FR_Source/Unit1.dfm_2.qr"),
              log.end());
    // Event lines are gone from the report texts.
    EXPECT_EQ(ReadFile(out + "_VEXA_QR2FR_Source/Unit1.dfm.qr").find("OnPrint"), std::string::npos);
  }
}

// A report folder that a file keeps from being made is one error per pass,
// for the first form that holds a report; each such form is logged, a form
// without a report says nothing. Without a pass, every such form is an error.
TEST(ReportDriver, AReportFolderThatCannotBeMadeIsOneErrorPerPass) {
  TempDir dir;
  WriteFile(dir / "Unit1.dfm", Form(kReport));
  WriteFile(dir / "Unit2.dfm", Form(""));
  WriteFile(dir / "Unit3.dfm", Form(kReport));
  const std::string out = dir / "Vexa_Report_QR_To_FR/";
  WriteFile(dir / "Vexa_Report_QR_To_FR", "");
  const std::string why = (dir / "Vexa_Report_QR_To_FR") + " is a file, not a folder";
  const std::string box = "[QR_TO_FR] Report not converted\r\nFolder : " + out + "\r\nDescription : " + why + "\r\n";
  const auto notConverted = [&](const char* form) {
    return "     Report - QR To FR - NOT CONVERTED : " + (dir / form) + " : the report folder cannot be made";
  };

  ReportServices services;
  ReportPass pass;
  for (const char* form : {"Unit2.dfm", "Unit1.dfm", "Unit3.dfm"})
    Report_QR_To_FR(services.services, dir / form, out, SteppingClock(), {}, &pass);
  ASSERT_EQ(services.messages.shown.size(), 1u);
  EXPECT_EQ(services.messages.shown[0].text, box);
  EXPECT_EQ(services.messages.shown[0].icon, ui::MessageIcon::Error);
  EXPECT_EQ(services.log.lines(),
            (std::vector<std::string>{"     Report - QR To FR - FOLDER NOT MADE : " + out + " : " + why,
                                      notConverted("Unit1.dfm"), notConverted("Unit3.dfm")}));

  ReportServices alone;
  for (const char* form : {"Unit1.dfm", "Unit2.dfm", "Unit3.dfm"})
    Report_QR_To_FR(alone.services, dir / form, out, SteppingClock());
  EXPECT_EQ(alone.messages.shown.size(), 2u);
  EXPECT_EQ(ReadFile(dir / "Vexa_Report_QR_To_FR"), "");
}

// A number at the edges of its range is read as it is; one past an edge is
// named with the form, the object and the literal as written, and left out,
// and the report is written all the same. An element of a list is named with
// its meaning; a page's margin lies within the page's size along it.
TEST(ReportDriver, NumbersAtTheEdgesOfTheirRanges) {
  struct Case {
    const char* cls;  // TQuickRep: the line is the report's; TQRBand: a band's; else a control's in a band
    const char* line;
    const char* range;            // as the log gives it; empty: in range
    const char* named = nullptr;  // what the log names when not the line itself
    int zoom = 100;               // the report's
  };
  // clang-format off
  const Case cases[] = {
      {"TQuickRep",     "Zoom = 1",                  ""},
      {"TQuickRep",     "Zoom = 1000",               ""},
      {"TQuickRep",     "Zoom = 0",                  "1 to 1000"},
      {"TQuickRep",     "Zoom = 1001",               "1 to 1000"},
      {"TQRBarCod",     "Margins = 0",               ""},
      {"TQRBarCod",     "Margins = 65535",           ""},
      {"TQRBarCod",     "Margins = -1",              "0 to 65535"},
      {"TQRBarCod",     "Margins = 99999999999",     "0 to 65535"},
      {"TQRBarCod",     "Width = $7FFFFFFF",         "0 to 65535"},
      {"TDBBarCod",     "Left = -65535",             ""},
      {"TDBBarCod",     "Left = -65536",             "-65535 to 65535"},
      {"TQRBarcode",    "WidthInInches = 682.65625", ""},
      {"TQRBarcode",    "WidthInInches = 682.66",    "0 to 682.65625"},
      {"TQRDBCheckBox", "Frame.Width = 65536",       "0 to 65535"},
      {"TQRLabel",      "FontSize = 65536",          "0 to 65535"},
      // The bounds of every control, band and report.
      {"TQRLabel",      "Left = 65535",              ""},
      {"TQRLabel",      "Left = 65536",              "-65535 to 65535"},
      {"TQRLabel",      "Top = -65535",              ""},
      {"TQRLabel",      "Top = -2147483647",         "-65535 to 65535"},
      {"TQRLabel",      "Width = 65535",             ""},
      {"TQRLabel",      "Width = 2147483647",        "0 to 65535"},
      {"TQRShape",      "Height = 0",                ""},
      {"TQRShape",      "Height = -1",               "0 to 65535"},
      {"TQRBand",       "Height = 65535",            ""},
      {"TQRBand",       "Height = -2147483648",      "0 to 65535"},
      {"TQRBand",       "Top = -65536",              "-65535 to 65535"},
      {"TQuickRep",     "Width = 65536",             "0 to 65535"},
      {"TQRShape",      "Pen.Width = 65535",         ""},
      {"TQRShape",      "Pen.Width = -1",            "0 to 65535"},
      // Font heights, negative (the character's) and positive (the cell's).
      {"TQRLabel",      "Font.Height = -65535",      ""},
      {"TQRLabel",      "Font.Height = 65535",       ""},
      {"TQRLabel",      "Font.Height = -65536",      "-65535 to 65535"},
      {"TQRBand",       "Font.Height = 65536",       "-65535 to 65535"},
      {"TQuickRep",     "Font.Height = -2147483648", "-65535 to 65535"},
      // Sizes in tenths of a millimetre: a control's height, left, top,
      // width; a band's height and width.
      {"TQRLabel",      "Size.Values = (0 -173394.6875 -173394.6875 173394.6875)", ""},
      {"TQRLabel",      "Size.Values = (-0.1 0 0 0)",     "0 to 173394.6875", "Size.Values (height) = -0.1"},
      {"TQRLabel",      "Size.Values = (0 -173394.7 0 0)", "-173394.6875 to 173394.6875", "Size.Values (left) = -173394.7"},
      {"TQRImage",      "Size.Values = (0 0 1E300 0)",    "-173394.6875 to 173394.6875", "Size.Values (top) = 1E300"},
      {"TQRLabel",      "Size.Values = (0 0 0 173394.7)", "0 to 173394.6875", "Size.Values (width) = 173394.7"},
      {"TQRBand",       "Size.Values = (173394.6875 0)",  ""},
      {"TQRBand",       "Size.Values = (0 -1)",           "0 to 173394.6875", "Size.Values (width) = -1"},
      // The page in tenths of a millimetre: top margin, length, bottom
      // margin, width, left margin, right margin, column space.
      {"TQuickRep",     "Page.Values = (0 0 0 0 0 0 -5)", ""},
      {"TQuickRep",     "Page.Values = (100 173394.6875 100 173394.6875 100 100 0)", ""},
      {"TQuickRep",     "Page.Values = (100 173394.7 100 2100 100 100 0)", "0 to 173394.6875", "Page.Values (length) = 173394.7"},
      {"TQuickRep",     "Page.Values = (100 2970 100 -1 100 100 0)",       "0 to 173394.6875", "Page.Values (width) = -1"},
      {"TQuickRep",     "Page.Values = (2970 2970 2970 2100 2100 2100 0)", ""},
      {"TQuickRep",     "Page.Values = (2970.5 2970 100 2100 100 100 0)",  "0 to 2970", "Page.Values (top margin) = 2970.5"},
      {"TQuickRep",     "Page.Values = (100 2970 -1 2100 100 100 0)",      "0 to 2970", "Page.Values (bottom margin) = -1"},
      {"TQuickRep",     "Page.Values = (100 2970 100 2100 -0.5 100 0)",    "0 to 2100", "Page.Values (left margin) = -0.5"},
      {"TQuickRep",     "Page.Values = (100 2970 100 2100 100 2101 0)",    "0 to 2100", "Page.Values (right margin) = 2101"},
      // A page without its length has none.
      {"TQuickRep",     "Page.Values = (100)",                             "0 to 0", "Page.Values (top margin) = 100"},
      // A property the class does not have is kept as read, whatever its value.
      {"TQRLabel",      "Margins = 2147483647",      ""},
      {"TQRLabel",      "Page.Values = (-1 -1 -1 -1)", ""},
      // A zoomed report is written at 100 percent: bounds within their range
      // at that size, a label's points within it as a font height in pixels.
      {"TQRLabel",      "Width = 655",               "",                  nullptr,                       1},
      {"TQRLabel",      "Width = 656",               "0 to 655.35",       "Width (at Zoom = 1) = 656",   1},
      {"TQRLabel",      "Left = -655",               "",                  nullptr,                       1},
      {"TQRShape",      "Left = -656",               "-655.35 to 655.35", "Left (at Zoom = 1) = -656",   1},
      {"TQRLabel",      "Width = 70000",             "0 to 65535",        nullptr,                       1},
      {"TQRLabel",      "Width = 65535",             "",                  nullptr,                       1000},
      {"TQRBand",       "Height = 6553",             "",                  nullptr,                       10},
      {"TQRBand",       "Height = 6554",             "0 to 6553.5",       "Height (at Zoom = 10) = 6554", 10},
      {"TQRBand",       "Top = 656",                 "-655.35 to 655.35", "Top (at Zoom = 1) = 656",     1},
      {"TQRBarcode",    "WidthInInches = 6.8265625", "",                  nullptr,                       1},
      {"TQRBarcode",    "WidthInInches = 6.83",      "0 to 6.8265625",    "WidthInInches (at Zoom = 1) = 6.83", 1},
      {"TQRLabel",      "FontSize = 49151",          "",                  nullptr,                       1000},
      {"TQRLabel",      "FontSize = 49152",          "0 to 49151.25",     "FontSize (at Zoom = 1000) = 49152", 1000},
      {"TQRLabel",      "FontSize = 65535",          ""},
      // Numbers the file does not take: a band's width, bounds whose sizes
      // in tenths of a millimetre are written in their place, the report's.
      {"TQRBand",       "Width = 65535",             "",                  nullptr,                       1},
      {"TQRLabel",      "Width = 680\nSize.Values = (45 16 11 180)", "", nullptr,                      1},
      {"TQRBand",       "Height = 680\nSize.Values = (100)", "",          nullptr,                       1},
      {"TQuickRep",     "Width = 65535",             "",                  nullptr,                       1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " " + c.line);
    TempDir dir;
    const std::string_view cls = c.cls;
    const std::string object = cls == "TQuickRep" ? "Rep" : cls == "TQRBand" ? "B" : "C";
    const std::string line = c.line;
    const std::string zoom = c.zoom == 100 ? "" : "      Zoom = " + std::to_string(c.zoom) + "\n";
    const std::string lines = cls == "TQuickRep" ? "      " + line + "\n"
                              : cls == "TQRBand" ? "      object B: TQRBand\n        " + line + "\n      end\n"
                                                 : "      object B: TQRBand\n        object C: " + std::string(cls) +
                                                       "\n          " + line + "\n        end\n      end\n";
    WriteFile(dir / "Unit1.dfm", Form("    object Rep: TQuickRep\n" + zoom + lines + "    end\n"));
    ReportServices services;
    const std::string out = dir / "Vexa_Report_QR_To_FR/";
    Report_QR_To_FR(services.services, dir / "Unit1.dfm", out, SteppingClock());

    EXPECT_TRUE(Exists(out + "Unit1_dfm_form1_QR.fr3"));
    EXPECT_TRUE(services.messages.shown.empty());
    std::vector<std::string> named;
    for (const std::string& logged : services.log.lines())
      if (logged.find("VALUE OUT OF RANGE") != std::string::npos) named.push_back(logged);
    if (*c.range == '\0') {
      EXPECT_TRUE(named.empty()) << named.front();
      continue;
    }
    EXPECT_EQ(named, std::vector<std::string>{"     Report - QR To FR - VALUE OUT OF RANGE : " + (dir / "Unit1.dfm") +
                                              " : " + object + " : " + (c.named ? c.named : line) + " outside " +
                                              c.range + ", the default taken"});
  }
}

}  // namespace
}  // namespace vexa::report
