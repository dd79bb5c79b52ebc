// The built program, headless, converts the example project through a batch
// file: the log is written, every converted form still parses as object
// text and every converted unit keeps its blocks and directives, its
// pictures reach the FM module and come back as PNG data of the same pixels,
// and the example folder is left byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <regex>
#include <set>

#include "pass_test_support.h"
#include "vexa/engine/testing/pascal_structure.h"
#include "vexa/engine/text_utils.h"
#include "vexa/graphics/image_list.h"
#include "vexa/graphics/picture_codec.h"
#include "vexa/graphics/picture_data.h"
#include "vexa/graphics/testing/picture_builders.h"
#include "vexa/rtl/paths.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/rtl/utf8.h"
#include "vexa/streaming/object_text.h"
#include "vexa/streaming/streamed_form.h"
#include "vexa/testing/headless_run.h"
#include "vexa/testing/shared_data.h"

namespace vexa::app {
namespace {

using namespace pass_test;
using vexa::testing::RunHeadless;

// The classes that real FireMonkey forms use, from the shared reference list
// (empty when the list is not there).
std::set<std::string> FmxClassesSeen() {
  std::set<std::string> classes;
  const std::string file = vexa::testing::SharedPath("data/fmx-properties-seen.tsv");
  if (!std::filesystem::exists(file)) return classes;
  for (const std::string& line : rtl::Split(ReadFile(file), '\n'))
    if (!line.empty() && line[0] != '#') classes.insert(rtl::Split(line, '\t')[0]);
  return classes;
}

void CollectClasses(const streaming::ObjectNode& node, std::set<std::string>& out) {
  for (const auto& child : node.children) {
    out.insert(child.className);
    CollectClasses(child, out);
  }
}

// ---- Pictures of the example project ------------------------------------------

const streaming::ObjectNode* FindObject(const streaming::ObjectNode& node, std::string_view name) {
  if (node.name == name) return &node;
  for (const auto& child : node.children)
    if (const auto* found = FindObject(child, name)) return found;
  return nullptr;
}

// The picture a VCL form value holds, decoded.
QImage VclPicture(const streaming::ObjectNode& form, std::string_view object, std::string_view property) {
  const auto* node = FindObject(form, object);
  if (!node) return {};
  const auto* value = streaming::FindProperty(node->properties, property);
  if (!value) return {};
  const graphics::PictureData data = graphics::ExtractPictureData(value->value.text);
  return graphics::DecodePicture(data.bytes).image;
}

// The PNG of the one bitmap item of a "MultiResBitmap" collection, decoded.
QImage MultiResBitmapPng(const std::vector<streaming::Property>& properties) {
  const auto* bitmap = streaming::FindProperty(properties, "MultiResBitmap");
  if (!bitmap || bitmap->value.kind != streaming::ValueKind::Collection || bitmap->value.collection.size() != 1)
    return {};
  const auto* png = streaming::FindProperty(bitmap->value.collection[0].properties, "PNG");
  if (!png) return {};
  const graphics::DecodedPicture decoded = graphics::DecodePicture(png->value.text);
  EXPECT_EQ(decoded.format, graphics::PictureFormat::Png);
  return decoded.image;
}

// The PNGs of the source items of an FMX image list, and its destination count.
std::vector<QImage> SourcePngs(const streaming::ObjectNode& list, std::size_t* destinations) {
  std::vector<QImage> images;
  if (const auto* source = streaming::FindProperty(list.properties, "Source"))
    for (const auto& item : source->value.collection) images.push_back(MultiResBitmapPng(item.properties));
  const auto* destination = streaming::FindProperty(list.properties, "Destination");
  *destinations = destination ? destination->value.collection.size() : 0;
  return images;
}

streaming::ObjectNode ParsedFile(const std::string& path) {
  const std::string bytes = ReadFile(path);
  if (streaming::IsStreamedForm(bytes)) return streaming::ReadStreamedForm(bytes).root;
  streaming::ParseResult parsed = streaming::ParseObjectText(bytes);
  EXPECT_TRUE(parsed.ok()) << path;
  return parsed.root;
}

// Every picture of the example forms came back from the module as PNG data
// with the pixels of the VCL picture: glyphs in images inside their buttons,
// pictures of every format, an image list with its mask, a PNG image list
// (its unit declaration changed with it), a streamed form's picture.
void ExpectPicturesCarried(const std::string& examples, const std::string& out) {
  struct Single {
    const char* form;    // in examples/
    const char* object;  // the VCL object
    const char* property;
    const char* fmx;     // the converted form
    const char* holder;  // the object that holds the MultiResBitmap
  };
  // clang-format off
  const Single singles[] = {
      {"MainForm.dfm", "btnRun", "Glyph.Data", "MainForm.fmx", "btnRun_SubImage"},
      {"MainForm.dfm", "sbtOpen", "Glyph.Data", "MainForm.fmx", "sbtOpen_SubImage"},
      {"MainForm.dfm", "imgLogo", "Picture.Data", "MainForm.fmx", "imgLogo"},
      {"AboutBox.DFM", "imgIcon", "Picture.Data", "AboutBox.fmx", "imgIcon"},
      {"Gallery.dfm", "imgPhoto", "Picture.Data", "Gallery.fmx", "imgPhoto"},
      {"Splash.dfm", "imgLogo", "Picture.Data", "Splash.fmx", "imgLogo"},
  };
  // clang-format on
  for (const Single& c : singles) {
    SCOPED_TRACE(std::string(c.fmx) + " " + c.holder);
    QImage expected = VclPicture(ParsedFile(examples + c.form), c.object, c.property);
    ASSERT_FALSE(expected.isNull());
    const bool glyph = std::string_view(c.property) == "Glyph.Data";
    // A glyph is drawn without the colour of its bottom-left pixel; both
    // glyphs of the example stand on it, so their corners are clear.
    if (glyph) expected = graphics::testing::BottomLeftColourClear(expected);
    const streaming::ObjectNode converted = ParsedFile(out + c.fmx);
    const auto* holder = FindObject(converted, c.holder);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->className, "TImage");
    const QImage png = MultiResBitmapPng(holder->properties);
    EXPECT_TRUE(graphics::testing::SamePixels(png, expected));
    if (glyph && !png.isNull()) {
      for (const QPoint corner : {QPoint(0, 0), QPoint(png.width() - 1, 0), QPoint(0, png.height() - 1),
                                  QPoint(png.width() - 1, png.height() - 1)})
        EXPECT_EQ(qAlpha(png.pixel(corner)), 0) << corner.x() << ", " << corner.y();
    }
    EXPECT_FALSE(streaming::FindProperty(FindObject(converted, c.object)->properties, c.property));
  }

