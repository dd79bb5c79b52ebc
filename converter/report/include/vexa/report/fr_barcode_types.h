// The FastReport barcode type of each QuickReport barcode: the type of the
// same symbology, or Code 39 where FastReport has none.
#pragma once

#include <string>
#include <string_view>

#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"

namespace vexa::report {

struct FrBarType {
  std::string_view name;  // FastReport's name of the type ("bcCodeEAN13")
  bool exact = true;      // false: FastReport lacks the symbology and Code 39 stands in
};

// TQRBarcode: its type, and its text for EAN, whose kind follows the length.
FrBarType FastReportBarType(barqr5::TBarCodeType type, std::string_view text);
// TQRBarCod and TQRDBBarCod: EAN-13, EAN-8 or UPC-A by the text.
FrBarType FastReportBarType(codebarre::TBarCodeType type);

}  // namespace vexa::report
