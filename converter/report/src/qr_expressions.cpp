// QuickReport expressions and system data translated into FastReport's
// expression text, token by token.
#include "vexa/report/qr_expressions.h"

#include <vector>

#include "vexa/rtl/text.h"

namespace vexa::report {
namespace {

using reports::TQRSysDataType;

enum class TokenKind { Space, String, Number, Name, Symbol };
struct Token {
  TokenKind kind;
  std::string text;
};

bool NameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The tokens of an expression; nullopt for a character the language lacks
// or an unclosed string.
std::optional<std::vector<Token>> Tokens(std::string_view s) {
  static constexpr std::string_view kSymbols[] = {"<>", "<=", ">=", "<", ">", "=", "+", "-", "*", "/", "(", ")", ","};
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    std::size_t end = i + 1;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      while (end < s.size() && (s[end] == ' ' || s[end] == '\t' || s[end] == '\r' || s[end] == '\n')) ++end;
      tokens.push_back({TokenKind::Space, std::string(s.substr(i, end - i))});
    } else if (c == '\'' || c == '"') {
      // Quotes doubled inside the string stand for one.
      std::string text;
      for (;; ++end) {
        if (end >= s.size()) return std::nullopt;
        if (s[end] != c) {
          text += s[end];
        } else if (end + 1 < s.size() && s[end + 1] == c) {
          text += c;
          ++end;
        } else {
          break;
        }
      }
      ++end;
      tokens.push_back({TokenKind::String, QuotedLiteral(text)});
    } else if (Digit(c) || (c == '.' && i + 1 < s.size() && Digit(s[i + 1]))) {
      while (end < s.size() && (Digit(s[end]) || s[end] == '.')) ++end;
      tokens.push_back({TokenKind::Number, std::string(s.substr(i, end - i))});
    } else if (NameStart(c)) {
      // Dotted names: a data set (maybe of another form) and its field.
      while (end < s.size() && (NameChar(s[end]) || (s[end] == '.' && end + 1 < s.size() && NameStart(s[end + 1]))))
        ++end;
      tokens.push_back({TokenKind::Name, std::string(s.substr(i, end - i))});
    } else {
      const std::string_view* symbol = nullptr;
      for (const std::string_view& candidate : kSymbols)
        if (s.substr(i).starts_with(candidate)) {
          symbol = &candidate;
          break;
        }
      if (!symbol) return std::nullopt;
      end = i + symbol->size();
      tokens.push_back({TokenKind::Symbol, std::string(*symbol)});
    }
    i = end;
  }
  return tokens;
}

// QuickReport functions with a FastReport function of the same meaning.
struct FunctionName {
  std::string_view quickReport, fastReport;
};
// clang-format off
constexpr FunctionName kFunctions[] = {
    {"SUM",          "SUM"},
    {"MAX",          "MAX"},
    {"MIN",          "MIN"},
    {"AVERAGE",      "AVG"},
    {"IF",           "IIF"},
    {"UPPER",        "UpperCase"},
    {"LOWER",        "LowerCase"},
    {"PRETTY",       "NameCase"},
    {"COPY",         "Copy"},
    {"INT",          "Int"},
    {"FRAC",         "Frac"},
    {"SQRT",         "Sqrt"},
    {"STR",          "FloatToStr"},
    {"FORMATNUMBER", "FormatFloat"},
};
// clang-format on

class Translator {
 public:
  Translator(std::vector<Token> tokens, const ExpressionContext& context)
      : tokens_(std::move(tokens)), context_(context) {}

  std::optional<std::string> Run() {
    std::string out;
    for (i_ = 0; i_ < tokens_.size(); ++i_) {
      const Token& t = tokens_[i_];
      if (t.kind != TokenKind::Name) {
        out += t.text;
        continue;
      }
      std::optional<std::string> name = Name(t.text);
      if (!name) return std::nullopt;
      out += *name;
    }
    return out;
  }

 private:
  // The next token that is not a blank, or nullptr.
  const Token* Next() const {
    for (std::size_t k = i_ + 1; k < tokens_.size(); ++k)
      if (tokens_[k].kind != TokenKind::Space) return &tokens_[k];
    return nullptr;
  }
  bool CallFollows() const {
    const Token* next = Next();
    return next && next->text == "(";
  }
  // Skips "( )" after a name used without arguments.
  bool SkipEmptyCall() {
    std::size_t k = i_ + 1;
    const auto skipSpace = [&] {
      while (k < tokens_.size() && tokens_[k].kind == TokenKind::Space) ++k;
    };
    skipSpace();
    if (k >= tokens_.size() || tokens_[k].text != "(") return true;
    ++k;
    skipSpace();
    if (k >= tokens_.size() || tokens_[k].text != ")") return false;
    i_ = k;
    return true;
  }

  std::optional<std::string> Name(const std::string& name) {
    const std::string upper = rtl::UpperAscii(name);
    if (upper == "AND" || upper == "OR" || upper == "NOT" || upper == "TRUE" || upper == "FALSE") return name;
    if (upper == "COUNT") {
      if (context_.detailBand.empty() || !SkipEmptyCall()) return std::nullopt;
      return "COUNT(" + context_.detailBand + ")";
    }
    if (CallFollows()) {
      for (const FunctionName& f : kFunctions)
        if (upper == f.quickReport) return std::string(f.fastReport);
      return std::nullopt;
    }
    if (upper == "DATE") return "<Date>";
    if (upper == "TIME") return "<Time>";
    if (upper == "PAGENUMBER") return "<Page#>";
    if (upper == "REPORTTITLE") return QuotedLiteral(context_.reportTitle);
    if (upper == "COLUMNNUMBER") return std::nullopt;  // FastReport numbers no columns
    const std::size_t dot = name.rfind('.');
    const std::string dataSet =
        dot == std::string::npos ? context_.defaultDataSet : context_.dataSetOf(std::string_view(name).substr(0, dot));
    if (dataSet.empty()) return std::nullopt;
    return "<" + dataSet + ".\"" + name.substr(dot == std::string::npos ? 0 : dot + 1) + "\">";
  }

  std::vector<Token> tokens_;
  const ExpressionContext& context_;
  std::size_t i_ = 0;
};

}  // namespace

std::string QuotedLiteral(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

std::optional<std::string> TranslateExpression(std::string_view expression, const ExpressionContext& context) {
  if (rtl::Trim(expression).empty()) return std::string();
  std::optional<std::vector<Token>> tokens = Tokens(expression);
  if (!tokens) return std::nullopt;
  std::optional<std::string> text = Translator(std::move(*tokens), context).Run();
  if (!text) return std::nullopt;
  return "[" + rtl::Trim(*text) + "]";
}

std::optional<std::string> SystemDataText(TQRSysDataType data, const ExpressionContext& context) {
  switch (data) {
    case TQRSysDataType::qrsTime:
      return "[Time]";
    case TQRSysDataType::qrsDate:
      return "[Date]";
    case TQRSysDataType::qrsDateTime:
      return "[Date] [Time]";
    case TQRSysDataType::qrsPageNumber:
      return "[Page#]";
    case TQRSysDataType::qrsPageCount:
      return "[TotalPages#]";
    case TQRSysDataType::qrsReportTitle:
      return context.reportTitle;
    case TQRSysDataType::qrsDetailNo:
      return "[Line#]";
    case TQRSysDataType::qrsDetailCount:
      if (context.detailBand.empty()) return std::nullopt;
      return "[COUNT(" + context.detailBand + ")]";
    case TQRSysDataType::qrsColumnNo:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace vexa::report
