unit MainForm;

interface

uses
  Winapi.Windows, Winapi.Messages, System.SysUtils, System.Classes, Vcl.Graphics,
  Vcl.Controls, Vcl.Forms, Vcl.Dialogs, Vcl.StdCtrls, Vcl.ExtCtrls, Vcl.ComCtrls,
  Vcl.Grids, Vcl.Buttons, Vcl.Menus, System.Actions, Vcl.ActnList;

type
  TfrmMain = class(TForm)
    pnlTop: TPanel;
    imgLogo: TImage;
    sbtOpen: TSpeedButton;
    lblTitle: TLabel;
    lblSubtitle: TLabel;
    pgcMain: TPageControl;
    tsInput: TTabSheet;
    lblName: TLabel;
    lblCountry: TLabel;
    edtName: TEdit;
    cbxCountry: TComboBox;
    grpOptions: TGroupBox;
    chkUpper: TCheckBox;
    chkTimestamp: TCheckBox;
    rbtFormal: TRadioButton;
    rbtCasual: TRadioButton;
    btnGreet: TButton;
    btnRun: TBitBtn;
    lstHistory: TListBox;
    memLog: TMemo;
    tsGrid: TTabSheet;
    grdData: TStringGrid;
    pnlGridButtons: TPanel;
    lblTotal: TLabel;
    btnFill: TButton;
    btnClearGrid: TButton;
    sbMain: TStatusBar;
    mmMain: TMainMenu;
    miFile: TMenuItem;
    miOpen: TMenuItem;
    miSaveLog: TMenuItem;
    miSep1: TMenuItem;
    miExit: TMenuItem;
    miEdit: TMenuItem;
    miClearGrid: TMenuItem;
    miAutoSave: TMenuItem;
    miHelp: TMenuItem;
    miAbout: TMenuItem;
    tmrClock: TTimer;
    alMain: TActionList;
    actOpen: TAction;
    actClearGrid: TAction;
    procedure FormCreate(Sender: TObject);
    procedure FormDestroy(Sender: TObject);
    procedure FormClose(Sender: TObject; var Action: TCloseAction);
    procedure sbtOpenClick(Sender: TObject);
    procedure pgcMainChange(Sender: TObject);
    procedure edtNameChange(Sender: TObject);
    procedure edtNameKeyPress(Sender: TObject; var Key: Char);
    procedure OptionChanged(Sender: TObject);
    procedure btnGreetClick(Sender: TObject);
    procedure btnRunClick(Sender: TObject);
    procedure lstHistoryDblClick(Sender: TObject);
    procedure grdDataSelectCell(Sender: TObject; ACol, ARow: Integer;
      var CanSelect: Boolean);
    procedure btnFillClick(Sender: TObject);
    procedure miSaveLogClick(Sender: TObject);
    procedure miExitClick(Sender: TObject);
    procedure miAutoSaveClick(Sender: TObject);
    procedure miAboutClick(Sender: TObject);
    procedure tmrClockTimer(Sender: TObject);
    procedure actOpenExecute(Sender: TObject);
    procedure actClearGridExecute(Sender: TObject);
    procedure actClearGridUpdate(Sender: TObject);
  private
    FGreetCount: Integer;
    FGreeted: TStringList;
    FLastFile: string;
    procedure AddLog(const AText: string);
    procedure AutoSaveLog(Sender: TObject);
    procedure UpdateStatus;
    function BuildGreeting(const AName: string): string;
    function GridHasData: Boolean;
  public
    procedure FillGrid(ARows: Integer);
  end;

var
  frmMain: TfrmMain;

implementation

uses
  DataMod, AboutBox, StrUtilsEx;

{$R *.dfm}

const
  COL_NAME = 0;
  COL_COUNTRY = 1;
  COL_QTY = 2;
  COL_PRICE = 3;

  SampleNames: array[0..5] of string =
    ('Anna', 'Bruno', 'Chiara', 'Dieter', 'Elodie', 'Frank');

