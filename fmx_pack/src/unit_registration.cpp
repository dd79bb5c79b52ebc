// The units' registration with the palette and the FMX classes.
#include "unit_registration.h"

#include "vexa/fmx/registry.h"
#include "vexa/fmx_pack/package.h"

namespace vexa::fmx_pack {

void RegisterOnPalette(const streaming::ClassInfo& cls) {
  const streaming::ClassInfo* classes[] = {&cls};
  fmx::RegisterComponents(kPalettePage, classes);
}

void RegisterClassOnce(const streaming::ClassInfo& cls, std::once_flag& done) {
  std::call_once(done, [&] {
    const streaming::ClassInfo* classes[] = {&cls};
    fmx::RegisterFmxClasses(classes);
  });
}

}  // namespace vexa::fmx_pack
