// Real forms written as streamed forms come back as the same text, byte for
// byte: the reader and the object-text writer agree with the class library's
// layout for everything these forms hold.
#include <gtest/gtest.h>

#include "form_corpus.h"
#include "vexa/streaming/streamed_form.h"
#include "vexa/testing/shared_data.h"
#include "vexa/testing/streamed_form_writer.h"

namespace vexa::streaming {
namespace {

namespace fs = std::filesystem;
using testing::StreamedFormOptions;

// With the resource header, UTF-16 strings and extended floats; bare, with
// UTF-8 strings and doubles.
const StreamedFormOptions kVariants[] = {{true, false, false}, {false, true, true}};

// Every form of the folder, written streamed, reads back as the text the
// class library writes for it. `sameAsFile`: that text is the file itself.
int CheckFolder(const std::string& folder, bool sameAsFile) {
  int forms = 0;
  for (const fs::path& path : FormFiles(folder)) {
    const std::string file = FormTextOf(path);
    ParseResult parsed = ParseObjectText(file);
    EXPECT_TRUE(parsed.ok()) << path.filename();
    if (!parsed.ok()) continue;
    ++forms;
    ObjectNode bare = parsed.root;
    ClearLayouts(bare);
    const std::string expected = WriteObjectText(bare);
    if (sameAsFile) {
      EXPECT_TRUE(expected == file) << path.filename() << " differs from line " << FirstDifferentLine(expected, file);
    }
    for (const StreamedFormOptions& options : kVariants) {
      SCOPED_TRACE(path.filename().string() + (options.resourceHeader ? " with header" : " bare"));
      const std::string stream = testing::WriteStreamedForm(parsed.root, options);
      EXPECT_TRUE(IsStreamedForm(stream));
      StreamedFormText back = StreamedFormToText(stream);
      if (!back.ok()) {
        ADD_FAILURE() << back.error->ToString();
        continue;
      }
      EXPECT_TRUE(back.text == expected) << "differs from line " << FirstDifferentLine(back.text, expected);
    }
  }
  return forms;
}

TEST(StreamedFormRoundTrip, CorpusForms) {
  VEXA_REQUIRE_SHARED(kCorpusForms);
  EXPECT_GE(CheckFolder(kCorpusForms, true), 30);
}

// Our example forms are written by hand, and one string of AboutBox.DFM
// doubles a quote where the class library writes #39; all else matches.
TEST(StreamedFormRoundTrip, ExampleProjectForms) { EXPECT_GE(CheckFolder(kExampleForms, false), 4); }

}  // namespace
}  // namespace vexa::streaming
