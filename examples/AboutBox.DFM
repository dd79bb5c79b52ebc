object frmAbout: TfrmAbout
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'About Vexa Demo'
  ClientHeight = 226
  ClientWidth = 362
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poScreenCenter
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object pnlBack: TPanel
    Left = 0
    Top = 0
    Width = 362
    Height = 185
    Align = alClient
    BevelOuter = bvNone
    Color = clWindow
    ParentBackground = False
    ShowCaption = False
    TabOrder = 0
    object imgIcon: TImage
      Left = 16
      Top = 16
      Width = 32
      Height = 32
      Picture.Data = {
        07544269746D617076020000424D760200000000000076000000280000002000
        0000200000000100040000000000000200000000000000000000000000000000
        0000000000000000800000800000008080008000000080008000808000008080
        8000C0C0C0000000FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFF
        FF00888888888888888888888888888888888888888888888888888888888888
        88888888888888884444444488888888888888888888884444CCCC4444888888
        888888888888444CCCCCCCCCC44488888888888888844CCCCCCCCCCCCCC44888
        888888888844CCCCCCCCCCCCCCCC448888888888844CCCCCFFFFFFFFCCCCC448
        8888888844CCCCCCFFFFFFFFCCCCCC44888888884CCCCCCCCCFFFFCCCCCCCCC4
        888888844CCCCCCCCCFFFFCCCCCCCCC448888884CCCCCCCCCCFFFFCCCCCCCCCC
        48888844CCCCCCCCCCFFFFCCCCCCCCCC44888844CCCCCCCCCCFFFFCCCCCCCCCC
        4488884CCCCCCCCCCCFFFFCCCCCCCCCCC488884CCCCCCCCCCCFFFFCCCCCCCCCC
        C488884CCCCCCCCCCCFFFFCCCCCCCCCCC488884CCCCCCCCCCCFFFFCCCCCCCCCC
        C4888844CCCCCCCCCCFFFFCCCCCCCCCC44888844CCCCCCCCCCCCCCCCCCCCCCCC
        44888884CCCCCCCCCCCCCCCCCCCCCCCC488888844CCCCCCCCCFFFFCCCCCCCCC4
        488888884CCCCCCCCCFFFFCCCCCCCCC48888888844CCCCCCCCFFFFCCCCCCCC44
        88888888844CCCCCCCFFFFCCCCCCC448888888888844CCCCCCCCCCCCCCCC4488
        8888888888844CCCCCCCCCCCCCC44888888888888888444CCCCCCCCCC4448888
        888888888888884444CCCC444488888888888888888888884444444488888888
        8888888888888888888888888888888888888888888888888888888888888888
        8888}
      Transparent = True
    end
    object lblProduct: TLabel
      Left = 64
      Top = 16
      Width = 74
      Height = 16
      Caption = 'Vexa Demo'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblVersion: TLabel
      Left = 64
      Top = 38
      Width = 65
      Height = 13
      Caption = 'Version 1.0.0'
    end
    object lblCopyright: TLabel
      Left = 64
      Top = 56
      Width = 167
      Height = 13
      Caption = 'Copyright '#169' 2024 the Vexa team'
    end
    object bvlLine: TBevel
      Left = 16
      Top = 84
      Width = 330
      Height = 9
      Shape = bsTopLine
    end
    object lblComment: TLabel
      Left = 16
      Top = 96
      Width = 330
      Height = 39
      AutoSize = False
      Caption = 
        'It''s a small demo project: a main form, a data module, this dial' +
        'og and a unit of string helpers.'
      WordWrap = True
    end
    object lblThanks: TLabel
      Left = 16
      Top = 148
      Width = 262
      Height = 13
      Caption = 'Thanks to Fran'#231'ois, J'#252'rgen and the team'#39's testers'
    end
  end
  object pnlButtons: TPanel
    Left = 0
    Top = 185
    Width = 362
    Height = 41
    Align = alBottom
    BevelOuter = bvNone
    ShowCaption = False
    TabOrder = 1
    DesignSize = (
      362
      41)
    object btnOk: TButton
      Left = 271
      Top = 8
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Cancel = True
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
  end
end
