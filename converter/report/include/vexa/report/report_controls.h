// The barcode and check-box controls that reports of converted forms may
// hold, as classes for reading report texts beside QuickReport's own.
#pragma once

#include <span>
#include <string_view>

#include "vexa/streaming/object_model.h"

namespace vexa::report {

// TQRCheckBox, TQRDBCheckBox, TQRBarcode, TBarCod, TDBBarCod, TQRBarCod, TQRDBBarCod.
std::span<const streaming::ClassInfo* const> ReportControlClasses();
// A class by name, ignoring case: one of these controls or of the QuickReport
// stand-in; nullptr when neither has it.
const streaming::ClassInfo* FindReportClass(std::string_view name);

}  // namespace vexa::report
