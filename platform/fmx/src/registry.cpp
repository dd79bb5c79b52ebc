// The process's registry of FMX classes and the component palette.
#include "vexa/fmx/registry.h"

#include <array>
#include <mutex>

#include "vexa/fmx/classes.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::fmx {

namespace st = vexa::streaming;

namespace {

std::string ClassNotFound(std::string_view name) { return "Class " + std::string(name) + " not found"; }
std::string PropertyDoesNotExist(std::string_view name) { return "Property " + std::string(name) + " does not exist"; }
constexpr st::ReadMessages kMessages{&ClassNotFound, &PropertyDoesNotExist};

// clang-format off
constexpr std::array kLayerClasses{
    &kLayoutClass, &kRectangleClass, &kTextClass, &kImageClass, &kButtonClass, &kSpeedButtonClass,
    &kStyleBookClass, &kColorAnimationClass, &kFloatAnimationClass, &kGlowEffectClass, &kInnerGlowEffectClass,
    &kFormClass,
};
// clang-format on

struct Palette {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> entries;  // page, class name
};

Palette& ThePalette() {
  static Palette palette;
  return palette;
}

}  // namespace

st::ClassRegistry& FmxClasses() {
  static st::ClassRegistry registry = [] {
    st::ClassRegistry r(st::UnknownProperties::Reject, kMessages);
    for (const st::ClassInfo* c : kLayerClasses) r.Register(*c);
    return r;
  }();
  return registry;
}

void RegisterFmxClasses(std::span<const st::ClassInfo* const> classes) {
  for (const st::ClassInfo* c : classes) FmxClasses().Register(*c);
}

void RegisterComponents(std::string_view page, std::span<const st::ClassInfo* const> classes) {
  Palette& palette = ThePalette();
  std::lock_guard lock(palette.mutex);
  for (const st::ClassInfo* c : classes) {
    bool present = false;
    for (const auto& [p, name] : palette.entries) present = present || (p == page && name == c->name);
    if (!present) palette.entries.emplace_back(std::string(page), std::string(c->name));
  }
}

std::vector<std::string> PaletteClasses(std::string_view page) {
  Palette& palette = ThePalette();
  std::lock_guard lock(palette.mutex);
  std::vector<std::string> names;
  for (const auto& [p, name] : palette.entries)
    if (p == page) names.push_back(name);
  return names;
}

}  // namespace vexa::fmx