  const streaming::ObjectNode gallery = ParsedFile(examples + "Gallery.dfm");
  const streaming::ObjectNode converted = ParsedFile(out + "Gallery.fmx");
  std::size_t destinations = 0;

  const auto* toolbar = FindObject(converted, "ilToolbar");
  ASSERT_TRUE(toolbar);
  const auto* bitmap = streaming::FindProperty(FindObject(gallery, "ilToolbar")->properties, "Bitmap");
  const graphics::ImageListImages tools = graphics::ReadImageList(bitmap->value.text);
  const std::vector<QImage> toolPngs = SourcePngs(*toolbar, &destinations);
  ASSERT_EQ(toolPngs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(graphics::testing::SamePixels(toolPngs[i], tools.images[i])) << i;
  EXPECT_EQ(destinations, 3u) << "an image index finds each image";
  EXPECT_EQ(streaming::FindProperty(toolbar->properties, "Left")->value.integer, 16) << "the list keeps its place";

  const auto* states = FindObject(converted, "pilStates");
  ASSERT_TRUE(states);
  EXPECT_EQ(states->className, "TImageList");
  const auto vclStates = graphics::PngImageListPictures(*FindObject(gallery, "pilStates"));
  const std::vector<QImage> statePngs = SourcePngs(*states, &destinations);
  ASSERT_EQ(statePngs.size(), vclStates.size());
  EXPECT_EQ(destinations, vclStates.size());
  for (std::size_t i = 0; i < statePngs.size(); ++i)
    EXPECT_TRUE(graphics::testing::SamePixels(statePngs[i], graphics::DecodePicture(vclStates[i].picture.bytes).image));
  EXPECT_NE(ReadFile(out + "Gallery.pas").find("    pilStates: TImageList;\r\n"), std::string::npos);
}

// Every Pascal unit of the source folder that the conversion wrote keeps its
// blocks and conditional directives well formed wherever its source has them.
void ExpectUnitsWellFormed(const std::string& source, const std::string& converted, int units) {
  const pascal_check::FolderReport report = pascal_check::CheckConvertedFolder(source, converted);
  EXPECT_GE(report.units, units);
  EXPECT_EQ(report.unread, "") << "source units the structure check cannot read";
  EXPECT_EQ(report.faults, "");
}

TEST(VexaBatchEndToEnd, ConvertsTheExampleProject) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples/";
  const std::string out = dir / "examples-fmx/";
  const auto sourceBefore = Snapshot(examples);
  // Relative pair paths are taken from the folder the program runs in.
  std::filesystem::create_directories(dir / "run");
  std::filesystem::create_symlink(examples, dir / "run/examples");
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n"
            "Source_Path_001=examples\r\nDestination_Path_001=../examples-fmx\r\n");

  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir / "run",
                               dir.path(), dir / "output.txt");
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 0) << output;

  ASSERT_TRUE(std::filesystem::exists(out + "VEXA_log.txt")) << output;
  const std::string log = ReadFile(out + "VEXA_log.txt");
  EXPECT_NE(log.find("CONVERSION MODE: VCL TO FIREMONKEY\r\nIDE OUTPUT: DX103\r\n"), std::string::npos);
  EXPECT_NE(log.find("\r\nOperation Complete\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nBinary DFM found : ../examples-fmx/Splash.fmx\r\n"), std::string::npos) << log;

  // Every form of the example became an FMX form (the data module stays a
  // form file), each parses, and the FMX forms use only FireMonkey classes.
  if (vexa::testing::InContinuousIntegration())
    VEXA_REQUIRE_SHARED(vexa::testing::SharedPath("data/fmx-properties-seen.tsv"));
  const std::set<std::string> fmxClasses = FmxClassesSeen();
  for (const char* form :
       {"MainForm.fmx", "AboutBox.fmx", "CppForm.fmx", "Orders.fmx", "DataMod.dfm", "Gallery.fmx", "Splash.fmx"}) {
    SCOPED_TRACE(form);
    ASSERT_TRUE(std::filesystem::exists(out + form));
    streaming::ParseResult parsed = streaming::ParseObjectText(ReadFile(out + form));
    ASSERT_TRUE(parsed.ok()) << "line " << parsed.error->line << ": " << parsed.error->message;
    if (fmxClasses.empty() || !rtl::EndsWith(form, ".fmx")) continue;
    std::set<std::string> classes;  // the root is the project's own form class
    CollectClasses(parsed.root, classes);
    for (const auto& cls : classes) EXPECT_TRUE(fmxClasses.count(cls)) << cls;
  }
  // The data-aware form: its controls are bound through LiveBindings objects
  // that its unit declares, the picker is a date edit, the labeled edit an
  // edit with a label of its own, the coloured panel and button have styles.
  const std::string orders = ReadFile(out + "Orders.fmx");
  for (const char* text :
       {"\r\nobject BindingsList1: TBindingsList\r\n", "object BindSourceDB_dsOrders: TBindSourceDB\r\n",
        "object LinkControlToFieldedtAmountAmountEUR: TLinkControlToField\r\n",
        "object LinkGridToDataSourcegrdOrdersBindSourceDB_dsOrders: TLinkGridToDataSource\r\n",
        "      SourceExpression = 'FieldByName(\"Name\").AsString + '' '' + FieldByName(\"City\").AsString'\r\n",
        "  object navOrders: TBindNavigator\r\n", "\r\nDataSource = BindSourceDB_dsOrders\r\n",
        "  object dtpFrom: TDateEdit\r\n", "  object ledSearch: TEdit\r\n", "\r\nobject ledSearch_LBL: TLabel\r\n",
        "\r\nText = 'Search:'\r\n", "  StyleBook = StyleBook1\r\n", "StyleLookup = 'btnApplyStyle1'\r\n",
        "      '    StyleName = '#39'pnlHeaderStyle1'#39\r\n"})
    EXPECT_NE(orders.find(text), std::string::npos) << text;
  const std::string ordersUnit = ReadFile(out + "Orders.pas");
  for (const char* text :
       {"    BindingsList1: TBindingsList;\r\n", "BindListlkpCustomer: TBindList;\r\n", "StyleBook1: TStyleBook;\r\n",
        "    dtpFrom: TDateEdit;\r\n", "    ledSearch: TEdit;\r\n", "    ledSearch_LBL: TLabel;\r\n"})
    EXPECT_NE(ordersUnit.find(text), std::string::npos) << text;

  // Class analyser files beside every form but the data module's: the VCL
  // classes before, the FireMonkey ones after.
  for (const char* form : {"MainForm.fmx", "AboutBox.fmx", "CppForm.fmx", "Orders.fmx"})
    for (const char* when : {"_Vexa_Class_Analizer_Before.csv", "_Vexa_Class_Analizer_After.csv"})
      EXPECT_TRUE(std::filesystem::exists(out + form + when)) << form << when;
  EXPECT_FALSE(std::filesystem::exists(out + "DataMod.dfm_Vexa_Class_Analizer_Before.csv"));
  const std::string before = ReadFile(out + "Orders.fmx_Vexa_Class_Analizer_Before.csv");
  const std::string after = ReadFile(out + "Orders.fmx_Vexa_Class_Analizer_After.csv");
  EXPECT_TRUE(rtl::StartsWith(before, "TfrmOrders;")) << before;
  EXPECT_NE(before.find("\r\nTDBEdit;"), std::string::npos) << before;
  EXPECT_NE(after.find("\r\nTLinkControlToField;"), std::string::npos) << after;
  EXPECT_EQ(after.find("\r\nTDBEdit;"), std::string::npos) << after;

  for (const char* file : {"MainForm.pas", "StrUtilsEx.pas", "CppForm.cpp", "CppForm.h", "VexaDemo.dpr",
                           "CppDemo.cbproj", "_Vexa_FM_Lib.pas", "_Vexa_FM_Lib.hpp", "README.md"})
    EXPECT_TRUE(std::filesystem::exists(out + file)) << file;
  EXPECT_FALSE(std::filesystem::exists(out + "VexaDemo.dproj"));

  ExpectUnitsWellFormed(examples, out, 8);
  ExpectPicturesCarried(examples, out);
  // The exchanges with the module left nothing in the temporary folder.
  for (const auto& e : std::filesystem::directory_iterator(dir / "tmp"))
    EXPECT_FALSE(rtl::StartsWith(e.path().filename().string(), "vexa-fm-")) << e.path();

  EXPECT_EQ(Snapshot(examples), sourceBefore);
}

