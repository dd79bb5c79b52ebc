// Streamed versions of real forms, damaged at random (seeded): the reader
// never crashes and gives either an error or text that the object-text
// parser reads.
#include <gtest/gtest.h>

#include <random>

#include "form_corpus.h"
#include "vexa/streaming/streamed_form.h"
#include "vexa/testing/streamed_form_writer.h"

namespace vexa::streaming {
namespace {

std::vector<std::string> Streams() {
  std::vector<std::filesystem::path> forms = FormFiles(kExampleForms);
  std::vector<std::filesystem::path> corpus = FormFiles(kCorpusForms);
  for (std::size_t i = 0; i < corpus.size(); i += 8) forms.push_back(corpus[i]);  // a few, to stay quick
  std::vector<std::string> streams;
  for (const auto& path : forms) {
    ParseResult r = ParseObjectText(ReadBytes(path));
    if (!r.ok()) continue;
    streams.push_back(testing::WriteStreamedForm(r.root, {true, false, false}));
    streams.push_back(testing::WriteStreamedForm(r.root, {false, true, true}));
  }
  return streams;
}

TEST(StreamedFormMutation, DamagedStreamsGiveAnErrorOrWellFormedText) {
  const std::vector<std::string> streams = Streams();
  ASSERT_GE(streams.size(), 8u);
  std::mt19937 random(20240517);
  auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  auto byte = [&] { return static_cast<char>(below(256)); };
  int errors = 0, texts = 0;
  for (int iteration = 0; iteration < 400; ++iteration) {
    std::string s = streams[below(streams.size())];
    std::string change;
    for (int k = 0, n = 1 + static_cast<int>(below(3)); k < n; ++k) {
      std::size_t at = below(s.size());
      switch (below(4)) {
        case 0:  // flip bits of one byte
          s[at] = static_cast<char>(s[at] ^ (1 + below(255)));
          change += " flip@" + std::to_string(at);
          break;
        case 1:  // overwrite a length-sized run
          for (std::size_t i = at; i < s.size() && i < at + 4; ++i) s[i] = byte();
          change += " overwrite@" + std::to_string(at);
          break;
        case 2:  // insert a few bytes
          for (std::size_t i = 0, m = 1 + below(8); i < m; ++i) s.insert(s.begin() + static_cast<long>(at), byte());
          change += " insert@" + std::to_string(at);
          break;
        default:  // cut the rest
          s.resize(at);
          change += " cut@" + std::to_string(at);
          break;
      }
      if (s.empty()) break;
    }
    SCOPED_TRACE("iteration " + std::to_string(iteration) + ":" + change);
    StreamedFormText t = StreamedFormToText(s);
    if (t.ok()) {
      ++texts;
      std::string why;
      EXPECT_TRUE(IsWellFormedObjectText(t.text, &why)) << why;
    } else {
      ++errors;
      EXPECT_LE(t.error->offset, s.size());
      EXPECT_FALSE(t.error->message.empty());
      EXPECT_TRUE(t.text.empty());
    }
  }
  // Both outcomes occur, so the damage reaches values as well as structure.
  EXPECT_GT(errors, 50);
  EXPECT_GT(texts, 20);
}

}  // namespace
}  // namespace vexa::streaming
