// Damaged forms through the whole unit pipeline: real forms mutated by byte
// flips, cuts and deleted, doubled or inserted lines. Whatever the damage,
// the conversion never crashes, never touches the source, and either writes
// a form that reads as object text, beside a unit that keeps its blocks, or
// reports the form it could not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "vexa/engine/testing/fake_services.h"
#include "vexa/engine/testing/pascal_structure.h"
#include "vexa/engine/unit_converter.h"
#include "vexa/rtl/text.h"
#include "vexa/rtl/textfile.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/shared_data.h"
#include "vexa/testing/temp_dir.h"

namespace vexa::engine {
namespace {

using vexa::testing::ReadFile;
using vexa::testing::TempDir;
using vexa::testing::WriteFile;

// The forms to damage, with a unit that fits each: the examples and, where
// the shared corpus is there, its forms.
std::vector<std::string> SourceForms() {
  std::vector<std::string> forms;
  for (const std::string& folder :
       {std::string(VEXA_SOURCE_DIR) + "/examples", vexa::testing::SharedPath("corpus/heidisql")}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (rtl::EqualsIgnoreCase(e.path().extension().string(), ".dfm")) forms.push_back(e.path().string());
  }
  std::sort(forms.begin(), forms.end());
  return forms;
}

std::string Mutate(const std::string& text, std::mt19937& random) {
  auto pick = [&](std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  std::string out = text;
  auto lines = rtl::SplitLines(text);
  switch (pick(6)) {
    case 0:  // byte flips
      for (int k = 0, n = 1 + static_cast<int>(pick(8)); k < n && !out.empty(); ++k)
        out[pick(out.size())] ^= static_cast<char>(1 << pick(8));
      return out;
    case 1:  // cut short
      return out.substr(0, pick(out.size() + 1));
    case 2:  // a line deleted
      if (!lines.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size())));
      break;
    case 3:  // a line doubled
      if (!lines.empty()) {
        const std::size_t at = pick(lines.size());
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
      }
      break;
    case 4: {  // a line of the notation where it does not belong
      static const char* const kPieces[] = {"end",
                                            "  object X: TButton",
                                            "  item",
                                            "  end>",
                                            "  Caption = 'open",
                                            "  Glyph.Data = {",
                                            "  Items.Strings = (",
                                            "inherited",
                                            "}",
                                            ")"};
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick(lines.size() + 1)), kPieces[pick(10)]);
      break;
    }
    default:  // random bytes in place of a line
      if (!lines.empty()) {
        std::string junk(pick(40), ' ');
        for (char& c : junk) c = static_cast<char>(pick(256));
        lines[pick(lines.size())] = junk;
      }
      break;
  }
  return rtl::JoinLines(lines);
}

TEST(PipelineMutation, DamagedFormsConvertOrAreReported) {
  const std::vector<std::string> forms = SourceForms();
  ASSERT_FALSE(forms.empty());
  std::mt19937 random(20261217);
  constexpr int kCases = 200;
  int reported = 0;
  for (int n = 0; n < kCases; ++n) {
    const std::string& original = forms[static_cast<std::size_t>(n) % forms.size()];
    const std::string mutated = Mutate(ReadFile(original), random);
    SCOPED_TRACE("case " + std::to_string(n) + " from " + original);

    TempDir dir;
    fakes::FakeServices fake(dir / "user/", dir / "program/");
    std::filesystem::create_directories(dir / "user");
    ui::AddEngineControls(fake.options);
    fake.options.SetText("ediDestDir", dir / "dst");
    fake.options.SetText("ediDir_Partenza", dir / "src");
    fake.options.SetChecked("cbUpdateSourceCode", true);
    fake.context.K_VEXA_IDE_OUTPUT = "DX103";
    fake.context.K_VEXA_IDE_OUTPUT_FMX = true;
    fake.rules.clearProperties = {{1, true, "TButton", "Ctl3D", true, true, true},
                                  {2, true, "TPanel", "BevelOuter", true, true, true}};
    fake.rules.positions = {{1, true, "TButton", true, true, true},
                            {2, true, "TLabel", true, true, true},
                            {3, true, "TPanel", true, true, true},
                            {4, true, "TEdit", true, true, true}};
    const std::string unit =
        "unit Form1;\r\ninterface\r\nuses Vcl.Forms, Vcl.StdCtrls;\r\ntype\r\n"
        "  TForm1 = class(TForm)\r\n  end;\r\nimplementation\r\n{$R *.dfm}\r\nend.\r\n";
    WriteFile(dir / "src/Form1.dfm", mutated);
    WriteFile(dir / "src/Form1.pas", unit);

    PipelineSteps steps(fake.services);
    UnitConverter converter(fake.services, steps);
    bool failed = false;
    try {
      converter.ConvertFile(dir / "src/Form1.dfm", false);
    } catch (const std::exception& e) {
      failed = true;  // the pass reports it
    }
    EXPECT_EQ(ReadFile(dir / "src/Form1.dfm"), mutated);
    EXPECT_EQ(ReadFile(dir / "src/Form1.pas"), unit);
    bool boxed = false;
    for (const auto& m : fake.messages.shown) boxed = boxed || m.icon == ui::MessageIcon::Error;
    if (failed || boxed) {
      ++reported;
      continue;
    }
    const std::string output = dir / "dst/Form1.fmx";
    ASSERT_TRUE(std::filesystem::exists(output));
    std::string error;
    EXPECT_TRUE(streaming::IsWellFormedObjectText(ReadFile(output), &error)) << error << "\n--- input:\n"
                                                                             << mutated.substr(0, 2000);
    EXPECT_EQ(pascal_check::ConvertedUnitFaults("Form1.pas", unit, ReadFile(dir / "dst/Form1.pas")), "");
  }
  // The damage is real: many cases are refused, many still convert.
  EXPECT_GT(reported, kCases / 10);
  EXPECT_LT(reported, kCases);
}

}  // namespace
}  // namespace vexa::engine
