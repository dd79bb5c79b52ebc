// Whether all gates of a built-in table row hold, read from the run state and the option boxes.
#include "map_gates.h"

#include "vexa/engine/run_services.h"

namespace vexa::engine::detail {

bool GatesHold(const EngineServices& s, std::uint32_t g) {
  const ConversionContext& c = s.context;
  const bool pack = BoxChecked(s, "cbUseVexaPackComponents");
  return !((g & kNoVcl) && c.K_VEXA_IDE_OUTPUT_VCL) && !((g & kVcl) && !c.K_VEXA_IDE_OUTPUT_VCL) &&
         !((g & kFmx) && !c.K_VEXA_IDE_OUTPUT_FMX) && !((g & kTms) && !BoxChecked(s, "cbAdd_TMS")) &&
         !((g & kDevEx) && !BoxChecked(s, "cbAdd_DevExpress")) && !((g & kJvcl) && !BoxChecked(s, "cbAdd_JVCL")) &&
         !((g & kRaize) && !BoxChecked(s, "cbAdd_Raize")) &&
         !((g & kBsf) && !BoxChecked(s, "cbAdd_BusinessSkinForms")) &&
         !((g & kPng) && !BoxChecked(s, "cbAdd_PNG_Button")) && !((g & kPack) && !pack) && !((g & kNoPack) && pack) &&
         !((g & kBeforeXE8) && Ide_IsXE8OrLater(c.K_VEXA_IDE_OUTPUT));
}

}  // namespace vexa::engine::detail
