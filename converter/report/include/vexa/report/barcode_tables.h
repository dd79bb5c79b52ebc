// The character tables of the barcode symbologies, as the published
// standards give them, and the encoders that turn a text into symbol values
// or element patterns. Every encoder refuses a text with a character its
// symbology cannot encode (nullopt), so nothing is ever drawn from outside a
// table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::report::barcodes {

// Code 39: the character and its nine elements (bar first, alternating), '1' wide.
struct Code39Row {
  char character;
  std::string_view elements;
};
std::span<const Code39Row> Code39Table();
// Interleaved 2 of 5: the five elements of each digit, '1' wide.
std::span<const std::string_view> TwoOfFiveTable();
// Code 128: the six element widths of the values 0 to 105 (bar first), and
// the stop pattern.
std::span<const std::string_view> Code128Table();
inline constexpr std::string_view kCode128Stop = "2331112";
// POSTNET: the five bars of each digit, '1' full height.
std::span<const std::string_view> PostnetTable();
// EAN/UPC number sets A (L), B (G) and C (R): seven modules per digit in
// bits 6 (first) to 0, a set bit a bar; and the EAN-13 parity rows (bit 5
// for the second digit down to bit 0 for the seventh; a set bit: set B).
std::span<const std::uint8_t> EanSetA();
std::span<const std::uint8_t> EanSetB();
std::span<const std::uint8_t> EanSetC();
std::span<const std::uint8_t> EanParity();
// The facing identification marks A, B and C: nine positions, '1' a bar.
std::span<const std::string_view> FimTable();

inline bool IsDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Code 39 elements of "*" + text + "*", each character followed by a narrow
// space: true where an element is wide. nullopt for a character outside the set.
std::optional<std::vector<bool>> Code39Elements(std::string_view text);

// Interleaved 2 of 5 elements of an even number of digits, start and stop
// included: true where wide. nullopt for a non-digit or an odd count.
std::optional<std::vector<bool>> Interleaved2Of5Elements(std::string_view digits);

// Code 128 symbol values from the start value to the check value (the stop
// is not a value here); `ean128` puts FNC1 after the start. nullopt for a
// character above code 127.
std::optional<std::vector<int>> Code128Values(std::string_view text, bool ean128);

// The EAN/UPC check digit of 7 or 12 digits (weights 3 and 1, 3 on the
// last digit) and the POSTNET check digit (10 - sum mod 10).
char EanCheckDigit(std::string_view digits);
char PostnetCheckDigit(std::string_view digits);

// An EAN-13 (13 digits) or EAN-8 (8 digits) symbol module by module.
struct EanSymbol {
  std::string modules;  // '1' bar, '0' space: 95 or 67
  std::string guards;   // '1' where a module belongs to a guard pattern
  // The first module of each digit drawn under the bars: EAN-13 digits 2 to
  // 13, EAN-8 digits 1 to 8.
  std::vector<int> digitStarts;
  std::string digitsUnderBars;
};
// nullopt unless the text is 13 or 8 digits.
std::optional<EanSymbol> EncodeEan(std::string_view digits);

}  // namespace vexa::report::barcodes