// A batch that chooses D.P.F iOS (which turns tablet output on) at RIO: the
// forms get the native classes inside the wrapper view and still parse, the
// data module gets none, the Delphi project becomes the mobile project of the
// target's template, and the C++ project (no template at RIO) stays.
TEST(VexaBatchEndToEnd, ConvertsTheExampleProjectForDpfIos) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples/";
  const std::string out = dir / "examples-dpf/";
  const auto before = Snapshot(examples);
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\nMobile_DPF=TRUE\r\n[Vexa_Path]\r\n"
            "Source_Path_001=" +
                examples + "\r\nDestination_Path_001=" + out + "\r\n");
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt");
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 0) << output;

  for (const char* form : {"MainForm.fmx", "AboutBox.fmx", "CppForm.fmx", "DataMod.dfm"}) {
    SCOPED_TRACE(form);
    ASSERT_TRUE(std::filesystem::exists(out + form)) << output;
    const std::string text = ReadFile(out + form);
    streaming::ParseResult parsed = streaming::ParseObjectText(text);
    ASSERT_TRUE(parsed.ok()) << "line " << parsed.error->line << ": " << parsed.error->message;
    if (std::string(form) == "DataMod.dfm") {
      EXPECT_EQ(text.find("DPF"), std::string::npos);
      continue;
    }
    // Every child of the root is now a child of the wrapper view.
    ASSERT_EQ(parsed.root.children.size(), 1u);
    EXPECT_EQ(parsed.root.children[0].name, "DPFUIView1");
    EXPECT_EQ(parsed.root.children[0].className, "TDPFUIView");
    EXPECT_NE(text.find("\r\n  Align = Client\r\n"), std::string::npos);
  }
  const std::string mainForm = ReadFile(out + "MainForm.fmx");
  EXPECT_NE(mainForm.find("object btnGreet: TDPFButton\r\n"), std::string::npos);
  EXPECT_EQ(mainForm.find(": TButton\r\n"), std::string::npos);
  EXPECT_NE(ReadFile(out + "MainForm.pas").find(": TDPFButton;"), std::string::npos);

  const std::string dproj = ReadFile(out + "VexaDemo.dproj");
  const std::regex guid(R"(<ProjectGuid>\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}</ProjectGuid>)");
  EXPECT_TRUE(std::regex_search(dproj, guid)) << dproj;
  EXPECT_NE(dproj.find("<MainSource>VexaDemo.dpr</MainSource>"), std::string::npos);
  EXPECT_EQ(dproj.find("DCCReference"), std::string::npos);
  EXPECT_EQ(ReadFile(out + "CppDemo.cbproj").find("PCH1"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(out + "CppDemoPCH1.h"));
  EXPECT_EQ(output.find("Mobile C++"), std::string::npos);

  EXPECT_EQ(Snapshot(examples), before);
}

