unit Splash;

interface

uses
  Winapi.Windows, System.SysUtils, System.Classes, Vcl.Graphics, Vcl.Controls,
  Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls;

type
  TfrmSplash = class(TForm)
    imgLogo: TImage;
    lblWelcome: TLabel;
    tmrClose: TTimer;
    procedure tmrCloseTimer(Sender: TObject);
  end;

var
  frmSplash: TfrmSplash;

implementation

{$R *.dfm}

procedure TfrmSplash.tmrCloseTimer(Sender: TObject);
begin
  tmrClose.Enabled := False;
  Close;
end;

end.
