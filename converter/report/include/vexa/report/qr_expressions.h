// QuickReport expressions and system data as FastReport memo text: an
// expression becomes one "[...]" expression with data fields written
// <DataSet."Field">, system data becomes FastReport's system variables.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "vexa/reports/quickreport.h"

namespace vexa::report {

// What an expression refers to outside itself.
struct ExpressionContext {
  // The FastReport data set named by a QuickReport data-set name as
  // expressions write it ("Table1", "DataModule1.Table1").
  std::function<std::string(std::string_view)> dataSetOf;
  // The FastReport data set of fields written without one; empty: none.
  std::string defaultDataSet;
  // The data band whose records a count counts; empty: none.
  std::string detailBand;
  std::string reportTitle;
};

// The memo text of a QuickReport expression: "[...]", empty for an empty
// expression; nullopt when a part of it has no FastReport form (a function
// or operator FastReport lacks, a field without a data set, a malformed text).
std::optional<std::string> TranslateExpression(std::string_view expression, const ExpressionContext& context);

// The memo text of system data, after the control's own text; nullopt for
// data FastReport has no variable for.
std::optional<std::string> SystemDataText(reports::TQRSysDataType data, const ExpressionContext& context);

// A text as a string literal of FastReport's expressions.
std::string QuotedLiteral(std::string_view text);

}  // namespace vexa::report
