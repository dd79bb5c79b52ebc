// Hex blocks through the object-text parser and writer, which own the notation.
#include "vexa/graphics/hex_block.h"

#include <algorithm>

#include "vexa/rtl/text.h"
#include "vexa/streaming/object_text.h"

namespace vexa::graphics {

std::optional<std::string> HexBlockBytes(std::string_view block, std::string* error) {
  const std::string_view trimmed = block.substr(0, block.find_last_not_of(" \t\r\n") + 1);
  if (rtl::TrimLeft(trimmed).substr(0, 1) != "{") {
    if (error) *error = "line 1: a binary value begins with '{'";
    return std::nullopt;
  }
  if (!trimmed.ends_with('}')) {
    if (error) *error = "the binary value is not closed by '}'";
    return std::nullopt;
  }
  // The block is parsed as the one value of a one-line object, which starts
  // on the block's first line.
  std::string text = "object A: T\nD = ";
  text.append(trimmed);
  text += "\nend\n";
  streaming::ParseResult parsed = streaming::ParseObjectText(text);
  if (!parsed.ok()) {
    if (error) *error = "line " + std::to_string(std::max(1, parsed.error->line - 1)) + ": " + parsed.error->message;
    return std::nullopt;
  }
  const auto& props = parsed.root.properties;
  if (props.size() != 1 || props.front().value.kind != streaming::ValueKind::Binary || !parsed.root.children.empty()) {
    if (error) *error = "line 1: the text holds more than one binary value";
    return std::nullopt;
  }
  return std::move(parsed.root.properties.front().value.text);
}

std::string HexBlockText(std::string_view bytes, int indent) {
  return streaming::FormatValue(streaming::BinaryValue(std::string(bytes)), indent);
}

}  // namespace vexa::graphics
