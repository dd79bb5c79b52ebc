program VexaDemo;

uses
  Vcl.Forms,
  MainForm in 'MainForm.pas' {frmMain},
  DataMod in 'DataMod.pas' {dmData: TDataModule},
  AboutBox in 'AboutBox.pas' {frmAbout},
  Orders in 'Orders.pas' {frmOrders},
  StrUtilsEx in 'StrUtilsEx.pas';

{$R *.res}

begin
  Application.Initialize;
  Application.MainFormOnTaskbar := True;
  Application.Title := 'Vexa Demo';
  Application.CreateForm(TdmData, dmData);
  Application.CreateForm(TfrmMain, frmMain);
  Application.Run;
end.
