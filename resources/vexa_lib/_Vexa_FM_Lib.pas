unit _Vexa_FM_Lib;

//** Vexa Convert for Embarcadero Delphi XE8/SEATTLE/BERLIN/TOKYO/RIO and C++Builder XE8/SEATTLE/BERLIN/TOKYO/RIO
//** -------------------------------------------------------------------------------------------------------------
//**
//** Version : 7
//** Date : 2024
//**
//** Routines that the source lines rewritten by Vexa call in place of VCL
//** facilities without a FireMonkey counterpart: screen cursor, screen size,
//** monitor count, program file name and message box.
//** Compiles with Delphi and C++Builder XE3 and every later version; XE2
//** takes the branch of its own platform object.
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

{$IF CompilerVersion >= 24.0}
var
  Vexa_Global_Cursor: TCursor;
  CursorService: IFMXCursorService;
{$IFEND}

implementation

procedure Screen_Cursor_crHourGlass;
begin
{$IF CompilerVersion >= 24.0}
  Vexa_Global_Cursor := crHourGlass;
  if TPlatformServices.Current.SupportsPlatformService(IFMXCursorService, IInterface(CursorService)) then
    CursorService.SetCursor(Vexa_Global_Cursor);
{$ELSE}
  Platform.SetCursor(nil, crHourGlass);
{$IFEND}
end;

procedure Screen_Cursor_crDefault;
begin
{$IF CompilerVersion >= 24.0}
  Vexa_Global_Cursor := crDefault;
  if TPlatformServices.Current.SupportsPlatformService(IFMXCursorService, IInterface(CursorService)) then
    CursorService.SetCursor(Vexa_Global_Cursor);
{$ELSE}
  Platform.SetCursor(nil, crDefault);
{$IFEND}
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
{$IF CompilerVersion >= 24.0}
var
  ScreenService: IFMXScreenService;
{$IFEND}
begin
{$IF CompilerVersion >= 24.0}
  if TPlatformServices.Current.SupportsPlatformService(IFMXScreenService, IInterface(ScreenService)) then
    Result := Trunc(ScreenService.GetScreenSize.X)
  else
    Result := 0;
{$ELSE}
  Result := Platform.GetScreenSize.X;
{$IFEND}
end;

function Screen_Height: Single;
{$IF CompilerVersion >= 24.0}
var
  ScreenService: IFMXScreenService;
{$IFEND}
begin
{$IF CompilerVersion >= 24.0}
  if TPlatformServices.Current.SupportsPlatformService(IFMXScreenService, IInterface(ScreenService)) then
    Result := Trunc(ScreenService.GetScreenSize.Y)
  else
    Result := 0;
{$ELSE}
  Result := Platform.GetScreenSize.Y;
{$IFEND}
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
