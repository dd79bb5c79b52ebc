// The symbology tables and the encoders that walk them.
#include "vexa/report/barcode_tables.h"

namespace vexa::report::barcodes {
namespace {

// clang-format off
constexpr Code39Row kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};

constexpr std::string_view kTwoOfFive[] = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010",
};

constexpr std::string_view kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232",
};

constexpr std::string_view kPostnet[] = {
    "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100",
};

constexpr std::uint8_t kEanA[] = {
    0b0001101, 0b0011001, 0b0010011, 0b0111101, 0b0100011, 0b0110001, 0b0101111, 0b0111011, 0b0110111, 0b0001011,
};
constexpr std::uint8_t kEanB[] = {
    0b0100111, 0b0110011, 0b0011011, 0b0100001, 0b0011101, 0b0111001, 0b0000101, 0b0010001, 0b0001001, 0b0010111,
};
constexpr std::uint8_t kEanC[] = {
    0b1110010, 0b1100110, 0b1101100, 0b1000010, 0b1011100, 0b1001110, 0b1010000, 0b1000100, 0b1001000, 0b1110100,
};
constexpr std::uint8_t kEanParity[] = {
    0b000000, 0b001011, 0b001101, 0b001110, 0b010011, 0b011001, 0b011100, 0b010101, 0b010110, 0b011010,
};

constexpr std::string_view kFim[] = {"110010011", "101101101", "110101011"};
// clang-format on

constexpr int kStartA = 103, kStartB = 104, kStartC = 105;
constexpr int kCodeA = 101, kCodeB = 100, kCodeC = 99, kShift = 98, kFnc1 = 102;

bool OnlyInA(unsigned char c) { return c < 32; }
bool OnlyInB(unsigned char c) { return c >= 96; }

// Four digits from `at` on.
bool FourDigits(std::string_view text, std::size_t at) { return at + 4 <= text.size() && IsDigits(text.substr(at, 4)); }

// Set A when a control character comes before any lower-case one, else set B.
bool DecidesA(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (OnlyInA(c)) return true;
    if (OnlyInB(c)) return false;
  }
  return false;
}

int ValueInAOrB(unsigned char c) { return c >= 32 ? c - 32 : c + 64; }

void AppendEan(EanSymbol& symbol, std::uint8_t pattern, bool guard) {
  for (int bit = 6; bit >= 0; --bit) {
    symbol.modules += (pattern >> bit) & 1 ? '1' : '0';
    symbol.guards += guard ? '1' : '0';
  }
}

void AppendGuard(EanSymbol& symbol, std::string_view modules) {
  symbol.modules += modules;
  symbol.guards.append(modules.size(), '1');
}

}  // namespace

std::span<const Code39Row> Code39Table() { return kCode39; }
std::span<const std::string_view> TwoOfFiveTable() { return kTwoOfFive; }
std::span<const std::string_view> Code128Table() { return kCode128; }
std::span<const std::string_view> PostnetTable() { return kPostnet; }
std::span<const std::uint8_t> EanSetA() { return kEanA; }
std::span<const std::uint8_t> EanSetB() { return kEanB; }
std::span<const std::uint8_t> EanSetC() { return kEanC; }
std::span<const std::uint8_t> EanParity() { return kEanParity; }
std::span<const std::string_view> FimTable() { return kFim; }

std::optional<std::vector<bool>> Code39Elements(std::string_view text) {
  std::vector<bool> wide;
  const std::string symbol = "*" + std::string(text) + "*";
  for (char c : symbol) {
    const Code39Row* row = nullptr;
    for (const Code39Row& r : kCode39)
      if (r.character == c) row = &r;
    if (!row) return std::nullopt;
    for (char e : row->elements) wide.push_back(e == '1');
    wide.push_back(false);
  }
  return wide;
}