// A real application by others: every form converts into FMX text that
// parses, every unit is written and keeps its blocks and directives, and the
// corpus is left as it was.
TEST(VexaBatchEndToEnd, ConvertsARealProject) {
  const std::string corpus = vexa::testing::SharedPath("corpus/heidisql/");
  VEXA_REQUIRE_SHARED(corpus);
  TempDir dir;
  const std::string out = dir / "heidisql-fmx/";
  const auto before = Snapshot(corpus);
  WriteFile(dir / "batch.ini", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\nSource_Path_001=" +
                                   corpus + "\r\nDestination_Path_001=" + out + "\r\n");
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt");
  EXPECT_EQ(code, 0) << ReadFile(dir / "output.txt");
  int forms = 0;
  for (const auto& e : std::filesystem::directory_iterator(corpus)) {
    const std::string name = e.path().filename().string();
    if (e.path().extension() == ".dfm") {
      ++forms;
      const std::string converted = out + rtl::ChangeFileExt(name, ".fmx");
      ASSERT_TRUE(std::filesystem::exists(converted)) << name;
      std::string error;
      EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(converted), &error)) << name << ": " << error;
    } else if (e.path().extension() == ".pas") {
      EXPECT_TRUE(std::filesystem::exists(out + name)) << name;
    }
  }
  EXPECT_GT(forms, 30);
  ExpectUnitsWellFormed(corpus, out, 49);
  EXPECT_EQ(Snapshot(corpus), before);
}

// A disk that fills up: every copy and write that fails says why, leaves no
// partial or temporary file, and the pass still saves its log.
TEST(VexaBatchEndToEnd, AFullDiskLeavesNoPartialFileAndSaysWhy) {
  TempDir dir;
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples/";
  for (const char* name : {"MainForm.dfm", "MainForm.pas", "StrUtilsEx.pas"})
    WriteFile(dir / (std::string("src/") + name), ReadFile(examples + name));
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n"
            "Source_Path_001=src\r\nDestination_Path_001=dst\r\n");
  // A first start makes the rule database; the second runs on a full disk.
  ASSERT_EQ(RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {}, dir.path(), dir.path(), dir / "first.txt"), 0);
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt", {.fileSizeLimit = 8192});
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 1) << output;
  // The converted form is written once, at the end of its unit: that write
  // fails, and the pass ends there with the file and the cause.
  EXPECT_NE(output.find("Cannot write file dst/MainForm.fmx: File too large"), std::string::npos) << output;
  for (const auto& e : std::filesystem::directory_iterator(dir / "dst")) {
    const std::string name = e.path().filename().string();
    EXPECT_NE(name[0], '.') << "a temporary file stayed: " << name;
    if (name == "MainForm.pas") {  // a copy is whole or absent
      EXPECT_EQ(ReadFile(e.path().string()), ReadFile(examples + name));
    }
  }
  ASSERT_TRUE(std::filesystem::exists(dir / "dst/VEXA_log.txt")) << output;
  EXPECT_NE(ReadFile(dir / "dst/VEXA_log.txt").find("[Error] Conversion stopped"), std::string::npos);
}

// A batch that converts nothing ends the headless program with exit code 1
// and the cause on the error stream.
TEST(VexaBatchEndToEnd, ABatchThatConvertsNothingEndsWithExitCodeOne) {
  TempDir dir;
  WriteFile(dir / "nopairs.ini", "[Vexa_Setting]\r\nVCL_To_FMX=TRUE\r\n");
  for (const std::string& batch : {dir / "missing.ini", dir / "nopairs.ini"}) {
    const int code =
        RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + batch}, dir.path(), dir.path(), dir / "out.txt");
    EXPECT_EQ(code, 1) << batch;
    EXPECT_NE(ReadFile(dir / "out.txt").find("[Error] Batch file " + batch + " : "), std::string::npos)
        << ReadFile(dir / "out.txt");
  }
}

// A small copy of the example project: one form with its unit and a lone unit.
void WriteSmallProject(const std::string& folder) {
  const std::string examples = std::string(VEXA_SOURCE_DIR) + "/examples/";
  for (const char* name : {"MainForm.dfm", "MainForm.pas", "StrUtilsEx.pas"})
    WriteFile(folder + "/" + name, ReadFile(examples + name));
}

// Pairs that point at each other would convert a source over itself: the
// batch is refused before any pair runs, both folders stay as they were and
// the error names the pairs.
TEST(VexaBatchEndToEnd, PairsThatWouldOverwriteASourceAreRefusedBeforeAnyRuns) {
  TempDir dir;
  WriteSmallProject(dir / "A");
  WriteSmallProject(dir / "B");
  const auto a = Snapshot(dir / "A"), b = Snapshot(dir / "B");
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n"
            "Source_Path_001=A\r\nDestination_Path_001=B\r\nSource_Path_002=B\r\nDestination_Path_002=A\r\n");
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt");
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("[Error] Batch file " + dir / "batch.ini" +
                        " : the destination of pair 001 (B) is the source of pair 002: a pass would overwrite"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("the destination of pair 002 (A) is the source of pair 001"), std::string::npos) << output;
  EXPECT_EQ(Snapshot(dir / "A"), a);
  EXPECT_EQ(Snapshot(dir / "B"), b);
}

// A batch of 999 pairs into one folder, one of which reads it: the refusal
// names that folder once for the pairs that share it and once for the pair
// that reads it, with every pair as ranges, beside its other reasons; it
// stays a few lines however many pairs the batch holds.
TEST(VexaBatchEndToEnd, ARefusalNamesEachFolderOnceWithAllItsPairs) {
  TempDir dir;
  WriteSmallProject(dir / "src");
  std::string batch = "[Vexa_Setting]\r\nIDE_OUT=XE99\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n";
  for (int i = 1; i <= 999; ++i) {
    const std::string n = engine::Pad_Left(std::to_string(i), 3, '0');
    batch += "Source_Path_" + n + "=" + (i == 500 ? "dst" : "src") + "\r\nDestination_Path_" + n + "=dst\r\n";
  }
  WriteFile(dir / "batch.ini", batch);
  const auto before = Snapshot(dir / "src");
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt");
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 1) << output;
  const std::string overwrite = ": a pass would overwrite what another reads or writes\n";
  EXPECT_NE(output.find("[Error] Batch file " + dir / "batch.ini" +
                        " : IDE_OUT=XE99 is no target; the accepted values are XE2, XE3, XE4, XE5, XE6, XE7, XE8, "
                        "XE9, DX10, CX10, BERLIN, DX11, CX11, TOKYO, RIO, 103\n"
                        "pairs 001 to 999 share the destination dst" +
                        overwrite +
                        "the destination of pairs 001 to 499 and pairs 501 to 999 (dst) is the source of pair 500" +
                        overwrite + "Nothing was converted.\n"),
            std::string::npos)
      << output.substr(0, 4000);
  EXPECT_LT(output.size(), 4000u) << "the refusal grows with the square of the batch";
  EXPECT_FALSE(std::filesystem::exists(dir / "dst"));
  EXPECT_EQ(Snapshot(dir / "src"), before);
}

