unit AboutBox;

interface

uses
  Winapi.Windows, System.SysUtils, System.Classes, Vcl.Graphics, Vcl.Controls,
  Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls;

type
  TfrmAbout = class(TForm)
    pnlBack: TPanel;
    imgIcon: TImage;
    lblProduct: TLabel;
    lblVersion: TLabel;
    lblCopyright: TLabel;
    bvlLine: TBevel;
    lblComment: TLabel;
    lblThanks: TLabel;
    pnlButtons: TPanel;
    btnOk: TButton;
    procedure FormCreate(Sender: TObject);
  private
    function FileVersion(const AFileName: string): string;
  end;

var
  frmAbout: TfrmAbout;

procedure ShowAboutBox;

implementation

{$R *.DFM}

procedure ShowAboutBox;
begin
  frmAbout := TfrmAbout.Create(Application);
  try
    frmAbout.ShowModal;
  finally
    FreeAndNil(frmAbout);
  end;
end;

{ TfrmAbout }

procedure TfrmAbout.FormCreate(Sender: TObject);
var
  Version: string;
begin
  lblProduct.Caption := Application.Title;
  Version := FileVersion(Application.ExeName);
  // A build without version information keeps the caption of the form file.
  if Version <> '' then
    lblVersion.Caption := 'Version ' + Version;
end;

function TfrmAbout.FileVersion(const AFileName: string): string;
var
  Size, Handle: DWORD;
  Buffer: TBytes;
  Info: PVSFixedFileInfo;
  InfoLen: UINT;
begin
  Result := '';
  Size := GetFileVersionInfoSize(PChar(AFileName), Handle);
  if Size = 0 then
    Exit;
  SetLength(Buffer, Size);
  if GetFileVersionInfo(PChar(AFileName), 0, Size, Pointer(Buffer)) and
    VerQueryValue(Pointer(Buffer), '\', Pointer(Info), InfoLen) then
    Result := Format('%d.%d.%d', [HiWord(Info.dwFileVersionMS),
      LoWord(Info.dwFileVersionMS), HiWord(Info.dwFileVersionLS)]);
end;

end.