type
  { Writes made-up orders into the grid; the form only decides when. }
  TGridFiller = class
  private
    FGrid: TStringGrid;
    FCountries: TStrings;
    FSeed: Cardinal;
    function NextValue(AMax: Integer): Integer;
  public
    constructor Create(AGrid: TStringGrid; ACountries: TStrings; ASeed: Cardinal);
    procedure WriteHeader;
    procedure FillRow(ARow: Integer);
    function Total: Currency;
  end;

{ TGridFiller }

constructor TGridFiller.Create(AGrid: TStringGrid; ACountries: TStrings;
  ASeed: Cardinal);
begin
  inherited Create;
  FGrid := AGrid;
  FCountries := ACountries;
  FSeed := ASeed;
end;

function TGridFiller.NextValue(AMax: Integer): Integer;
begin
  // A tiny generator of our own, so a given seed always gives the same rows.
  FSeed := FSeed * 1103515245 + 12345;
  Result := Integer((FSeed shr 16) mod Cardinal(AMax)) + 1;
end;

procedure TGridFiller.WriteHeader;
begin
  FGrid.Cells[COL_NAME, 0] := 'Customer';
  FGrid.Cells[COL_QTY, 0] := 'Order';
  FGrid.Cells[COL_NAME, 1] := 'Name';
  FGrid.Cells[COL_COUNTRY, 1] := 'Country';
  FGrid.Cells[COL_QTY, 1] := 'Quantity';
  FGrid.Cells[COL_PRICE, 1] := 'Price';
end;

procedure TGridFiller.FillRow(ARow: Integer);
begin
  FGrid.Cells[COL_NAME, ARow] :=
    SampleNames[(ARow - FGrid.FixedRows) mod Length(SampleNames)];
  if FCountries.Count > 0 then
    FGrid.Cells[COL_COUNTRY, ARow] := FCountries[NextValue(FCountries.Count) - 1];
  FGrid.Cells[COL_QTY, ARow] := IntToStr(NextValue(20));
  FGrid.Cells[COL_PRICE, ARow] := FormatFloat('0.00', NextValue(9999) / 100);
end;

function TGridFiller.Total: Currency;
var
  Row: Integer;
begin
  Result := 0;
  for Row := FGrid.FixedRows to FGrid.RowCount - 1 do
    Result := Result + StrToIntDef(FGrid.Cells[COL_QTY, Row], 0) *
      StrToCurrDef(FGrid.Cells[COL_PRICE, Row], 0);
end;

{ TfrmMain }

procedure TfrmMain.FormCreate(Sender: TObject);
begin
  FGreeted := TStringList.Create;
  FGreeted.Sorted := True;
  FGreeted.Duplicates := dupIgnore;
  FGreetCount := 0;
  pgcMain.ActivePage := tsInput;
  with TGridFiller.Create(grdData, cbxCountry.Items, 0) do
  try
    WriteHeader;
  finally
    Free;
  end;
  UpdateStatus;
end;

procedure TfrmMain.FormDestroy(Sender: TObject);
begin
  if Assigned(dmData) then
    dmData.OnAutoSave := nil;
  FGreeted.Free;
end;

procedure TfrmMain.FormClose(Sender: TObject; var Action: TCloseAction);
begin
  tmrClock.Enabled := False;
  if miAutoSave.Checked then
    AutoSaveLog(Self);
  Action := caFree;
end;

procedure TfrmMain.AddLog(const AText: string);
begin
  memLog.Lines.Add(AText);
  SendMessage(memLog.Handle, EM_SCROLLCARET, 0, 0);
end;

procedure TfrmMain.AutoSaveLog(Sender: TObject);
begin
  dmData.SaveLines(memLog.Lines, dmData.DataFolder + 'autosave.log');
  sbMain.Panels[0].Text := 'Log saved at ' + TimeToStr(Time);
end;

procedure TfrmMain.UpdateStatus;
begin
  sbMain.Panels[1].Text := Format('%d greetings, %d names', [FGreetCount, FGreeted.Count]);
end;