// A link to a folder that no pair has made yet names that folder: a pair
// writing through it, or reading from it, meets the pair that makes it, and
// the batch is refused whole.
TEST(VexaBatchEndToEnd, ALinkThatDanglesIsTheFolderItNames) {
  struct Case {
    const char* name;
    const char* pair2;
    const char* refusal;
  };
  // clang-format off
  const Case cases[] = {
      {"destination", "Source_Path_002=B\r\nDestination_Path_002=lnk\r\n",
       " : pair 001 and pair 002 share the destination newd: a pass would overwrite"},
      {"source", "Source_Path_002=lnk2\r\nDestination_Path_002=out2\r\n",
       " : the destination of pair 001 (newd) is the source of pair 002: a pass would overwrite"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteSmallProject(dir / "A");
    WriteSmallProject(dir / "B");
    std::filesystem::create_directory_symlink("newd", dir / "lnk");
    std::filesystem::create_directory_symlink("lnk", dir / "lnk2");  // a chain
    WriteFile(dir / "batch.ini", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n"
                                 "Source_Path_001=A\r\nDestination_Path_001=newd\r\n" + std::string(c.pair2));
    const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                                 dir.path(), dir / "output.txt");
    const std::string output = ReadFile(dir / "output.txt");
    EXPECT_EQ(code, 1) << output;
    EXPECT_NE(output.find("[Error] Batch file " + dir / "batch.ini" + c.refusal), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(dir / "newd"));
    EXPECT_FALSE(std::filesystem::exists(dir / "out2"));
  }
}

// A program folder of the test's own: the built program with its rule data
// and library texts, beside a stand-in FM module (a shell script).
std::string ProgramFolderWithModule(const TempDir& dir, const std::string& module) {
  namespace fs = std::filesystem;
  const std::string bin = std::string(VEXA_BIN_DIR) + "/";
  const std::string prog = dir / "prog/";
  fs::create_directories(prog);
  std::error_code linked;
  fs::create_hard_link(bin + "Vexa", prog + "Vexa", linked);
  if (linked) fs::copy_file(bin + "Vexa", prog + "Vexa");
  fs::copy_file(bin + "vexa_rules.txt", prog + "vexa_rules.txt");
  for (const char* folder : {"vexa_lib", "Template_Project"}) fs::create_directory_symlink(bin + folder, prog + folder);
  WriteFile(prog + "Vexa_FM_addon", "#!/bin/sh\n" + module);
  fs::permissions(prog + "Vexa_FM_addon", fs::perms::owner_all);
  return prog;
}

