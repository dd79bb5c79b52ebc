// The table of QuickReport barcode types and their FastReport types.
#include "vexa/report/fr_barcode_types.h"

namespace vexa::report {
namespace {

using barqr5::TBarCodeType;

struct BarTypeRow {
  TBarCodeType type;
  FrBarType fastReport;
};
// clang-format off
constexpr BarTypeRow kBarTypes[] = {
    {TBarCodeType::Code39,          {"bcCode39"}},
    {TBarCodeType::Interleaved2Of5, {"bcCode_2_5_interleaved"}},
    {TBarCodeType::Code128,         {"bcCode128"}},
    {TBarCodeType::PostNet,         {"bcCodePostNet"}},
    {TBarCodeType::PostnetZip,      {"bcCodePostNet"}},
    {TBarCodeType::PostNetZipPlus4, {"bcCodePostNet"}},
    {TBarCodeType::Postnet11,       {"bcCodePostNet"}},
    {TBarCodeType::EAN,             {"bcCodeEAN13"}},
    {TBarCodeType::EAN8,            {"bcCodeEAN8"}},
    {TBarCodeType::EAN13,           {"bcCodeEAN13"}},
    {TBarCodeType::ITF14,           {"bcCode_ITF_14"}},
    {TBarCodeType::FIMA,            {"bcCode39", false}},
    {TBarCodeType::FIMB,            {"bcCode39", false}},
    {TBarCodeType::FIMC,            {"bcCode39", false}},
    {TBarCodeType::EAN128,          {"bcCodeEAN128"}},
};
// clang-format on

}  // namespace

FrBarType FastReportBarType(TBarCodeType type, std::string_view text) {
  // EAN draws EAN-8 for a text of 7 or 8 digits, EAN-13 otherwise.
  if (type == TBarCodeType::EAN && (text.size() == 7 || text.size() == 8)) return {"bcCodeEAN8"};
  for (const BarTypeRow& row : kBarTypes)
    if (row.type == type) return row.fastReport;
  return {"bcCode39", false};
}

FrBarType FastReportBarType(codebarre::TBarCodeType type) {
  switch (type) {
    case codebarre::TBarCodeType::bcEAN8:
      return {"bcCodeEAN8"};
    case codebarre::TBarCodeType::bcUPC_A:
      return {"bcCodeUPC_A"};
    default:
      // The control draws nothing but EAN-13 and EAN-8 symbols.
      return {"bcCodeEAN13"};
  }
}

}  // namespace vexa::report
