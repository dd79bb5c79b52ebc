// Test helper: writes an object tree as a streamed form, so that tests can
// make streamed versions of text forms and check what the reader makes of
// them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vexa/streaming/object_text.h"

namespace vexa::testing {

struct StreamedFormOptions {
  bool resourceHeader = true;  // the 16-bit resource header before "TPF0"
  bool utf8Strings = false;    // wide strings as UTF-8 strings, not UTF-16
  bool doubles = false;        // floats without a type letter as doubles, not extended
};

// The tree as a streamed form. Each value takes the smallest fitting type:
// 8-, 16-, 32- or 64-bit integers; short or long 8-bit strings for text in
// Windows-1252's Latin-1 codes, wide strings otherwise; True, False and nil
// as their own types. Throws std::length_error for a name longer than 255.
std::string WriteStreamedForm(const streaming::ObjectNode& root, const StreamedFormOptions& options = {});

// Pieces for streams built by hand.
std::string ExtendedBytes(double x);  // the 80-bit extended float, exactly
std::string ResourceHeader(std::string_view name, std::uint32_t dataSize);

}  // namespace vexa::testing