// Two copies of the program, each with its rule database, converting into
// one destination at once: the first holds the folder for its whole pass
// (here it waits on its FM module, which answers when the test lets it), so
// the second says the folder is in use, writes nothing there and ends with
// exit code 1; the first then finishes its pass.
TEST(VexaBatchEndToEnd, OneCopyAtATimeConvertsIntoADestination) {
  TempDir dir;
  WriteSmallProject(dir / "src");
  const std::string gate = dir / "gate/";
  std::filesystem::create_directories(gate);
  ScopedEnv gateVariable("VEXA_TEST_GATE", gate);
  // Each answer waits for the test, at most 14 s (below the converter's
  // wait for a module, so nothing hangs); the project's three pictures keep
  // the first copy inside its pass for up to three times that.
  const std::string prog = ProgramFolderWithModule(dir, R"sh(echo call >> "$VEXA_TEST_GATE/calls"
end=$(( $(date +%s) + 14 ))
while [ ! -e "$VEXA_TEST_GATE/go" ] && [ "$(date +%s)" -lt "$end" ]; do sleep 0.05; done
printf 'PNG = {\r\n  0102}\r\n' > "$VEXA_FM_DIR/vexa_image.txt_temp"
mv "$VEXA_FM_DIR/vexa_image.txt_temp" "$VEXA_FM_DIR/vexa_image.txt"
)sh");
  const std::string out = dir / "out/";
  WriteFile(dir / "batch.ini", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\nSource_Path_001=" +
                                   dir / "src" + "\r\nDestination_Path_001=" + out + "\r\n");
  const std::vector<std::string> args = {"/CONFIG:" + (dir / "batch.ini")};

  auto first = std::async(std::launch::async,
                          [&] { return RunHeadless(prog + "Vexa", args, dir.path(), dir / "a/", dir / "a.txt"); });
  // The first copy is inside its pass once its module runs.
  for (int i = 0; i < 1200 && !std::filesystem::exists(gate + "calls"); ++i) ::usleep(50000);
  ASSERT_TRUE(std::filesystem::exists(gate + "calls")) << ReadFile(dir / "a.txt");
  const auto during = Snapshot(out);

  const int second = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", args, dir.path(), dir / "b/", dir / "b.txt");
  const std::string output = ReadFile(dir / "b.txt");
  EXPECT_EQ(second, 1) << output;
  EXPECT_NE(output.find("[Error] The destination folder " + out +
                        " is in use by another conversion (another copy of Vexa); nothing was converted into it"),
            std::string::npos)
      << output;
  // Unless the first copy went on meanwhile (its module waited in vain),
  // the destination is as the second found it.
  if (ReadFile(gate + "calls") == "call\n") {
    EXPECT_EQ(Snapshot(out), during);
  }

  WriteFile(gate + "go", "");
  EXPECT_EQ(first.get(), 0) << ReadFile(dir / "a.txt");
  EXPECT_NE(ReadFile(out + "VEXA_log.txt").find("\r\nOperation Complete\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(out + "MainForm.fmx"));
}

// Converting again into the same destination keeps the files of the first
// conversion that are not written anew, and links found there, and the log
// names each of them; what the pass writes again is not named.
TEST(VexaBatchEndToEnd, ConvertingAgainNamesTheFilesItKeeps) {
  TempDir dir;
  WriteSmallProject(dir / "src");
  WriteFile(dir / "src/notes.txt", "first");
  WriteFile(dir / "src/extra.txt", "extra");
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n"
            "Source_Path_001=src\r\nDestination_Path_001=dst\r\n");
  auto run = [&] {
    return RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(), dir.path(),
                       dir / "output.txt");
  };
  ASSERT_EQ(run(), 0) << ReadFile(dir / "output.txt");
  EXPECT_EQ(ReadFile(dir / "dst/VEXA_log.txt").find("keep existing"), std::string::npos);

  WriteFile(dir / "src/notes.txt", "second");
  std::filesystem::remove(dir / "dst/extra.txt");
  WriteFile(dir / "outside.txt", "outside");
  std::filesystem::create_symlink(dir / "outside.txt", dir / "dst/extra.txt");
  ASSERT_EQ(run(), 0) << ReadFile(dir / "output.txt");
  const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
  EXPECT_NE(log.find("\r\nkeep existing file : dst/notes.txt (not overwritten; it may be from an earlier "
                     "conversion)\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\r\nkeep existing link : dst/extra.txt (not followed, not overwritten)\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("keep existing file : dst/MainForm"), std::string::npos) << log;
  EXPECT_EQ(ReadFile(dir / "dst/notes.txt"), "first");
  EXPECT_EQ(ReadFile(dir / "outside.txt"), "outside");
}

// Forms no step can read are reported naming the source form and the
// cause, and land in the destination whole, with their units, under their
// own names: a streamed form that does not turn into text, a unit in UTF-16
// without a byte-order mark, a class name whose bytes are neither UTF-8 nor
// Windows-1252 text. The other forms convert.
TEST(VexaBatchEndToEnd, FormsThatCannotBeReadAreReportedAndKeptWhole) {
  TempDir dir;
  WriteSmallProject(dir / "src");
  const std::string unit = "unit X;\r\ninterface\r\nimplementation\r\nend.\r\n";
  std::string utf16;
  for (char c : unit) utf16 += std::string{c, '\0'};
  struct Kept {
    const char* name;
    std::string form, unit, message;
  };
  // clang-format off
  const Kept kept[] = {
      {"Broken", std::string("TPF0\x06TForm1\x05Form1\x00\x00", 18), unit,
       "Error converting Binary DFM file : src/Broken.dfm ("},
      {"Wide", "object Form1: TForm1\r\nend\r\n", utf16,
       "Unit file cannot be converted : src/Wide.pas (UTF-16 text, which is left as it is)"},
      {"Named", "object Form1: TForm1\r\n  object B: TBtn\x81\r\n  end\r\nend\r\n", unit,
       "Form file cannot be read : src/Named.dfm (line 2: the name 'TBtn\\x81' holds bytes that are neither UTF-8 "
       "nor Windows-1252 text)"},
      // Raw bytes are quoted escaped: the error stream and the log stay text.
      {"Raw", "\xD2S\x01\x02object Form1: TForm1\r\nend\r\n", unit,
       "Form file cannot be read : src/Raw.dfm (line 1: expected object, inherited or inline, found '\\xD2S')"},
      // Control characters of a name are escaped: the message stays one
      // line, and a name cannot pass for a message of its own.
      {"Bad\nName", "\xD2S", unit, "Form file cannot be read : src/Bad\\x0AName.dfm (line 1: "},
      {"Tab\tName\r\n[Error] forged", "\xD2S", unit,
       "Form file cannot be read : src/Tab\\x09Name\\x0D\\x0A[Error] forged.dfm (line 1: "},
  };
  // clang-format on
  for (const Kept& k : kept) {
    WriteFile(dir / ("src/" + std::string(k.name) + ".dfm"), k.form);
    WriteFile(dir / ("src/" + std::string(k.name) + ".pas"), k.unit);
  }
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n"
            "Source_Path_001=src\r\nDestination_Path_001=dst\r\n");
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt");
  const std::string output = ReadFile(dir / "output.txt");
  EXPECT_EQ(code, 1) << output;
  const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
  for (const Kept& k : kept) {
    SCOPED_TRACE(k.name);
    EXPECT_NE(output.find("[Error] " + k.message), std::string::npos) << output;
    EXPECT_NE(log.find(k.message), std::string::npos) << log;
    EXPECT_EQ(ReadFile(dir / ("dst/" + std::string(k.name) + ".dfm")), k.form);
    EXPECT_EQ(ReadFile(dir / ("dst/" + std::string(k.name) + ".pas")), k.unit);
    EXPECT_FALSE(std::filesystem::exists(dir / ("dst/" + std::string(k.name) + ".fmx")));
  }
  EXPECT_EQ(output.find(".fmx"), std::string::npos) << "no message names a form that was never written";
  EXPECT_EQ(output.find("\nName.dfm"), std::string::npos) << output;
  EXPECT_EQ(output.find("\n[Error] forged"), std::string::npos) << output;
  for (std::size_t at = log.find('\n'); at != std::string::npos; at = log.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && log[at - 1] == '\r') << "a line feed inside a log line at " << at;
  EXPECT_EQ(log.find('\t'), std::string::npos);
  EXPECT_TRUE(rtl::IsValidUtf8(output)) << output;
  EXPECT_TRUE(rtl::IsValidUtf8(log)) << log;
  EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(dir / "dst/MainForm.fmx")));
}

