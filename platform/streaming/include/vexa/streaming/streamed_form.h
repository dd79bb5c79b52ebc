// Streamed forms: form files in the class library's binary object format
// ("TPF0"), with or without the 16-bit resource header in front, turned into
// object text.
//
// The reader decodes the stream into the object tree of object_text.h and
// the object-text writer lays it out, so a streamed form becomes exactly the
// text the writer gives for the same tree. Strings of 8 bits are Windows-1252
// text; their bytes stay as they are, except the codes 128 to 159, which
// become the characters Windows-1252 gives them. Wide and UTF-8 strings keep
// their characters (written as #n codes). Floats are written with 18
// decimals; single, currency and date values carry their type letter (s, c,
// d), a currency as its stored count of ten-thousandths.
//
// The input is untrusted: every length is checked against the bytes left,
// nesting and the size of the result are capped, and a fault gives an error
// with the byte offset and the reason, never a partial tree or text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "vexa/streaming/object_text.h"

namespace vexa::streaming {

// Largest streamed form read, and largest text made of one.
inline constexpr std::size_t kMaxStreamedFormBytes = std::size_t{256} << 20;

struct StreamError {
  std::size_t offset = 0;  // 0-based byte offset into the input
  std::string message;
  std::string ToString() const;  // "byte N: message"
};

struct StreamedFormResult {
  ObjectNode root;
  std::optional<StreamError> error;
  bool ok() const { return !error; }
};

struct StreamedFormText {
  std::string text;  // CR LF after every line; empty on error
  std::optional<StreamError> error;
  bool ok() const { return !error; }
};

// True for a streamed form: the resource header (0xFF and the type word 10,
// RT_RCDATA) or a bare "TPF0" stream. Text, with or without a byte-order
// mark, and anything shorter than those marks give false.
bool IsStreamedForm(std::string_view bytes);

// The tree of the stream's root object. `maxSize` caps the input and the
// text it would make (a rough count that also charges each element).
StreamedFormResult ReadStreamedForm(std::string_view bytes, std::size_t maxSize = kMaxStreamedFormBytes);
// The stream as object text.
StreamedFormText StreamedFormToText(std::string_view bytes, std::size_t maxSize = kMaxStreamedFormBytes);

// True when the file begins as a streamed form; false for a missing,
// unreadable or empty file.
bool Is_BinaryDfm(const std::string& file);

// Writes the streamed file as object text into `textFile` (through a
// temporary file that is renamed over it; a link at that path is replaced,
// not written through). On failure nothing is written, the result is false
// and `error` (when given) names the file and the cause.
bool Dfm_BinaryToTextFile(const std::string& streamedFile, const std::string& textFile, std::string* error = nullptr);

}  // namespace vexa::streaming
