//---------------------------------------------------------------------------

#ifndef CppFormH
#define CppFormH
//---------------------------------------------------------------------------
#include <System.Classes.hpp>
#include <Vcl.Controls.hpp>
#include <Vcl.StdCtrls.hpp>
#include <Vcl.Forms.hpp>
#include <Vcl.ExtCtrls.hpp>
//---------------------------------------------------------------------------
class TfrmCpp : public TForm
{
__published:	// IDE-managed Components
	TLabel *lblValue;
	TEdit *edtValue;
	TButton *btnCompute;
	TCheckBox *chkRoot;
	TRadioGroup *rgDecimals;
	TMemo *memResult;
	TPanel *pnlBottom;
	TButton *btnClose;
	void __fastcall FormCreate(TObject *Sender);
	void __fastcall FormClose(TObject *Sender, TCloseAction &Action);
	void __fastcall btnComputeClick(TObject *Sender);
	void __fastcall btnCloseClick(TObject *Sender);
private:	// User declarations
	int FRunCount;
	bool __fastcall ParseValue(const String &AText, double &AValue);
	String __fastcall FormatValue(double AValue);
public:		// User declarations
	__fastcall TfrmCpp(TComponent* Owner);
};
//---------------------------------------------------------------------------
extern PACKAGE TfrmCpp *frmCpp;
//---------------------------------------------------------------------------
#endif
