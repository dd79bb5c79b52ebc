unit Orders;

interface

uses
  Winapi.Windows, Winapi.Messages, System.SysUtils, System.Variants, System.Classes, Vcl.Graphics,
  Vcl.Controls, Vcl.Forms, Vcl.Dialogs, Vcl.StdCtrls, Vcl.ExtCtrls, Vcl.Mask, Vcl.DBCtrls,
  Vcl.Grids, Vcl.DBGrids, Vcl.ComCtrls, Data.DB, Datasnap.DBClient;

type
  TfrmOrders = class(TForm)
    pnlHeader: TPanel;
    lblHeader: TLabel;
    lblCustomer: TLabel;
    lblAmount: TLabel;
    lblFrom: TLabel;
    lkpCustomer: TDBLookupComboBox;
    edtAmount: TDBEdit;
    dtpFrom: TDateTimePicker;
    ledSearch: TLabeledEdit;
    btnApply: TButton;
    grdOrders: TDBGrid;
    navOrders: TDBNavigator;
    cdsCustomers: TClientDataSet;
    dsCustomers: TDataSource;
    cdsOrders: TClientDataSet;
    dsOrders: TDataSource;
    procedure FormCreate(Sender: TObject);
    procedure btnApplyClick(Sender: TObject);
    procedure dtpFromChange(Sender: TObject);
    procedure ledSearchChange(Sender: TObject);
  private
    procedure AddCustomer(ANo: Integer; const AName, ACity: string);
    procedure AddOrder(ANo: Integer; ADate: TDate; ACustomer: Integer; AAmount: Currency);
    procedure ApplyFilter;
  end;

var
  frmOrders: TfrmOrders;

implementation

{$R *.dfm}

procedure TfrmOrders.FormCreate(Sender: TObject);
begin
  // The demo keeps its data in memory: the field definitions come from the form.
  cdsCustomers.CreateDataSet;
  AddCustomer(1, 'Rossi', 'Milano');
  AddCustomer(2, 'Bianchi', 'Torino');
  AddCustomer(3, 'Verdi', 'Roma');
  cdsOrders.CreateDataSet;
  AddOrder(1001, EncodeDate(2024, 1, 15), 1, 120.50);
  AddOrder(1002, EncodeDate(2024, 2, 3), 2, 89.90);
  AddOrder(1003, EncodeDate(2024, 3, 21), 1, 310.00);
  AddOrder(1004, EncodeDate(2024, 4, 8), 3, 45.00);
  cdsOrders.First;
end;

procedure TfrmOrders.AddCustomer(ANo: Integer; const AName, ACity: string);
begin
  cdsCustomers.AppendRecord([ANo, AName, ACity]);
end;

procedure TfrmOrders.AddOrder(ANo: Integer; ADate: TDate; ACustomer: Integer; AAmount: Currency);
begin
  cdsOrders.AppendRecord([ANo, ADate, ACustomer, AAmount]);
end;

procedure TfrmOrders.ApplyFilter;
var
  Filter: string;
begin
  Filter := 'OrderDate >= ' + QuotedStr(DateToStr(dtpFrom.Date));
  if Trim(ledSearch.Text) <> '' then
    Filter := Filter + ' and CustomerNo = ' + IntToStr(StrToIntDef(Trim(ledSearch.Text), 0));
  cdsOrders.Filter := Filter;
  cdsOrders.Filtered := True;
end;

procedure TfrmOrders.btnApplyClick(Sender: TObject);
begin
  ApplyFilter;
end;

procedure TfrmOrders.dtpFromChange(Sender: TObject);
begin
  ApplyFilter;
end;

procedure TfrmOrders.ledSearchChange(Sender: TObject);
begin
  if ledSearch.Text = '' then
    cdsOrders.Filtered := False;
end;

end.
