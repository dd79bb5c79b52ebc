unit StrUtilsEx;

{ String helpers shared by the demo's forms.
  Words are runs of letters, digits, apostrophes and hyphens, so that
  names like «o'neil» or «élise-marie» are capitalised as one word. }

interface

uses
  System.SysUtils, System.Classes;

function CapitalizeWords(const S: string): string;
function CountWords(const S: string): Integer;
function ReverseText(const S: string): string;
function PadCenter(const S: string; AWidth: Integer; APad: Char = ' '): string;
procedure SplitToStrings(const S: string; ADelimiter: Char; AList: TStrings);
function JoinStrings(AList: TStrings; const ASeparator: string): string;
function ConfirmAction(const AQuestion: string): Boolean;
procedure ShowError(const AText: string);

implementation

uses
  Winapi.Windows, System.Character, System.UITypes, Vcl.Forms, Vcl.Dialogs;

function IsWordChar(C: Char): Boolean;
begin
  Result := C.IsLetterOrDigit or (C = '''') or (C = '-');
end;

function CapitalizeWords(const S: string): string;
var
  I: Integer;
  AtStart: Boolean;
begin
  Result := S;
  AtStart := True;
  for I := 1 to Length(Result) do
    if IsWordChar(Result[I]) then
    begin
      if AtStart and Result[I].IsLetter then
        Result[I] := Result[I].ToUpper;
      AtStart := False;
    end
    else
      AtStart := True;
end;

function CountWords(const S: string): Integer;
var
  I: Integer;
  InWord: Boolean;
begin
  Result := 0;
  InWord := False;
  for I := 1 to Length(S) do
    if IsWordChar(S[I]) then
    begin
      if not InWord then
        Inc(Result);
      InWord := True;
    end
    else
      InWord := False;
end;

function ReverseText(const S: string): string;
var
  I, N: Integer;
begin
  N := Length(S);
  SetLength(Result, N);
  for I := 1 to N do
    Result[I] := S[N - I + 1];
end;

function PadCenter(const S: string; AWidth: Integer; APad: Char): string;
var
  Left: Integer;
begin
  if Length(S) >= AWidth then
    Exit(S);
  Left := (AWidth - Length(S)) div 2;
  Result := StringOfChar(APad, Left) + S + StringOfChar(APad, AWidth - Length(S) - Left);
end;

procedure SplitToStrings(const S: string; ADelimiter: Char; AList: TStrings);
var
  Part: string;
begin
  AList.BeginUpdate;
  try
    AList.Clear;
    for Part in S.Split([ADelimiter]) do
      if Trim(Part) <> '' then
        AList.Add(Trim(Part));
  finally
    AList.EndUpdate;
  end;
end;

function JoinStrings(AList: TStrings; const ASeparator: string): string;
var
  I: Integer;
begin
  Result := '';
  for I := 0 to AList.Count - 1 do
  begin
    if I > 0 then
      Result := Result + ASeparator;
    Result := Result + AList[I];
  end;
end;

function ConfirmAction(const AQuestion: string): Boolean;
begin
  Result := MessageDlg(AQuestion, mtConfirmation, [mbYes, mbNo], 0) = mrYes;
end;

procedure ShowError(const AText: string);
begin
  Application.MessageBox(PChar(AText), PChar(Application.Title), MB_OK or MB_ICONERROR);
end;

end.
