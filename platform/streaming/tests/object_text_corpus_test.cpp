// The forms of a real application, written by the class library itself.
#include <gtest/gtest.h>

#include <filesystem>

#include "form_corpus.h"
#include "vexa/streaming/object_text.h"
#include "vexa/testing/shared_data.h"

namespace vexa::streaming {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> CorpusForms() { return FormFiles(kCorpusForms); }

TEST(ObjectTextCorpus, EveryFormParsesAndWritesBackByteForByte) {
  VEXA_REQUIRE_SHARED(kCorpusForms);
  const auto forms = CorpusForms();
  ASSERT_FALSE(forms.empty());
  for (const fs::path& path : forms) {
    const std::string bytes = ReadBytes(path);
    ParseResult r = ParseObjectText(bytes);
    ASSERT_TRUE(r.ok()) << path.filename() << " line " << r.error->line << ": " << r.error->message;
    EXPECT_FALSE(r.root.name.empty()) << path.filename();
    const std::string written = WriteObjectText(r.root);
    EXPECT_TRUE(written == bytes) << path.filename() << " differs from line " << FirstDifferentLine(written, bytes);
  }
}

// The example project of this repository: every form file, whatever the case
// of its extension, reads and writes back unchanged.
TEST(ObjectTextCorpus, ExampleProjectFormsRoundTrip) {
  int forms = 0;
  for (const fs::path& path : FormFiles(kExampleForms)) {
    ++forms;
    const std::string bytes = FormTextOf(path);
    ParseResult r = ParseObjectText(bytes);
    ASSERT_TRUE(r.ok()) << path.filename() << " line " << r.error->line << ": " << r.error->message;
    EXPECT_TRUE(WriteObjectText(r.root) == bytes) << path.filename();
  }
  EXPECT_GE(forms, 4);
}

// Every value written from its content alone, without the layout it was
// read with, comes out as the class library wrote it.
void CheckCanonical(const std::string& file, const std::vector<Property>& properties, int& checked,
                    std::vector<std::string>& mismatches) {
  for (const Property& p : properties) {
    if (p.value.kind == ValueKind::Collection) {
      for (const CollectionItem& item : p.value.collection) CheckCanonical(file, item.properties, checked, mismatches);
      continue;
    }
    Value bare = p.value;
    ClearLayouts(bare);
    ++checked;
    if (CanonicalLayout(bare) != p.value.raw)
      mismatches.push_back(file + ":" + std::to_string(p.line) + " " + p.name + " = " + p.value.raw[0].text);
  }
}

void CheckCanonical(const std::string& file, const ObjectNode& node, int& checked,
                    std::vector<std::string>& mismatches) {
  CheckCanonical(file, node.properties, checked, mismatches);
  for (const ObjectNode& child : node.children) CheckCanonical(file, child, checked, mismatches);
}

TEST(ObjectTextCorpus, ValuesBuiltInCodeAreLaidOutAsTheClassLibraryDoes) {
  VEXA_REQUIRE_SHARED(kCorpusForms);
  int checked = 0;
  std::vector<std::string> mismatches;
  for (const fs::path& path : CorpusForms()) {
    ParseResult r = ParseObjectText(ReadBytes(path));
    ASSERT_TRUE(r.ok()) << path.filename();
    CheckCanonical(path.filename().string(), r.root, checked, mismatches);
  }
  EXPECT_GT(checked, 1000);
  std::string shown;
  for (std::size_t i = 0; i < mismatches.size() && i < 10; ++i) shown += mismatches[i] + "\n";
  EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " values differ, first:\n" << shown;
}

}  // namespace
}  // namespace vexa::streaming
