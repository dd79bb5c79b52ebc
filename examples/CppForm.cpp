//---------------------------------------------------------------------------

#include <vcl.h>
#pragma hdrstop

#include <cmath>
#include "CppForm.h"
//---------------------------------------------------------------------------
#pragma package(smart_init)
#pragma resource "*.dfm"
TfrmCpp *frmCpp;
//---------------------------------------------------------------------------
__fastcall TfrmCpp::TfrmCpp(TComponent* Owner)
	: TForm(Owner), FRunCount(0)
{
}
//---------------------------------------------------------------------------
void __fastcall TfrmCpp::FormCreate(TObject *Sender)
{
	memResult->Lines->Clear();
	memResult->Lines->Add("Decimal separator: " + String(FormatSettings.DecimalSeparator));
}
//---------------------------------------------------------------------------
void __fastcall TfrmCpp::FormClose(TObject *Sender, TCloseAction &Action)
{
	Action = caFree;
}
//---------------------------------------------------------------------------
bool __fastcall TfrmCpp::ParseValue(const String &AText, double &AValue)
{
	return TryStrToFloat(AText.Trim(), AValue);
}
//---------------------------------------------------------------------------
String __fastcall TfrmCpp::FormatValue(double AValue)
{
	// the radio group lists 0, 2 and 4 decimals
	const int digits = rgDecimals->ItemIndex < 0 ? 2 : rgDecimals->ItemIndex * 2;
	return FloatToStrF(AValue, ffFixed, 15, digits);
}
//---------------------------------------------------------------------------
void __fastcall TfrmCpp::btnComputeClick(TObject *Sender)
{
	double value = 0.0;
	if (!ParseValue(edtValue->Text, value))
	{
		ShowMessage("\"" + edtValue->Text + "\" is not a number.");
		edtValue->SetFocus();
		return;
	}
	++FRunCount;
	memResult->Lines->Add("#" + IntToStr(FRunCount) + "  " + edtValue->Text +
		" squared = " + FormatValue(value * value));
	if (chkRoot->Checked)
	{
		if (value < 0)
			memResult->Lines->Add("    no square root of a negative value");
		else
			memResult->Lines->Add("    square root = " + FormatValue(std::sqrt(value)));
	}
}
//---------------------------------------------------------------------------
void __fastcall TfrmCpp::btnCloseClick(TObject *Sender)
{
	if (FRunCount > 0 &&
		MessageDlg("Close the calculator?", mtConfirmation,
			TMsgDlgButtons() << mbYes << mbNo, 0) != mrYes)
		return;
	Close();
}
//---------------------------------------------------------------------------