function TfrmMain.BuildGreeting(const AName: string): string;

  function Salutation: string;
  var
    Hour, Min, Sec, MSec: Word;
  begin
    if rbtCasual.Checked then
      Exit('Hi');
    DecodeTime(Now, Hour, Min, Sec, MSec);
    case Hour of
      0..11: Result := 'Good morning';
      12..17: Result := 'Good afternoon';
    else
      Result := 'Good evening';
    end;
  end;

var
  Who: string;
begin
  Who := Trim(AName);
  if Who = '' then
    Who := 'World';
  Result := Format('%s, %s from %s!', [Salutation, CapitalizeWords(Who), cbxCountry.Text]);
  if chkUpper.Checked then
    Result := AnsiUpperCase(Result);
  if chkTimestamp.Checked then
    Result := FormatDateTime('hh:nn:ss', Now) + '  ' + Result;
end;

function TfrmMain.GridHasData: Boolean;
begin
  Result := grdData.Cells[COL_NAME, grdData.FixedRows] <> '';
end;

procedure TfrmMain.FillGrid(ARows: Integer);
var
  Filler: TGridFiller;
  Row: Integer;
begin
  if ARows < 1 then
    raise EArgumentOutOfRangeException.CreateFmt('Invalid row count: %d', [ARows]);
  Screen.Cursor := crHourGlass;
  Filler := TGridFiller.Create(grdData, cbxCountry.Items, GetTickCount);
  try
    grdData.RowCount := grdData.FixedRows + ARows;
    Filler.WriteHeader;
    for Row := grdData.FixedRows to grdData.RowCount - 1 do
    begin
      Filler.FillRow(Row);
      if Row mod 50 = 0 then
        Application.ProcessMessages;
    end;
    lblTotal.Caption := 'Total: ' + CurrToStrF(Filler.Total, ffCurrency, 2);
  finally
    Filler.Free;
    Screen.Cursor := crDefault;
  end;
end;

procedure TfrmMain.sbtOpenClick(Sender: TObject);
begin
  actOpen.Execute;
end;

procedure TfrmMain.pgcMainChange(Sender: TObject);
begin
  sbMain.Panels[0].Text := StripHotkey(pgcMain.ActivePage.Caption);
  if (pgcMain.ActivePage = tsGrid) and not GridHasData then
    FillGrid(10);
end;

procedure TfrmMain.edtNameChange(Sender: TObject);
var
  Names: TStringList;
begin
  Names := TStringList.Create;
  try
    SplitToStrings(edtName.Text, ',', Names);
    btnRun.Enabled := Names.Count > 0;
  finally
    Names.Free;
  end;
end;

procedure TfrmMain.edtNameKeyPress(Sender: TObject; var Key: Char);
begin
  if CharInSet(Key, ['0'..'9']) then
  begin
    Key := #0;
    MessageBeep(MB_ICONWARNING);
  end
  else if Key = #27 then
  begin
    Key := #0;
    edtName.Clear;
  end;
end;

procedure TfrmMain.OptionChanged(Sender: TObject);
begin
  if (Sender = rbtCasual) and chkUpper.Checked then
    chkUpper.Checked := False;
  lblSubtitle.Caption := 'Preview: ' + BuildGreeting(edtName.Text);
end;

procedure TfrmMain.btnGreetClick(Sender: TObject);
var
  Greeting: string;
begin
  Greeting := BuildGreeting(edtName.Text);
  AddLog(Greeting);
  lstHistory.Items.Insert(0, Greeting);
  FGreeted.Add(Trim(edtName.Text));
  Inc(FGreetCount);
  UpdateStatus;
  ShowMessage(Greeting);
end;

procedure TfrmMain.btnRunClick(Sender: TObject);
var
  Names: TStringList;
  I: Integer;

  procedure GreetOne(const AName: string; AIndex: Integer);
  begin
    sbMain.Panels[0].Text := Format('Greeting %d of %d...', [AIndex + 1, Names.Count]);
    AddLog(BuildGreeting(AName));
    FGreeted.Add(AName);
    Application.ProcessMessages;
    Sleep(150);
  end;

