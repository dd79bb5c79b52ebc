unit SalesReport;

{ Monthly sales printed with QuickReport: a title, column captions, one line
  per sale, the total and a page footer. }

interface

uses
  Windows, Messages, SysUtils, Variants, Classes, Graphics, Controls, Forms,
  Dialogs, DB, DBTables, QuickRpt, QRCtrls, ExtCtrls;

type
  TfrmSalesReport = class(TForm)
    qrSales: TQuickRep;
    bndTitle: TQRBand;
    lblTitle: TQRLabel;
    shpTitleLine: TQRShape;
    bndColumns: TQRBand;
    lblCustomer: TQRLabel;
    lblAmount: TQRLabel;
    bndDetail: TQRBand;
    dbCustomer: TQRDBText;
    dbAmount: TQRDBText;
    bndSummary: TQRBand;
    shpTotalBox: TQRShape;
    exprTotal: TQRExpr;
    lblTotal: TQRLabel;
    chbNotes: TQRChildBand;
    memNotes: TQRMemo;
    bndFooter: TQRBand;
    sysPageNumber: TQRSysData;
    tblSales: TTable;
    procedure qrSalesBeforePrint(Sender: TCustomQuickRep; var PrintReport: Boolean);
    procedure dbCustomerPrint(sender: TObject; var Value: string);
  public
    procedure Preview;
  end;

var
  frmSalesReport: TfrmSalesReport;

implementation

{$R *.dfm}

procedure TfrmSalesReport.qrSalesBeforePrint(Sender: TCustomQuickRep; var PrintReport: Boolean);
begin
  tblSales.Open;
  PrintReport := not tblSales.IsEmpty;
end;

procedure TfrmSalesReport.dbCustomerPrint(sender: TObject; var Value: string);
begin
  Value := Trim(Value);
end;

procedure TfrmSalesReport.Preview;
begin
  qrSales.Preview;
end;

end.
