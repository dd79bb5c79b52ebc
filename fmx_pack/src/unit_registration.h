// What each unit does to make its class known: the palette entry and the
// registration with the FMX classes, the latter once per process.
#pragma once

#include <mutex>

#include "vexa/streaming/object_model.h"

namespace vexa::fmx_pack {

void RegisterOnPalette(const streaming::ClassInfo& cls);
void RegisterClassOnce(const streaming::ClassInfo& cls, std::once_flag& done);

}  // namespace vexa::fmx_pack