std::optional<std::vector<bool>> Interleaved2Of5Elements(std::string_view digits) {
  if (digits.size() % 2 != 0 || !IsDigits(digits)) return std::nullopt;
  std::vector<bool> wide{false, false, false, false};
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const std::string_view bars = kTwoOfFive[digits[i] - '0'], spaces = kTwoOfFive[digits[i + 1] - '0'];
    for (int k = 0; k < 5; ++k) {
      wide.push_back(bars[k] == '1');
      wide.push_back(spaces[k] == '1');
    }
  }
  wide.insert(wide.end(), {true, false, false});
  return wide;
}

std::optional<std::vector<int>> Code128Values(std::string_view text, bool ean128) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127) return std::nullopt;
  std::vector<int> values;
  enum class Set { A, B, C } set;
  if (FourDigits(text, 0)) {
    set = Set::C;
    values.push_back(kStartC);
  } else if (DecidesA(text, 0)) {
    set = Set::A;
    values.push_back(kStartA);
  } else {
    set = Set::B;
    values.push_back(kStartB);
  }
  if (ean128) values.push_back(kFnc1);

  std::size_t i = 0;
  while (i < text.size()) {
    if (FourDigits(text, i)) {
      if (set != Set::C) values.push_back(kCodeC);
      set = Set::C;
      while (i + 2 <= text.size() && IsDigits(text.substr(i, 2))) {
        values.push_back((text[i] - '0') * 10 + (text[i + 1] - '0'));
        i += 2;
      }
      continue;
    }
    // Up to the next run of four digits, in the set the first deciding character asks for.
    const Set wanted = DecidesA(text, i) ? Set::A : Set::B;
    if (set != wanted) values.push_back(wanted == Set::A ? kCodeA : kCodeB);
    set = wanted;
    while (i < text.size() && !FourDigits(text, i)) {
      const auto c = static_cast<unsigned char>(text[i]);
      const bool other = set == Set::A ? OnlyInB(c) : OnlyInA(c);
      if (other) {
        const bool nextAlsoOther = i + 1 < text.size() && !FourDigits(text, i + 1) &&
                                   (set == Set::A ? OnlyInB(static_cast<unsigned char>(text[i + 1]))
                                                  : OnlyInA(static_cast<unsigned char>(text[i + 1])));
        if (nextAlsoOther) {
          set = set == Set::A ? Set::B : Set::A;
          values.push_back(set == Set::A ? kCodeA : kCodeB);
        } else {
          values.push_back(kShift);
        }
      }
      values.push_back(ValueInAOrB(c));
      ++i;
    }
  }
  int sum = values[0];
  for (std::size_t k = 1; k < values.size(); ++k) sum += static_cast<int>(k) * values[k];
  values.push_back(sum % 103);
  return values;
}

char EanCheckDigit(std::string_view digits) {
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * ((digits.size() - i) % 2 == 1 ? 3 : 1);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

char PostnetCheckDigit(std::string_view digits) {
  int sum = 0;
  for (char c : digits) sum += c - '0';
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<EanSymbol> EncodeEan(std::string_view digits) {
  if ((digits.size() != 13 && digits.size() != 8) || !IsDigits(digits)) return std::nullopt;
  EanSymbol symbol;
  const bool ean13 = digits.size() == 13;
  const std::string_view left = ean13 ? digits.substr(1, 6) : digits.substr(0, 4);
  const std::string_view right = ean13 ? digits.substr(7, 6) : digits.substr(4, 4);
  const std::uint8_t parity = ean13 ? kEanParity[digits[0] - '0'] : 0;
  AppendGuard(symbol, "101");
  for (std::size_t k = 0; k < left.size(); ++k) {
    symbol.digitStarts.push_back(static_cast<int>(symbol.modules.size()));
    const bool setB = (parity >> (5 - k)) & 1;
    AppendEan(symbol, (setB ? kEanB : kEanA)[left[k] - '0'], false);
  }
  AppendGuard(symbol, "01010");
  for (char d : right) {
    symbol.digitStarts.push_back(static_cast<int>(symbol.modules.size()));
    AppendEan(symbol, kEanC[d - '0'], false);
  }
  AppendGuard(symbol, "101");
  symbol.digitsUnderBars = std::string(left) + std::string(right);
  return symbol;
}

}  // namespace vexa::report::barcodes