// Values the batch cannot take: an unknown target is an error that names the
// accepted values and converts nothing; unknown sections and keys and a
// switch that is neither TRUE nor FALSE are warnings on the error stream and
// in the log, and the pair converts; a key or a section given again is read
// where it first stands, and each later one is a warning that says which
// value is taken; "/CONFIG:" without a file is an error.
TEST(VexaBatchEndToEnd, BadBatchValuesAreNamed) {
  struct Case {
    const char* name;
    std::string settings;  // before [Vexa_Path]; empty: "/CONFIG:" alone
    int code;
    std::vector<std::string> output;  // lines the program writes
    std::vector<std::string> log;     // lines of the pass's log; empty: no pass
    std::string after = {};           // after the first pair
  };
  // clang-format off
  const Case cases[] = {
      {"unknown target", "[Vexa_Setting]\r\nIDE_OUT=XE99\r\nVCL_To_FMX=TRUE\r\n", 1,
       {" : IDE_OUT=XE99 is no target; the accepted values are XE2, XE3, XE4, XE5, XE6, XE7, XE8, XE9, DX10, CX10, "
        "BERLIN, DX11, CX11, TOKYO, RIO, 103\nNothing was converted."}, {}},
      {"misspelt names", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Opti9n]\r\n"
       "Image_Conversion=FALSE\r\n[Vexa_Option]\r\nImage_Csnversion=FALSE\r\nTImage_Button=Yes\r\n", 0,
       {" : unknown section [Vexa_Opti9n] is ignored", " : unknown key Image_Csnversion in [Vexa_Option] is ignored",
        " : TImage_Button=Yes is neither TRUE nor FALSE: left as it was, TRUE"},
       {"[Warning] Batch file {batch} : unknown section [Vexa_Opti9n] is ignored",
        "[Warning] Batch file {batch} : unknown key Image_Csnversion in [Vexa_Option] is ignored",
        "[Warning] Batch file {batch} : TImage_Button=Yes is neither TRUE nor FALSE: left as it was, TRUE"}},
      {"no batch file", "", 1, {"[Error] No batch file named: write /CONFIG:<batch file>"}, {}},
      {"keys given again", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\nvcl_to_fmx=FALSE\r\n", 0,
       {" : key vcl_to_fmx is given again in [Vexa_Setting] on line 4 (FALSE): the first value is taken (TRUE, line 3)",
        " : key Destination_Path_001 is given again in [Vexa_Path] on line 8 (src): the first value is taken (dst, "
        "line 7)",
        " : key Destination_Path_001 is given again in [Vexa_Path] on line 10 (elsewhere): the first value is taken "
        "(dst, line 7)",
        " : key Source_Path_002 in [Vexa_Path] on line 11 (src) is ignored: only the first [Vexa_Path] section is read"},
       {"[Warning] Batch file {batch} : key Destination_Path_001 is given again in [Vexa_Path] on line 8 (src): the "
        "first value is taken (dst, line 7)"},
       "Destination_Path_001=src\r\n[Vexa_Path]\r\nDestination_Path_001=elsewhere\r\nSource_Path_002=src\r\n"},
      // A project listed without its other folder is not converted: a box
      // says so, once the pairs that are whole have run.
      {"half pairs", "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n", 1,
       {"[Warning] Batch file {batch} : pair 002 is not converted: Source_Path_002 on line 7 (src2) has no "
        "Destination_Path_002\n"
        "pair 003 is not converted: Source_Path_003 on line 8 (src3) has an empty Destination_Path_003 (line 9)\n"
        "pair 004 is not converted: Source_Path_004 (line 11) and Destination_Path_004 (line 12) are empty\n"
        "pair 005 is not converted: Destination_Path_005 on line 10 (dst5) has no Source_Path_005\n"
        "pair 006 is not converted: Source_Path_006 on line 13 is empty and has no Destination_Path_006\n"
        "line 14 of [Vexa_Path] (Source_Path_007 src7) is no key (no \"=\"): it is ignored"},
       {"[Warning] Batch file {batch} : pair 002 is not converted: Source_Path_002 on line 7 (src2) has no "
        "Destination_Path_002",
        "[Warning] Batch file {batch} : line 14 of [Vexa_Path] (Source_Path_007 src7) is no key (no \"=\"): it is "
        "ignored"},
       "Source_Path_002=src2\r\nSource_Path_003=src3\r\nDestination_Path_003=\r\nDestination_Path_005=dst5\r\n"
       "Source_Path_004=\r\nDestination_Path_004=\r\nSource_Path_006=\r\nSource_Path_007 src7\r\n"},
      // Lines no read finds: keys above the first section, a line of a
      // second [Vexa_Path] without "=", lines whose key is empty, a section
      // line without "]". Each is named in the box with its number and text.
      {"lines outside a pair", "; pairs\r\nSource_Path_002=src\r\nDestination_Path_002=elsewhere\r\n"
       "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n", 1,
       {"[Warning] Batch file {batch} : line 2 (Source_Path_002=src) stands before any section: it is ignored\n"
        "line 3 (Destination_Path_002=elsewhere) stands before any section: it is ignored\n"
        "line 10 of [Vexa_Path] (=src) has an empty key (nothing before \"=\"): it is ignored\n"
        "line 12 of [Vexa_Path] (Source_Path_003 src) is no key (no \"=\"): it is ignored\n"
        "line 13 of [Vexa_Path] (= elsewhere) has an empty key (nothing before \"=\"): it is ignored\n"
        "line 14 of [Vexa_Path] ([Vexa_Path) is no section (no \"]\"): it is ignored\n"},
       {"[Warning] Batch file {batch} : line 2 (Source_Path_002=src) stands before any section: it is ignored",
        "[Warning] Batch file {batch} : line 12 of [Vexa_Path] (Source_Path_003 src) is no key (no \"=\"): it is "
        "ignored"},
       "=src\r\n[Vexa_Path]\r\nSource_Path_003 src\r\n  = elsewhere\r\n[Vexa_Path\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteSmallProject(dir / "src");
    const std::string batch = dir / "batch.ini";
    WriteFile(batch, c.settings + "[Vexa_Path]\r\nSource_Path_001=src\r\nDestination_Path_001=dst\r\n" + c.after);
    const std::string argument = c.settings.empty() ? "/CONFIG:" : "/CONFIG:" + batch;
    const int code =
        RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {argument}, dir.path(), dir.path(), dir / "output.txt");
    const std::string output = ReadFile(dir / "output.txt");
    EXPECT_EQ(code, c.code) << output;
    for (const std::string& line : c.output)
      EXPECT_NE(output.find(engine::StrTran(line, "{batch}", batch)), std::string::npos) << line << "\n" << output;
    if (c.log.empty()) {
      EXPECT_FALSE(std::filesystem::exists(dir / "dst")) << "nothing converted";
      continue;
    }
    const std::string log = ReadFile(dir / "dst/VEXA_log.txt");
    for (const std::string& line : c.log)
      EXPECT_NE(log.find("\r\n" + engine::StrTran(line, "{batch}", batch) + "\r\n"), std::string::npos) << line << "\n"
                                                                                                        << log;
    EXPECT_NE(log.find("Operation Complete"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere"));
  }
}

// Inherited forms number the objects they reorder ("object B: TButton [1]").
// Such a form converts exactly like the same form without the numbers, which
// stay on their lines, and no mapped object keeps its VCL position lines.
TEST(VexaBatchEndToEnd, ObjectsWithAnOrderIndexConvertLikeTheOthers) {
  TempDir dir;
  const std::string fixture = std::string(VEXA_SOURCE_DIR) + "/converter/app/pass/tests/fixtures/indexed/";
  const std::regex index(" \\[[0-9]+\\]$");
  for (const char* name : {"Customers.dfm", "Customers.pas"}) {
    const std::string text = ReadFile(fixture + name);
    WriteFile(dir / "indexed/" + name, text);
    std::string plain;
    for (const std::string& line : rtl::SplitLines(text)) plain += std::regex_replace(line, index, "") + "\r\n";
    WriteFile(dir / "plain/" + name, plain);
  }
  WriteFile(dir / "batch.ini",
            "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n"
            "Source_Path_001=indexed\r\nDestination_Path_001=out-indexed\r\n"
            "Source_Path_002=plain\r\nDestination_Path_002=out-plain\r\n");
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt");
  ASSERT_EQ(code, 0) << ReadFile(dir / "output.txt");

  for (const char* name : {"Customers.fmx", "Customers.pas"}) {
    SCOPED_TRACE(name);
    const auto indexed = rtl::SplitLines(ReadFile(dir / "out-indexed/" + name));
    const auto plain = rtl::SplitLines(ReadFile(dir / "out-plain/" + name));
    ASSERT_EQ(indexed.size(), plain.size());
    int kept = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
      if (std::regex_search(indexed[i], index)) ++kept;
      EXPECT_EQ(std::regex_replace(indexed[i], index, ""), plain[i]) << "line " << i + 1;
    }
    if (std::string(name) == "Customers.fmx") {
      EXPECT_EQ(kept, 8);
    }
  }
  // Below the form itself, only the image list, which is no control, keeps
  // Left and Top; no control keeps a caption.
  const auto fmx = rtl::SplitLines(ReadFile(dir / "out-indexed/Customers.fmx"));
  std::string object;
  for (std::size_t i = 1; i < fmx.size(); ++i) {
    const std::string t = rtl::Trim(fmx[i]);
    if (rtl::StartsWith(t, "object ") || rtl::StartsWith(t, "inherited ")) object = t;
    if (!object.empty() &&
        (rtl::StartsWith(t, "Left =") || rtl::StartsWith(t, "Top =") || rtl::StartsWith(t, "Caption ="))) {
      EXPECT_TRUE(rtl::StartsWith(object, "object imlIcons:")) << object << ": " << t;
    }
  }
  EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(dir / "out-indexed/Customers.fmx")));
}

