// The exchange with the FM module, through stand-in modules: how the module is
// started and where, what it finds, and every way it can fail to answer.
#include "vexa/engine/fm_exchange.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "pictures_test_support.h"
#include "vexa/engine/button_images.h"

namespace vexa::engine {
namespace {

using namespace picturetest;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The stand-ins write what they saw to the file this variable names.
class RecordFile {
 public:
  RecordFile() : path_(dir_ / "record.txt") { ::setenv("VEXA_TEST_RECORD", path_.c_str(), 1); }
  ~RecordFile() { ::unsetenv("VEXA_TEST_RECORD"); }
  const std::string& path() const { return path_; }
  std::string Text() const { return testing::Exists(path_) ? ReadFile(path_) : std::string("(no record)"); }

 private:
  TempDir dir_;
  std::string path_;
};

// Records its arguments, its folder, the exchange folder's mode and files,
// then answers with a two-byte PNG block.
constexpr const char* kRecordingModule = R"sh(dir="$VEXA_FM_DIR"
{
  echo "args: $*"
  echo "pwd: $(pwd)/"
  echo "mode: $(stat -c %a "$dir")"
  echo "files: $(cd "$dir" && ls | tr '\n' ' ')"
  echo "dir: $dir"
} > "$VEXA_TEST_RECORD"
printf 'PNG = {\r\n  0102}\r\n' > "$dir/vexa_image.txt_temp"
mv "$dir/vexa_image.txt_temp" "$dir/vexa_image.txt"
)sh";

std::string ImageObject(std::string_view name) {
  return "  object " + std::string(name) + ": TImage\r\n    Left = 8\r\n" +
         BinaryLine(4, "Picture.Data", PictureValue("TBitmap", Bmp24(Picture(1)))) + "  end\r\n";
}

std::string FormWith(const std::string& objects) { return "object Form1: TForm1\r\n" + objects + "end\r\n"; }

std::string Line(const std::string& record, std::string_view key) {
  for (const std::string& line : rtl::SplitLines(record))
    if (rtl::StartsWith(line, std::string(key) + ": ")) return line.substr(key.size() + 2);
  return "(none)";
}

TEST(FmExchange, StartsTheModuleFromTheProgramFolderWithAnArgumentListInAPrivateFolder) {
  const std::string glyph = BinaryLine(2, "Glyph.Data", GlyphValue(Picture(1)));
  const std::string list = BinaryLine(
      2, "Bitmap", graphics::testing::BuildImageList({Picture(1), Picture(2), Picture(3)}, 16, 16, 4, true, 24));
  struct Case {
    const char* cls;
    std::string objectText;
    const char* args;
    const char* files;
    std::string answer;
  };
  // clang-format off
  const Case cases[] = {
      {"TBitBtn", "object Button1: TBitBtn\r\n" + glyph, "/convert", "vexa_image.png vexa_image.src ",
       "    MultiResBitmap = <\r\n      item\r\nPNG = {\r\n  0102}\r\n\r\n      end>\r\n"},
      {"TImageList", "object ImageList1: TImageList\r\n" + list, "/convert-il 3",
       "vexa_image.src vexa_image_IL_B0.png vexa_image_IL_B1.png vexa_image_IL_B2.png ", "PNG = {\r\n  0102}\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    StandInModule module(kRecordingModule);
    RecordFile record;
    PictureServices s(module.programFolder());
    EXPECT_EQ(Convert_Image_With_Addon(s.services, c.objectText, c.cls, "Form.dfm"), c.answer);
    const std::string seen = record.Text();
    EXPECT_EQ(Line(seen, "args"), c.args);
    EXPECT_EQ(Line(seen, "pwd"), module.programFolder());
    EXPECT_EQ(Line(seen, "mode"), "700");
    EXPECT_EQ(Line(seen, "files"), c.files);
    EXPECT_FALSE(testing::Exists(Line(seen, "dir"))) << "the exchange folder and its files are gone";
    EXPECT_TRUE(s.messages.shown.empty());
  }
}

// No picture line, or a picture that cannot be read: the module is not
// started, and nothing is shown but the log line of the unreadable glyph.
TEST(FmExchange, ObjectsWithoutAPictureNeverStartTheModule) {
  StandInModule module(kRecordingModule);
  RecordFile record;
  PictureServices s(module.programFolder());
  TempDir dir;
  const std::string form = dir / "Form.dfm";
  const std::string noGlyph = "  object Button1: TBitBtn\r\n    Caption = 'No glyph'\r\n  end\r\n";
  WriteFile(form, FormWith(noGlyph + "  object Button2: TBitBtn\r\n" +
                           BinaryLine(4, "Glyph.Data", WithLength("BM" + std::string(60, 'x'))) + "  end\r\n"));
  FM_ConvertButtonImage(s.services, form, "TBitBtn", false);
  EXPECT_FALSE(testing::Exists(record.path())) << record.Text();
  EXPECT_EQ(ReadFile(form), FormWith(noGlyph + "  object Button2: TBitBtn\r\n  end\r\n"));
  EXPECT_TRUE(s.messages.shown.empty());
  ASSERT_EQ(s.log.lines().size(), 1u);
  EXPECT_TRUE(rtl::StartsWith(s.log.lines()[0], "     Error Importing Image : object Button2: TBitBtn (")) << s.Log();
}

// Time that passes at once, sleep by sleep, while the module whose process
// number the record holds runs, and otherwise stands still (a minute of real
// time at most): a module that never answers is timed out only once it has
// started and said who it is, however slowly a busy machine starts it, and
// every other module is waited for until it answers or ends by itself.
class TimeRunsWhileTheRecordedModuleRuns final : public rtl::Clock {
 public:
  explicit TimeRunsWhileTheRecordedModuleRuns(std::string record) : record_(std::move(record)) {}
  TimePoint Now() override { return now_; }
  void SleepFor(Duration d) override {
    const int pid = testing::Exists(record_) ? std::atoi(ReadFile(record_).c_str()) : 0;
    if ((pid > 0 && ::kill(pid, 0) == 0) || std::chrono::steady_clock::now() > realLimit_) {
      now_ += d;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

 private:
  std::string record_;
  TimePoint now_{};
  std::chrono::steady_clock::time_point realLimit_ = std::chrono::steady_clock::now() + std::chrono::minutes(1);
};

// The script's process number, moved into the record whole.
constexpr const char* kRecordThisModule =
    "echo $$ > \"$VEXA_TEST_RECORD.part\"\nmv \"$VEXA_TEST_RECORD.part\" \"$VEXA_TEST_RECORD\"\n";

// A module that does not answer in time is ended, one that ends without an
// answer or cannot be started is reported at once; in every case the object
// loses its VCL picture and gets nothing, and the log names the form.
TEST(FmExchange, EveryWayTheModuleFailsIsShownAndTheObjectGoesOnWithoutPicture) {
  struct Case {
    const char* what;
    const char* script;  // nullptr: no module at all
    std::string box;     // after "Error in Vexa FM Module (TImage)"
    std::string cause;
  };
  const std::string neverAnswers = std::string(kRecordThisModule) + "exec sleep 60\n";
  // clang-format off
  const Case cases[] = {
      {"never answers", neverAnswers.c_str(), "", "(no answer within 17.28 s; the module was ended)"},
      {"ends without answer", "exit 3\n", " : {program} ended with exit code 3 without an answer",
       "({program} ended with exit code 3 without an answer)"},
      {"cannot be started", nullptr, " : cannot start {program}: No such file or directory",
       "(cannot start {program}: No such file or directory)"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<StandInModule> module;
    TempDir empty;
    if (c.script) module.emplace(c.script);
    RecordFile record;
    TimeRunsWhileTheRecordedModuleRuns clock(record.path());
    PictureServices s(module ? module->programFolder() : empty.path(), &clock);
    const std::string program = (module ? module->programFolder() : empty.path()) + "Vexa_FM_addon";
    auto expand = [&](std::string text) {
      const std::size_t at = text.find("{program}");
      return at == std::string::npos ? text : text.replace(at, 9, program);
    };
    TempDir dir;
    const std::string form = dir / "Form.dfm";
    WriteFile(form, FormWith(ImageObject("Image1")));
    FM_ConvertButtonImage(s.services, form, "TImage", false);

    EXPECT_EQ(ReadFile(form), FormWith("  object Image1: TImage\r\n    Left = 8\r\n  end\r\n"));
    ASSERT_EQ(s.messages.shown.size(), 1u);
    const bool timeout = std::string(c.what) == "never answers";
    EXPECT_EQ(s.messages.shown[0].text,
              (timeout ? "[TIMEOUT] " : "") + std::string("Error in Vexa FM Module (TImage)") + expand(c.box));
    EXPECT_EQ(s.messages.shown[0].caption, "Error");
    EXPECT_EQ(s.messages.shown[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(s.Log(), "     " + std::string(timeout ? "[TIMEOUT] " : "") + "Error in Vexa FM Module (TImage) : " +
                           form + " : object Image1: TImage " + expand(c.cause) + "\r\n");
    if (timeout) {
      const int pid = std::atoi(record.Text().c_str());
      ASSERT_GT(pid, 0);
      EXPECT_EQ(::kill(pid, 0), -1) << "the module still runs";
      EXPECT_EQ(errno, ESRCH);
    }
  }
}

// The first module answers only long after its time; the second answers at
// once. The late answer never reaches the second object, which gets its own.
TEST(FmExchange, ALateAnswerNeverLandsInTheNextObject) {
  StandInModule module(R"sh(dir="$VEXA_FM_DIR"
if [ ! -e "$VEXA_TEST_RECORD" ]; then
)sh" + std::string(kRecordThisModule) +
                       R"sh(  sleep 4
  printf 'PNG = {\r\n  4C415445}\r\n' > "$dir/vexa_image.txt_temp"
  mv "$dir/vexa_image.txt_temp" "$dir/vexa_image.txt"
  exit 0
fi
printf 'PNG = {\r\n  0102}\r\n' > "$dir/vexa_image.txt_temp"
mv "$dir/vexa_image.txt_temp" "$dir/vexa_image.txt"
)sh");
  RecordFile record;
  TimeRunsWhileTheRecordedModuleRuns clock(record.path());
  PictureServices s(module.programFolder(), &clock);
  TempDir dir;
  const std::string form = dir / "Form.dfm";
  WriteFile(form, FormWith(ImageObject("Image1") + ImageObject("Image2")));
  FM_ConvertButtonImage(s.services, form, "TImage", false);

  EXPECT_EQ(ReadFile(form), FormWith("  object Image1: TImage\r\n    Left = 8\r\n  end\r\n"
                                     "  object Image2: TImage\r\n    Left = 8\r\n"
                                     "    MultiResBitmap = <\r\n      item\r\nPNG = {\r\n  0102}\r\n\r\n      end>\r\n"
                                     "  end\r\n"));
  ASSERT_EQ(s.messages.shown.size(), 1u);
  EXPECT_EQ(s.messages.shown[0].text, "[TIMEOUT] Error in Vexa FM Module (TImage)");
}

}  // namespace
}  // namespace vexa::engine
