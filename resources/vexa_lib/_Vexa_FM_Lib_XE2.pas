unit _Vexa_FM_Lib;

//** Vexa - Convert VCL Application To FireMonkey for Embarcadero Delphi XE2 and C++Builder XE2
//** ------------------------------------------------------------------------------------------
//**
//** Version : 2.5
//** Date : 3 May 2012
//**
//** Routines that the source lines rewritten by Vexa call in place of VCL
//** facilities without a FireMonkey counterpart: screen cursor, screen size,
//** monitor count, program file name and message box.
//**

interface

uses
  System.SysUtils, System.Types, System.UITypes, System.Classes, System.Variants,
  FMX.Types, FMX.Controls, FMX.Forms, FMX.Dialogs, FMX.Platform;

procedure Screen_Cursor_crHourGlass;
procedure Screen_Cursor_crDefault;
function Screen_MonitorCount: Integer;
function Application_ExeName: String;
function Screen_Width: Single;
function Screen_Height: Single;
function Application_MessageBox(sText, sTitle: String; iMsgDlgType: TMsgDlgType;
  iMsgDlgButtons: TMsgDlgButtons): Integer;

implementation

procedure Screen_Cursor_crHourGlass;
begin
  Platform.SetCursor(nil, crHourGlass);
end;

procedure Screen_Cursor_crDefault;
begin
  Platform.SetCursor(nil, crDefault);
end;

function Screen_MonitorCount: Integer;
begin
  Result := 1;
end;

function Application_ExeName: String;
begin
  Result := ParamStr(0);
end;

function Screen_Width: Single;
begin
  Result := Platform.GetScreenSize.X;
end;

function Screen_Height: Single;
begin
  Result := Platform.GetScreenSize.Y;
end;

// The answer is the dialog's modal result: mrOk, mrCancel, mrYes, mrNo ...
// have the values of IDOK, IDCANCEL, IDYES, IDNO ..., so converted code that
// compares the result of a message box keeps working.
function Application_MessageBox(sText, sTitle: String; iMsgDlgType: TMsgDlgType;
  iMsgDlgButtons: TMsgDlgButtons): Integer;
begin
  Result := MessageDlg(sTitle + #13#10#13#10 + sText, iMsgDlgType, iMsgDlgButtons, 0);
end;

end.
