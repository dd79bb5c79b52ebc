// QuickReport check boxes: a framed box with an optional tick in one of three
// styles, with a fixed value (TQRCheckBox) or the value of a Boolean field of
// a data set (TQRDBCheckBox).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "vexa/reports/quickreport.h"
#include "vexa/reports/vcl_db.h"

namespace vexa::report {

enum class TcTickStyle { tsCross, tsTick, tsBloccoNero };
std::span<const std::string_view> EnumNames(TcTickStyle);

class TQRCustomCheckBox : public reports::TQRPrintable {
 public:
  TQRCustomCheckBox();
  TcTickStyle TickStyle() const { return FTickStyle; }
  // Takes only the three styles and a change, but repaints in every case.
  void SetTickStyle(TcTickStyle value);
  bool Checked() const { return FChecked; }

  void Paint() override;
  void Print(reports::TQRPrinter& printer, int offsetX, int offsetY) override;
  void WriteProperties(reports::StoredWriter& out) const override;

  // The legacy "Visible" of old forms: it sets Enabled. Never written.
  virtual void ReadVisibleProperty(bool value);

 protected:
  bool FChecked = false;
  TcTickStyle FTickStyle = TcTickStyle::tsCross;
  std::string_view FrameSideDefault() const override { return "True"; }

 private:
  // The frame and the tick in the rectangle (left, top)-(right, bottom),
  // whose right and bottom are the last pixels of the box.
  void DrawBox(graphics::Canvas& canvas, int left, int top, int right, int bottom, bool printing);
};

class TQRCheckBox : public TQRCustomCheckBox {
 public:
  // Stores and repaints only on a change.
  void SetChecked(bool value);
  void WriteProperties(reports::StoredWriter& out) const override;
};

class TQRDBCheckBox : public TQRCustomCheckBox {
 public:
  // The data set is held weakly: once it is freed the box is bound to nothing.
  void SetDataSet(reports::TDataSet* dataSet) { DataSet.Set(dataSet); }
  reports::TDataSet* GetDataSet() const { return DataSet.target.get(); }
  void SetDataField(const std::string& value) { DataField = value; }

  // Before printing: the field named DataField when it is a Boolean field.
  void BindField();
  // After printing: no field; an empty DataField takes the control's name.
  void UnbindField();
  void BeforePrint() override { BindField(); }
  void AfterPrint() override { UnbindField(); }
  void Print(reports::TQRPrinter& printer, int offsetX, int offsetY) override;
  void WriteProperties(reports::StoredWriter& out) const override;

  // The legacy "DataSource" of old forms: its first 30 characters are kept. Never written.
  virtual void ReadDataSourceProperty(const std::string& identifier);

  reports::WeakComponentRef<reports::TDataSet> DataSet;
  std::string DataField;
  reports::Watched<reports::TField> Field;
  int FieldNo = 0;
  bool FieldOK = false;
  std::string DataSourceName;
};

extern const streaming::ClassInfo kQRCustomCheckBoxClass;
extern const streaming::ClassInfo kQRCheckBoxClass;
extern const streaming::ClassInfo kQRDBCheckBoxClass;

}  // namespace vexa::report
