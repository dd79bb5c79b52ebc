unit DataMod;

interface

uses
  System.SysUtils, System.Classes, Vcl.ExtCtrls, Vcl.Dialogs;

type
  TdmData = class(TDataModule)
    dlgOpen: TOpenDialog;
    dlgSave: TSaveDialog;
    tmrAutoSave: TTimer;
    procedure DataModuleCreate(Sender: TObject);
    procedure tmrAutoSaveTimer(Sender: TObject);
  private
    FDataFolder: string;
    FOnAutoSave: TNotifyEvent;
  public
    function AskOpenFile(var AFileName: string): Boolean;
    function AskSaveFile(var AFileName: string): Boolean;
    procedure SaveLines(ALines: TStrings; const AFileName: string);
    property DataFolder: string read FDataFolder;
    property OnAutoSave: TNotifyEvent read FOnAutoSave write FOnAutoSave;
  end;

var
  dmData: TdmData;

implementation

{%CLASSGROUP 'Vcl.Controls.TControl'}

{$R *.dfm}

procedure TdmData.DataModuleCreate(Sender: TObject);
begin
  // Keep the demo's files next to the program, in a folder of their own.
  FDataFolder := IncludeTrailingPathDelimiter(ExtractFilePath(ParamStr(0)) + 'Data');
  ForceDirectories(FDataFolder);
  dlgOpen.InitialDir := FDataFolder;
  dlgSave.InitialDir := FDataFolder;
end;

function TdmData.AskOpenFile(var AFileName: string): Boolean;
begin
  dlgOpen.FileName := AFileName;
  Result := dlgOpen.Execute;
  if Result then
    AFileName := dlgOpen.FileName;
end;

function TdmData.AskSaveFile(var AFileName: string): Boolean;
begin
  dlgSave.FileName := AFileName;
  Result := dlgSave.Execute;
  if Result then
    AFileName := dlgSave.FileName;
end;

procedure TdmData.SaveLines(ALines: TStrings; const AFileName: string);
begin
  ALines.SaveToFile(AFileName, TEncoding.UTF8);
end;

procedure TdmData.tmrAutoSaveTimer(Sender: TObject);
begin
  if Assigned(FOnAutoSave) then
    FOnAutoSave(Self);
end;

end.
