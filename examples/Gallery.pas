unit Gallery;

interface

uses
  Winapi.Windows, System.SysUtils, System.Classes, System.ImageList, Vcl.Graphics,
  Vcl.Controls, Vcl.Forms, Vcl.StdCtrls, Vcl.ExtCtrls, Vcl.Buttons, Vcl.ImgList,
  Vcl.Imaging.jpeg, PngImageList;

type
  TfrmGallery = class(TForm)
    imgPhoto: TImage;
    lblCaption: TLabel;
    btnClose: TBitBtn;
    ilToolbar: TImageList;
    pilStates: TPngImageList;
    procedure FormCreate(Sender: TObject);
  end;

var
  frmGallery: TfrmGallery;

implementation

{$R *.dfm}

procedure TfrmGallery.FormCreate(Sender: TObject);
begin
  if imgPhoto.Picture.Graphic = nil then
    lblCaption.Caption := 'No photo'
  else
    lblCaption.Caption := Format('%d x %d photo, %d tools, %d states',
      [imgPhoto.Picture.Width, imgPhoto.Picture.Height, ilToolbar.Count, pilStates.Count]);
end;

end.
