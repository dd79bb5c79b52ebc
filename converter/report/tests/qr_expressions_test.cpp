// QuickReport expressions and system data as FastReport memo text, case by
// case: fields with and without their data set, functions by name, values of
// the report, and what is kept as text.
#include "vexa/report/qr_expressions.h"

#include <gtest/gtest.h>

namespace vexa::report {
namespace {

using reports::TQRSysDataType;

ExpressionContext Context() {
  ExpressionContext c;
  c.dataSetOf = [](std::string_view name) {
    return name == "Table1" ? std::string("frxdbDataModule1_Table1") : "frxdb" + std::string(name);
  };
  c.defaultDataSet = "frxdbOrders";
  c.detailBand = "DetailBand";
  c.reportTitle = "Joe's sales";
  return c;
}

TEST(QuickReportExpressions, TranslatedIntoFastReportExpressions) {
  struct Case {
    const char* expression;
    std::optional<std::string> text;  // nullopt: kept as text
  };
  // clang-format off
  const Case cases[] = {
      {"Table1.Total * 2",                      "[<frxdbDataModule1_Table1.\"Total\"> * 2]"},
      {"SUM(tblSales.Amount)",                  "[SUM(<frxdbtblSales.\"Amount\">)]"},
      {"DataModule1.Lines.Qty",                 "[<frxdbDataModule1.Lines.\"Qty\">]"},
      {"Amount",                                "[<frxdbOrders.\"Amount\">]"},          // the band's data set
      {"'Total: ' + STR(sum(Amount))",          "['Total: ' + FloatToStr(SUM(<frxdbOrders.\"Amount\">))]"},
      {"IF(Paid = TRUE, 'yes', 'no')",          "[IIF(<frxdbOrders.\"Paid\"> = TRUE, 'yes', 'no')]"},
      {"\"it's\" + UPPER(Name)",                "['it''s' + UpperCase(<frxdbOrders.\"Name\">)]"},
      {"AVERAGE(Price) <> 0 AND NOT Closed",    "[AVG(<frxdbOrders.\"Price\">) <> 0 AND NOT <frxdbOrders.\"Closed\">]"},
      {"COUNT",                                 "[COUNT(DetailBand)]"},
      {"COUNT() + 1",                           "[COUNT(DetailBand) + 1]"},
      {"'Page ' + PAGENUMBER",                  "['Page ' + <Page#>]"},
      {"DATE",                                  "[<Date>]"},
      {"REPORTTITLE",                           "['Joe''s sales']"},
      {"FORMATNUMBER('#,##0.00', Total)",       "[FormatFloat('#,##0.00', <frxdbOrders.\"Total\">)]"},
      {"  1.5 * Qty  ",                         "[1.5 * <frxdbOrders.\"Qty\">]"},
      {"",                                      ""},
      {"TYPEOF(Total)",                         std::nullopt},   // no FastReport function
      {"COUNT(Total)",                          std::nullopt},   // QuickReport's count takes no argument
      {"COLUMNNUMBER",                          std::nullopt},
      {"Total ^ 2",                             std::nullopt},   // no such operator
      {"'unclosed",                             std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(TranslateExpression(c.expression, Context()), c.text) << c.expression;

  // Without a data set for bare fields, or a detail band to count, those parts stay text.
  ExpressionContext bare = Context();
  bare.defaultDataSet.clear();
  bare.detailBand.clear();
  EXPECT_EQ(TranslateExpression("Amount", bare), std::nullopt);
  EXPECT_EQ(TranslateExpression("COUNT", bare), std::nullopt);
  EXPECT_EQ(TranslateExpression("Orders.Amount", bare), "[<frxdbOrders.\"Amount\">]");
}

TEST(QuickReportExpressions, SystemDataAsSystemVariables) {
  struct Case {
    TQRSysDataType data;
    std::optional<std::string> text;
  };
  // clang-format off
  const Case cases[] = {
      {TQRSysDataType::qrsTime,        "[Time]"},
      {TQRSysDataType::qrsDate,        "[Date]"},
      {TQRSysDataType::qrsDateTime,    "[Date] [Time]"},
      {TQRSysDataType::qrsPageNumber,  "[Page#]"},
      {TQRSysDataType::qrsPageCount,   "[TotalPages#]"},
      {TQRSysDataType::qrsReportTitle, "Joe's sales"},
      {TQRSysDataType::qrsDetailNo,    "[Line#]"},
      {TQRSysDataType::qrsDetailCount, "[COUNT(DetailBand)]"},
      {TQRSysDataType::qrsColumnNo,    std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(SystemDataText(c.data, Context()), c.text) << static_cast<int>(c.data);
  ExpressionContext noBand = Context();
  noBand.detailBand.clear();
  EXPECT_EQ(SystemDataText(TQRSysDataType::qrsDetailCount, noBand), std::nullopt);
}

}  // namespace
}  // namespace vexa::report
