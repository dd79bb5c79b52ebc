// Binary values of object text ("{" hex digits "}") to bytes and back, read
// and laid out by the object-text parser and writer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexa::graphics {

// The bytes of a block as it follows "Name = " in a form: "{", hex digits
// with any blanks and line breaks between them, "}". nullopt when it is not
// such a block; `error` (when given) then says why and on which line of the
// block.
std::optional<std::string> HexBlockBytes(std::string_view block, std::string* error = nullptr);

// The block of `bytes` as the writer lays it out after "Name = " on a line
// indented by `indent` blanks: 32 bytes to a line, one level deeper, "}"
// after the last digit; later lines joined by CR LF, none at the end.
std::string HexBlockText(std::string_view bytes, int indent);

}  // namespace vexa::graphics
