// The conditions under which a row of the built-in tables runs: bits that
// must all hold, read from the run state and the option boxes when the row
// runs.
#pragma once

#include <cstdint>

#include "vexa/engine/services.h"

namespace vexa::engine::detail {

enum Gate : std::uint32_t {
  kAlways = 0,
  kNoVcl = 1u << 0,       // K_VEXA_IDE_OUTPUT_VCL off
  kVcl = 1u << 1,         // K_VEXA_IDE_OUTPUT_VCL on
  kFmx = 1u << 2,         // K_VEXA_IDE_OUTPUT_FMX on
  kTms = 1u << 3,         // cbAdd_TMS
  kDevEx = 1u << 4,       // cbAdd_DevExpress
  kJvcl = 1u << 5,        // cbAdd_JVCL
  kRaize = 1u << 6,       // cbAdd_Raize
  kBsf = 1u << 7,         // cbAdd_BusinessSkinForms
  kPng = 1u << 8,         // cbAdd_PNG_Button
  kPack = 1u << 9,        // cbUseVexaPackComponents
  kNoPack = 1u << 10,     // cbUseVexaPackComponents unchecked
  kBeforeXE8 = 1u << 11,  // the target is before XE8
};

// True when every gate of the set holds now.
bool GatesHold(const EngineServices& services, std::uint32_t gates);

}  // namespace vexa::engine::detail
