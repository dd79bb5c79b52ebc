// The catalogue of the report controls of this subsystem.
#include "vexa/report/report_controls.h"

#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"
#include "vexa/report/qrcb.h"
#include "vexa/streaming/property_binding.h"

namespace vexa::report {
namespace {

// clang-format off
const streaming::ClassInfo* const kControls[] = {
    &kQRCheckBoxClass, &kQRDBCheckBoxClass, &kQRBarcodeClass,  &kBarCodClass,
    &kDBBarCodClass,   &kQRBarCodClass,     &kQRDBBarCodClass,
};
// clang-format on

}  // namespace

std::span<const streaming::ClassInfo* const> ReportControlClasses() { return kControls; }

const streaming::ClassInfo* FindReportClass(std::string_view name) {
  for (const streaming::ClassInfo* cls : kControls)
    if (streaming::EqualsNoCase(cls->name, name)) return cls;
  return reports::FindQuickReportClass(name);
}

}  // namespace vexa::report
