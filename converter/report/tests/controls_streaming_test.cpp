// The controls written as object text and read back: properties at their
// defaults are left out, everything else survives the round trip, the
// setters' rules apply while reading, and the check box's legacy properties
// are read but never written.
#include <gtest/gtest.h>

#include "vexa/report/barqr5.h"
#include "vexa/report/codebarre.h"
#include "vexa/report/qrcb.h"
#include "vexa/report/report_controls.h"
#include "vexa/streaming/object_text.h"

namespace vexa::report {
namespace {

streaming::ClassRegistry ControlRegistry() {
  streaming::ClassRegistry registry;
  for (const streaming::ClassInfo* cls : ReportControlClasses()) registry.Register(*cls);
  return registry;
}

std::string Store(const streaming::Component& component) {
  return streaming::WriteObjectText(reports::StoreComponent(component));
}

template <class T>
std::unique_ptr<T> Read(const std::string& text) {
  std::unique_ptr<streaming::Component> root = streaming::ReadComponentFromText(text, ControlRegistry());
  auto* typed = dynamic_cast<T*>(root.get());
  if (!typed) throw std::runtime_error("read a " + std::string(root->ClassName()));
  root.release();
  return std::unique_ptr<T>(typed);
}

// A new control of the class, as the registry creates it when reading.
template <class T>
std::unique_ptr<T> Create(std::string_view className) {
  std::unique_ptr<streaming::Persistent> object = streaming::CreateObject(*FindReportClass(className));
  auto* typed = dynamic_cast<T*>(object.release());
  return std::unique_ptr<T>(typed);
}

TEST(ControlStreaming, NewControlsWriteOnlyWhatDiffersFromTheirDefaults) {
  struct Case {
    const char* className;
    std::string text;
  };
  const std::string bounds = "  Left = 0\r\n  Top = 0\r\n";
  // clang-format off
  const Case cases[] = {
      {"TQRCheckBox", "object Box: TQRCheckBox\r\n" + bounds + "  Width = 0\r\n  Height = 0\r\n"
                      "  TickStyle = tsCross\r\n  Checked = False\r\nend\r\n"},
      {"TQRBarcode",  "object Box: TQRBarcode\r\n" + bounds + "  Width = 120\r\n  Height = 0\r\n  Text = '12'\r\n"
                      "  WidthInInches = 1.250000000000000000\r\nend\r\n"},
      {"TBarCod",     "object Box: TBarCod\r\n" + bounds + "  Width = 120\r\n  Height = 50\r\n"
                      "  BarCode = '2001234567893'\r\nend\r\n"},
      {"TQRDBBarCod", "object Box: TQRDBBarCod\r\n" + bounds + "  Width = 120\r\n  Height = 100\r\n"
                      "  BarCode = '2001234567893'\r\nend\r\n"},
  };
  // clang-format on
  for (const Case& c : cases) {
    auto control = Create<streaming::Component>(c.className);
    control->Name = "Box";
    EXPECT_EQ(Store(*control), c.text) << c.className;
  }
}

TEST(ControlStreaming, RoundTripsKeepEveryChangedProperty) {
  auto box = Create<TQRCheckBox>("TQRCheckBox");
  box->Name = "Paid";
  box->Left = 4;
  box->SetChecked(true);
  box->SetTickStyle(TcTickStyle::tsBloccoNero);
  box->Frame.DrawLeft = false;
  box->Frame.Width = 2;
  box->Enabled = false;

  auto dbBox = Create<TQRDBCheckBox>("TQRDBCheckBox");
  dbBox->Name = "Shipped";
  dbBox->DataSet.name = "DataModule1.Orders";
  dbBox->SetDataField("Shipped");
  dbBox->SetTickStyle(TcTickStyle::tsTick);

  auto barcode = Create<TQRBarcode>("TQRBarcode");
  barcode->Name = "Code";
  barcode->Left = 96;
  barcode->Top = 10;
  barcode->Height = 40;
  barcode->SetText("ABC-123");
  barcode->SetBarCodeType(barqr5::TBarCodeType::EAN128);
  barcode->ClearZone = false;
  barcode->SetBarColor(reports::TColor{0x0000FF});
  barcode->SetDataField("Sku");
  barcode->DataSet.name = "Table1";

  auto ean = Create<TQRDBBarCod>("TQRDBBarCod");
  ean->Name = "Ean";
  ean->SetBarCode("96385074");
  ean->SetBarColor(reports::TColor{0x800000});
  ean->SetMargins(4);
  ean->SetAutoSize(true);
  ean->SetDataField("EanCode");
  ean->DataSourceRef.name = "DataSource1";
  ean->AdjustModuleWidth();  // as painting does

  auto form = Create<TDBBarCod>("TDBBarCod");
  form->Name = "FormEan";
  form->Color.value = 0xFFFFFF;
  form->SetBarCode("0012345678905");

  for (const streaming::Component* control : std::initializer_list<const streaming::Component*>{
           box.get(), dbBox.get(), barcode.get(), ean.get(), form.get()}) {
    const std::string text = Store(*control);
    SCOPED_TRACE(text);
    std::unique_ptr<streaming::Component> back = Read<streaming::Component>(text);
    EXPECT_EQ(back->ClassName(), control->ClassName());
    EXPECT_EQ(Store(*back), text);
  }
  EXPECT_NE(Store(*box).find("Frame.DrawLeft = False"), std::string::npos);

  const auto readBarcode = Read<TQRBarcode>(Store(*barcode));
  EXPECT_EQ(readBarcode->Text(), "ABC-123");
  EXPECT_EQ(readBarcode->BarCodeType(), barqr5::TBarCodeType::EAN128);
  EXPECT_FALSE(readBarcode->ClearZone);
  EXPECT_EQ(readBarcode->BarColor().value, 0x0000FF);
  EXPECT_EQ(readBarcode->Height, 40);
  EXPECT_EQ(readBarcode->DataField(), "Sku");
  const auto readEan = Read<TQRDBBarCod>(Store(*ean));
  EXPECT_EQ(readEan->BarCodeType(), codebarre::TBarCodeType::bcEAN8);
  EXPECT_EQ(readEan->Margins(), 4);
  EXPECT_EQ(readEan->DataField(), "EanCode");
  EXPECT_EQ(readEan->DataSourceRef.name, "DataSource1");
}

TEST(ControlStreaming, SettersApplyWhileReading) {
  const std::string longText(300, 'X');
  const auto barcode = Read<TQRBarcode>("object B: TQRBarcode\n  Height = 10\n  Text = '" + longText +
                                        "'\n  HeightInInches = 0.417\n  BarCodeType = ITF14\nend\n");
  EXPECT_EQ(barcode->Text(), std::string(280, 'X'));
  EXPECT_EQ(barcode->Height, 40);  // the inch value comes after Height and wins
  EXPECT_EQ(barcode->BarCodeType(), barqr5::TBarCodeType::ITF14);

  const auto ean = Read<TQRBarCod>("object E: TQRBarCod\n  BarCode = '0012345678905'\nend\n");
  EXPECT_EQ(ean->BarCodeType(), codebarre::TBarCodeType::bcUPC_A);
  EXPECT_EQ(ean->Color.value, static_cast<std::int32_t>(0xFF000005));  // clWindow

  EXPECT_THROW(Read<TQRBarcode>("object B: TQRBarcode\n  BarCodeType = QRCode\nend\n"), streaming::ReadError);
}

TEST(ControlStreaming, LegacyPropertiesOfTheDataAwareCheckBox) {
  const std::string source(40, 'S');
  const auto box = Read<TQRDBCheckBox>("object B: TQRDBCheckBox\n  DataSource = " + source +
                                       "\n  Visible = False\n  DataField = 'Paid'\nend\n");
  EXPECT_FALSE(box->Enabled);
  EXPECT_EQ(box->DataSourceName, std::string(30, 'S'));
  EXPECT_EQ(box->DataField, "Paid");
  const std::string written = Store(*box);
  EXPECT_EQ(written.find("Visible"), std::string::npos);
  EXPECT_EQ(written.find("DataSource"), std::string::npos);
  EXPECT_NE(written.find("Enabled = False"), std::string::npos);
}

}  // namespace
}  // namespace vexa::report
