object frmCpp: TfrmCpp
  Left = 0
  Top = 0
  Caption = 'Square Calculator'
  ClientHeight = 281
  ClientWidth = 384
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poDesktopCenter
  OnClose = FormClose
  OnCreate = FormCreate
  DesignSize = (
    384
    281)
  PixelsPerInch = 96
  TextHeight = 13
  object lblValue: TLabel
    Left = 16
    Top = 19
    Width = 30
    Height = 13
    Caption = '&Value:'
    FocusControl = edtValue
  end
  object edtValue: TEdit
    Left = 64
    Top = 16
    Width = 121
    Height = 21
    Hint = 'A number, with the decimal separator of your system'
    Alignment = taRightJustify
    ParentShowHint = False
    ShowHint = True
    TabOrder = 0
    Text = '12.5'
  end
  object btnCompute: TButton
    Left = 200
    Top = 14
    Width = 81
    Height = 25
    Caption = '&Compute'
    Default = True
    TabOrder = 1
    OnClick = btnComputeClick
  end
  object chkRoot: TCheckBox
    Left = 64
    Top = 48
    Width = 185
    Height = 17
    Caption = 'Also show the square &root'
    Checked = True
    State = cbChecked
    TabOrder = 2
  end
  object rgDecimals: TRadioGroup
    Left = 264
    Top = 44
    Width = 104
    Height = 73
    Caption = ' Decimals '
    ItemIndex = 1
    Items.Strings = (
      'None'
      'Two'
      'Four')
    TabOrder = 3
  end
  object memResult: TMemo
    Left = 16
    Top = 128
    Width = 352
    Height = 104
    Anchors = [akLeft, akTop, akRight, akBottom]
    Lines.Strings = (
      'Results appear here.')
    ReadOnly = True
    ScrollBars = ssVertical
    TabOrder = 4
  end
  object pnlBottom: TPanel
    Left = 0
    Top = 240
    Width = 384
    Height = 41
    Align = alBottom
    BevelOuter = bvNone
    ShowCaption = False
    TabOrder = 5
    DesignSize = (
      384
      41)
    object btnClose: TButton
      Left = 293
      Top = 8
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
      Cancel = True
      Caption = 'Close'
      TabOrder = 0
      OnClick = btnCloseClick
    end
  end
end
