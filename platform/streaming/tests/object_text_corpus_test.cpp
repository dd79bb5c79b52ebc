// The forms of a real application, written by the class library itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "vexa/streaming/object_text.h"

namespace vexa::streaming {
namespace {

namespace fs = std::filesystem;

const std::string kCorpus = VEXA_SOURCE_DIR "/../shared/corpus/heidisql";

std::vector<fs::path> CorpusForms() {
  std::vector<fs::path> forms;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(kCorpus, ec))
    if (e.is_regular_file() && e.path().extension() == ".dfm") forms.push_back(e.path());
  std::sort(forms.begin(), forms.end());
  return forms;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// 1-based number of the first line where two texts differ.
int FirstDifferentLine(const std::string& a, const std::string& b) {
  auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return 1 + static_cast<int>(std::count(a.begin(), ia, '\n'));
}

TEST(ObjectTextCorpus, EveryFormParsesAndWritesBackByteForByte) {
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
  const auto forms = CorpusForms();
  ASSERT_FALSE(forms.empty());
  for (const fs::path& path : forms) {
    const std::string bytes = ReadBytes(path);
    ParseResult r = ParseObjectText(bytes);
    ASSERT_TRUE(r.ok()) << path.filename() << " line " << r.error->line << ": " << r.error->message;
    EXPECT_FALSE(r.root.name.empty()) << path.filename();
    const std::string written = WriteObjectText(r.root);
    EXPECT_TRUE(written == bytes) << path.filename() << " differs from line "
                                  << FirstDifferentLine(written, bytes);
  }
}

// The example project of this repository: every form file, whatever the case
// of its extension, reads and writes back unchanged.
TEST(ObjectTextCorpus, ExampleProjectFormsRoundTrip) {
  int forms = 0;
  for (const auto& e : fs::directory_iterator(VEXA_SOURCE_DIR "/examples")) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".dfm" && ext != ".fmx" && ext != ".xfm") continue;
    ++forms;
    const std::string bytes = ReadBytes(e.path());
    ParseResult r = ParseObjectText(bytes);
    ASSERT_TRUE(r.ok()) << e.path().filename() << " line " << r.error->line << ": " << r.error->message;
    EXPECT_TRUE(WriteObjectText(r.root) == bytes) << e.path().filename();
  }
  EXPECT_GE(forms, 4);
}

void ClearLayouts(Value& v) {
  v.raw.clear();
  if (v.kind == ValueKind::Float) v.text.clear();  // written from the number
  for (Value& item : v.items) ClearLayouts(item);
  for (CollectionItem& item : v.collection)
    for (Property& p : item.properties) ClearLayouts(p.value);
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
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no corpus at " << kCorpus;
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