begin
  Names := TStringList.Create;
  try
    SplitToStrings(edtName.Text, ',', Names);
    if Names.Count = 0 then
    begin
      ShowMessage('Type one or more names separated by commas.');
      Exit;
    end;
    Screen.Cursor := crHourGlass;
    btnRun.Enabled := False;
    try
      for I := 0 to Names.Count - 1 do
        GreetOne(Names[I], I);
    finally
      btnRun.Enabled := True;
      Screen.Cursor := crDefault;
    end;
    Inc(FGreetCount, Names.Count);
    sbMain.Panels[0].Text := 'Ready';
    UpdateStatus;
  finally
    Names.Free;
  end;
end;

procedure TfrmMain.lstHistoryDblClick(Sender: TObject);
var
  Index: Integer;
begin
  Index := lstHistory.ItemIndex;
  if Index < 0 then
    Exit;
  if MessageDlg(Format('Remove "%s" from the history?', [lstHistory.Items[Index]]),
    mtConfirmation, [mbYes, mbNo], 0) = mrYes then
    lstHistory.Items.Delete(Index);
end;

procedure TfrmMain.grdDataSelectCell(Sender: TObject; ACol, ARow: Integer;
  var CanSelect: Boolean);
begin
  CanSelect := ARow >= grdData.FixedRows;
  if CanSelect then
    sbMain.Panels[0].Text := Format('Order %d: %s',
      [ARow - grdData.FixedRows + 1, grdData.Cells[COL_NAME, ARow]]);
end;

procedure TfrmMain.btnFillClick(Sender: TObject);
var
  Answer: string;
  Rows: Integer;
begin
  Answer := IntToStr(grdData.RowCount - grdData.FixedRows);
  if not InputQuery('Fill grid', 'Number of orders:', Answer) then
    Exit;
  Rows := StrToIntDef(Answer, 0);
  if (Rows < 1) or (Rows > 10000) then
    MessageDlg('Please type a number from 1 to 10000.', mtWarning, [mbOK], 0)
  else
    FillGrid(Rows);
end;

procedure TfrmMain.miSaveLogClick(Sender: TObject);
var
  FileName: string;
begin
  FileName := ChangeFileExt(ExtractFileName(FLastFile), '.log');
  if dmData.AskSaveFile(FileName) then
  begin
    dmData.SaveLines(memLog.Lines, FileName);
    AddLog('Log saved to ' + ExtractFileName(FileName));
  end;
end;

procedure TfrmMain.miExitClick(Sender: TObject);
begin
  Close;
end;

procedure TfrmMain.miAutoSaveClick(Sender: TObject);
begin
  if miAutoSave.Checked then
    dmData.OnAutoSave := AutoSaveLog
  else
    dmData.OnAutoSave := nil;
  dmData.tmrAutoSave.Enabled := miAutoSave.Checked;
end;

procedure TfrmMain.miAboutClick(Sender: TObject);
begin
  ShowAboutBox;
end;

procedure TfrmMain.tmrClockTimer(Sender: TObject);
begin
  sbMain.Panels[2].Text := FormatDateTime('hh:nn', Now);
end;

procedure TfrmMain.actOpenExecute(Sender: TObject);
var
  FileName: string;
  Lines: TStringList;
begin
  FileName := FLastFile;
  if not dmData.AskOpenFile(FileName) then
    Exit;
  Lines := TStringList.Create;
  try
    Lines.LoadFromFile(FileName);
    memLog.Lines.AddStrings(Lines);
    FLastFile := FileName;
    AddLog(Format('%d lines read from %s', [Lines.Count, ExtractFileName(FileName)]));
  finally
    Lines.Free;
  end;
end;

procedure TfrmMain.actClearGridExecute(Sender: TObject);
var
  Row: Integer;
begin
  if not ConfirmAction('Remove every order from the grid?') then
    Exit;
  for Row := grdData.FixedRows to grdData.RowCount - 1 do
    grdData.Rows[Row].Clear;
  grdData.RowCount := grdData.FixedRows + 1;
  lblTotal.Caption := 'Total: 0';
end;

procedure TfrmMain.actClearGridUpdate(Sender: TObject);
begin
  (Sender as TAction).Enabled := GridHasData;
end;

end.
