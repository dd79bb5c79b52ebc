// The real forms the streaming tests read: the corpus of a real application
// and the example project of this repository.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vexa/streaming/object_text.h"
#include "vexa/streaming/streamed_form.h"
#include "vexa/testing/shared_data.h"

namespace vexa::streaming {

// The one place that knows where the shared corpus lies.
inline const std::string kCorpusForms = vexa::testing::SharedPath("corpus/heidisql");
inline const std::string kExampleForms = VEXA_SOURCE_DIR "/examples";

// Form files (.dfm, .xfm, .fmx, any case) of a folder, sorted; none when the
// folder is missing.
inline std::vector<std::filesystem::path> FormFiles(const std::string& folder) {
  std::vector<std::filesystem::path> forms;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (e.is_regular_file() && (ext == ".dfm" || ext == ".xfm" || ext == ".fmx")) forms.push_back(e.path());
  }
  std::sort(forms.begin(), forms.end());
  return forms;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The text of a form file; a streamed form (the examples hold one) as the
// object text it reads as.
inline std::string FormTextOf(const std::filesystem::path& path) {
  std::string bytes = ReadBytes(path);
  if (!IsStreamedForm(bytes)) return bytes;
  return StreamedFormToText(bytes).text;
}

// Forgets the layout a value was read with, so that it is written as the
// class library writes values.
inline void ClearLayouts(Value& v) {
  v.raw.clear();
  if (v.kind == ValueKind::Float) {  // written from the number, keeping a type letter (s, c, d)
    char letter = v.text.empty() ? 0 : static_cast<char>(v.text.back() | 0x20);
    std::string suffix = letter == 's' || letter == 'c' || letter == 'd' ? v.text.substr(v.text.size() - 1) : "";
    v.text = FloatValue(v.number).text + suffix;
  }
  for (Value& item : v.items) ClearLayouts(item);
  for (CollectionItem& item : v.collection)
    for (Property& p : item.properties) ClearLayouts(p.value);
}

inline void ClearLayouts(ObjectNode& node) {
  for (Property& p : node.properties) ClearLayouts(p.value);
  for (ObjectNode& child : node.children) ClearLayouts(child);
}

// 1-based number of the first line where two texts differ.
inline int FirstDifferentLine(const std::string& a, const std::string& b) {
  auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return 1 + static_cast<int>(std::count(a.begin(), ia, '\n'));
}

}  // namespace vexa::streaming
