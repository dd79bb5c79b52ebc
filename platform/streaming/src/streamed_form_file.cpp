// Streamed form files: detection by their first bytes and conversion into a
// text file.
#include <filesystem>
#include <fstream>

#include "vexa/rtl/textfile.h"
#include "vexa/streaming/streamed_form.h"

namespace vexa::streaming {

namespace fs = std::filesystem;

bool Is_BinaryDfm(const std::string& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  std::ifstream in(file, std::ios::binary);
  char head[4] = {};
  in.read(head, sizeof head);
  return IsStreamedForm(std::string_view(head, static_cast<std::size_t>(in.gcount())));
}

bool Dfm_BinaryToTextFile(const std::string& streamedFile, const std::string& textFile, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::error_code ec;
  if (!fs::is_regular_file(streamedFile, ec)) return fail(streamedFile + ": no such file");
  std::uintmax_t size = fs::file_size(streamedFile, ec);
  if (!ec && size > kMaxStreamedFormBytes)
    return fail(streamedFile + ": larger than " + std::to_string(kMaxStreamedFormBytes >> 20) + " MiB");
  try {
    std::optional<std::string> bytes = rtl::ReadFileBytes(streamedFile);
    if (!bytes) return fail(streamedFile + ": no such file");
    StreamedFormText t = StreamedFormToText(*bytes);
    if (!t.ok()) return fail(streamedFile + ": " + t.error->ToString());
    rtl::WriteFileBytes(textFile, t.text);
  } catch (const rtl::FileError& e) {
    return fail(e.what());
  }
  return true;
}

}  // namespace vexa::streaming