// Forms and units with old Mac line ends (a lone CR), Unix ones or a mix
// convert exactly like those with Windows line ends.
TEST(VexaBatchEndToEnd, AnyLineEndsConvertAlike) {
  TempDir dir;
  const std::string fixture = std::string(VEXA_SOURCE_DIR) + "/converter/app/pass/tests/fixtures/indexed/";
  const std::pair<const char*, const char*> variants[] = {{"crlf", "\r\n"}, {"cr", "\r"}, {"lf", "\n"}, {"mixed", ""}};
  std::string batch = "[Vexa_Setting]\r\nIDE_OUT=RIO\r\nVCL_To_FMX=TRUE\r\n[Vexa_Path]\r\n";
  int pair = 0;
  for (const auto& [folder, end] : variants) {
    for (const char* name : {"Customers.dfm", "Customers.pas"}) {
      std::string text;
      int n = 0;
      for (const std::string& line : rtl::SplitLines(ReadFile(fixture + name)))
        text += line + (*end ? std::string(end) : std::string(n++ % 3 == 0 ? "\r" : n % 3 == 1 ? "\n" : "\r\n"));
      WriteFile(dir / (std::string(folder) + "/" + name), text);
    }
    const std::string no = "00" + std::to_string(++pair);
    batch += "Source_Path_" + no + "=" + folder + "\r\nDestination_Path_" + no + "=out-" + folder + "\r\n";
  }
  WriteFile(dir / "batch.ini", batch);
  const int code = RunHeadless(std::string(VEXA_BIN_DIR) + "/Vexa", {"/CONFIG:" + (dir / "batch.ini")}, dir.path(),
                               dir.path(), dir / "output.txt");
  ASSERT_EQ(code, 0) << ReadFile(dir / "output.txt");
  for (const char* name : {"Customers.fmx", "Customers.pas"}) {
    const std::string expected = ReadFile(dir / "out-crlf/" + name);
    EXPECT_NE(expected.find("TTabControl"), std::string::npos);
    for (const char* folder : {"cr", "lf", "mixed"})
      EXPECT_EQ(ReadFile(dir / ("out-" + std::string(folder) + "/" + name)), expected) << folder << " " << name;
  }
}

}  // namespace
}  // namespace vexa::app
