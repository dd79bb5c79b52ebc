// Style books: a form's style text, kept as lines.

#include "vexa/fmx/classes.h"
#include "vexa/fmx/styles.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

bool SetResourceLines(st::Persistent& object, const st::Value& value, st::LoadContext& context, std::string& error) {
  std::vector<std::string> lines;
  if (!st::FromValue(value, lines, context, error)) return false;
  if (dynamic_cast<TStyleBook&>(object).SetResource(std::move(lines), error)) return true;
  error = "the style text does not load: " + error;
  return false;
}

bool GetResourceLines(const st::Persistent& object, st::Value& out) {
  return st::ToValue(dynamic_cast<const TStyleBook&>(object).Resource(), out);
}

// clang-format off
constexpr st::PropertyInfo kStyleBookProps[] = {
    st::Prop<&TStyleBook::Left>("Left", "0"),
    st::Prop<&TStyleBook::Top>("Top", "0"),
    {"Resource.Strings", &SetResourceLines, nullptr, nullptr, {}, &GetResourceLines},
};
// clang-format on

}  // namespace

constexpr st::ClassInfo kStyleBookClass{"TStyleBook", &kFmxObjectClass, &st::MakeObject<TStyleBook>, kStyleBookProps};

bool TStyleBook::SetResource(std::vector<std::string> lines, std::string& error) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  if (!styles_.Load(text, error)) return false;
  resource_ = std::move(lines);
  return true;
}

}  // namespace vexa::fmx
