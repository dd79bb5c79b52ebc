object frmMain: TfrmMain
  Left = 0
  Top = 0
  Caption = 'Vexa Demo'
  ClientHeight = 460
  ClientWidth = 640
  Color = clBtnFace
  Constraints.MinHeight = 420
  Constraints.MinWidth = 560
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Menu = mmMain
  OldCreateOrder = False
  Position = poScreenCenter
  ShowHint = True
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  PixelsPerInch = 96
  TextHeight = 13
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 640
    Height = 48
    Align = alTop
    BevelOuter = bvNone
    Color = clWhite
    Ctl3D = False
    ParentBackground = False
    ParentCtl3D = False
    ShowCaption = False
    TabOrder = 0
    DesignSize = (
      640
      48)
    object imgLogo: TImage
      Left = 8
      Top = 8
      Width = 32
      Height = 32
      Hint = 'Vexa Demo'
      Center = True
      Picture.Data = {
        0954506E67496D61676589504E470D0A1A0A0000000D49484452000000200000
        00200806000000737A7AF4000001A24944415478DAD5D7E92E04411007F07D09
        04710471047104C1AB20882388238823081EA582208E208E208E2078AC523D99
        69B33D353D35B3FD65FFC9EF83EDAEAECA7E58DDB95C31A564E8177C18C35B77
        DAB474F8077C9892575750F3B2916F2058A06C43948F7E014147D20D5131F609
        041D930D5139FE0104032AE1BFD3606AED43544DBC03C14038E1CF252CB5FC10
        D5936F4030C025BC6E23A88D0E5133F50A04C3CC98EB710475D1016AA75FD0C4
        85DB97A526AF79DDCC33103471E1F665ACF9FF16EA679F8020878B8BBDAAA71E
        A061EE11E37071B157D10334CE3FA00D972C7B4C7A80A6857BB4E192658F490F
        D0BC788749B848D66CF4002D4BB798848B64CD460FD0BA7C8312D248CFD303B4
        AD5C03C124D248CE523DF500EDAB5740502229D27354CFBC5FC38EB54B94488A
        F49CC8FF82CEF50B2028111769BDEA1519A06BE31C084AC4455AAF7AB17782EE
        CD33202861465AA77A586F453D5BA740308919498D3A5B742FECDD3E01824982
        48F6AA3353DD8CFB768E81A023D9DE06FDBB4740B04085BD8E06F60EC1872979
        754EDF8983FB07E0C318DE7A51BDB8FF00E3E09DE079878B3C0000000049454E
        44AE426082}
      Transparent = True
    end
    object sbtOpen: TSpeedButton
      Left = 604
      Top = 13
      Width = 23
      Height = 22
      Hint = 'Open a text file into the log'
      Anchors = [akTop, akRight]
      Flat = True
      Glyph.Data = {
        F6000000424DF600000000000000760000002800000010000000100000000100
        0400000000008000000000000000000000000000000000000000000000000000
        8000008000000080800080000000800080008080000080808000C0C0C0000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
        3333333333333333333330000000000003330BBBBBBBBBBBB0330BFBBBBBBBBB
        B0330BFBBBBBBBBBB0330BFBBBBBBBBBB0330BFBBBBBBBBBB0330BFBBBBBBBBB
        B0330BFBBBBBBBBBB0330BFFFFFFFFFFF0330BBBBBBB0000003330BBBBB03333
        3333330000033333333333333333333333333333333333333333}
      OnClick = sbtOpenClick
    end
    object lblTitle: TLabel
      Left = 48
      Top = 6
      Width = 203
      Height = 19
      Caption = 'Vexa Demo '#8211' Greeting Desk'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clNavy
      Font.Height = -16
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object lblSubtitle: TLabel
      Left = 48
      Top = 29
      Width = 187
      Height = 13
      Caption = 'A small VCL project for the converter'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clGrayText
      Font.Height = -11
      Font.Name = 'Tahoma'
      Font.Style = [fsItalic]
      ParentFont = False
    end
  end
  object pgcMain: TPageControl
    Left = 0
    Top = 48
    Width = 640
    Height = 393
    ActivePage = tsInput
    Align = alClient
    TabOrder = 1
    OnChange = pgcMainChange
    object tsInput: TTabSheet
      Caption = '&Input'
      DesignSize = (
        632
        365)
      object lblName: TLabel
        Left = 12
        Top = 15
        Width = 31
        Height = 13
        Caption = '&Name:'
        FocusControl = edtName
      end
      object lblCountry: TLabel
        Left = 12
        Top = 42
        Width = 43
        Height = 13
        Caption = '&Country:'
        FocusControl = cbxCountry
      end
      object edtName: TEdit
        Left = 72
        Top = 12
        Width = 177
        Height = 21
        Hint = 
          'Type one name, or several names separated by commas; leave it em' +
          'pty to greet the whole world'
        MaxLength = 80
        TabOrder = 0
        Text = 'World'
        OnChange = edtNameChange
        OnKeyPress = edtNameKeyPress
      end
      object cbxCountry: TComboBox
        Left = 72
        Top = 39
        Width = 177
        Height = 21
        Style = csDropDownList
        ItemIndex = 0
        TabOrder = 1
        Text = 'Italy'
        OnChange = OptionChanged
        Items.Strings = (
          'Italy'
          'Germany'
          'France'
          'United Kingdom'
          'Espa'#241'a')
      end
      object grpOptions: TGroupBox
        Left = 12
        Top = 72
        Width = 237
        Height = 73
        Caption = ' Options '
        TabOrder = 2
        object chkUpper: TCheckBox
          Left = 12
          Top = 20
          Width = 117
          Height = 17
          Caption = '&Upper case'
          TabOrder = 0
          OnClick = OptionChanged
        end
        object chkTimestamp: TCheckBox
          Left = 12
          Top = 44
          Width = 117
          Height = 17
          Hint = 'Put the time before every greeting'
          Caption = '&Time stamp'
          Checked = True
          State = cbChecked
          TabOrder = 1
          OnClick = OptionChanged
        end
        object rbtFormal: TRadioButton
          Left = 140
          Top = 20
          Width = 85
          Height = 17
          Caption = '&Formal'
          Checked = True
          TabOrder = 2
          TabStop = True
          OnClick = OptionChanged
        end
        object rbtCasual: TRadioButton
          Left = 140
          Top = 44
          Width = 85
          Height = 17
          Caption = 'C&asual'
          TabOrder = 3
          OnClick = OptionChanged
        end
      end
      object btnGreet: TButton
        Left = 12
        Top = 156
        Width = 113
        Height = 25
        Caption = '&Greet'
        Default = True
        TabOrder = 3
        OnClick = btnGreetClick
      end
      object btnRun: TBitBtn
        Left = 136
        Top = 156
        Width = 113
        Height = 25
        Hint = 'Greet every name of the list, one after the other'
        Caption = '&Run list'
        Glyph.Data = {
          36030000424D3603000000000000360000002800000010000000100000000100
          1800000000000003000000000000000000000000000000000000FF00FFFF00FF
          FF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF
          00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF
          FF00FFFF00FF006400006400FF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF0064003CBE00006400FF
          00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF
          FF00FFFF00FF0064003CBE003CBE00006400FF00FFFF00FFFF00FFFF00FFFF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF0064003CBE003CBE003C
          BE00006400006400FF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF
          FF00FFFF00FF0064003CBE003CBE003CBE003CBE003CBE00006400FF00FFFF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF0064003CBE003CBE003C
          BE003CBE003CBE003CBE00006400FF00FFFF00FFFF00FFFF00FFFF00FFFF00FF
          FF00FFFF00FF0064003CBE003CBE003CBE003CBE003CBE003CBE00006400FF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF0064003CBE003CBE003C
          BE003CBE003CBE00006400FF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF
          FF00FFFF00FF0064003CBE003CBE003CBE00006400006400FF00FFFF00FFFF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF0064003CBE003CBE0000
          6400FF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF
          FF00FFFF00FF0064003CBE00006400FF00FFFF00FFFF00FFFF00FFFF00FFFF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF006400006400FF00FFFF
          00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF
          FF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00
          FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF
          00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FFFF00FF}
        TabOrder = 4
        OnClick = btnRunClick
      end
      object lstHistory: TListBox
        Left = 12
        Top = 192
        Width = 237
        Height = 161
        Anchors = [akLeft, akTop, akBottom]
        ItemHeight = 13
        Items.Strings = (
          'Hello, Anna from Italy!'
          'Good morning, J'#252'rgen from Germany!')
        TabOrder = 5
        OnDblClick = lstHistoryDblClick
      end
      object memLog: TMemo
        Left = 264
        Top = 12
        Width = 356
        Height = 341
        Anchors = [akLeft, akTop, akRight, akBottom]
        Color = clInfoBk
        Font.Charset = ANSI_CHARSET
        Font.Color = clWindowText
        Font.Height = -12
        Font.Name = 'Courier New'
        Font.Style = []
        Lines.Strings = (
          'Vexa Demo log'
          '-------------'
          'Type a name and press Greet.')
        ParentFont = False
        ReadOnly = True
        ScrollBars = ssVertical
        TabOrder = 6
      end
    end
    object tsGrid: TTabSheet
      Caption = 'G&rid'
      ImageIndex = 1
      object grdData: TStringGrid
        Left = 0
        Top = 0
        Width = 632
        Height = 324
        Align = alClient
        ColCount = 4
        DefaultRowHeight = 18
        FixedCols = 0
        RowCount = 8
        FixedRows = 2
        Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goColSizing, goThumbTracking]
        TabOrder = 0
        OnSelectCell = grdDataSelectCell
        ColWidths = (
          160
          140
          90
          90)
      end
      object pnlGridButtons: TPanel
        Left = 0
        Top = 324
        Width = 632
        Height = 41
        Align = alBottom
        BevelInner = bvRaised
        BevelOuter = bvLowered
        ShowCaption = False
        TabOrder = 1
        DesignSize = (
          632
          41)
        object lblTotal: TLabel
          Left = 12
          Top = 14
          Width = 39
          Height = 13
          Caption = 'Total: 0'
        end
        object btnFill: TButton
          Left = 420
          Top = 8
          Width = 97
          Height = 25
          Anchors = [akTop, akRight]
          Caption = '&Fill grid...'
          TabOrder = 0
          OnClick = btnFillClick
        end
        object btnClearGrid: TButton
          Left = 524
          Top = 8
          Width = 97
          Height = 25
          Action = actClearGrid
          Anchors = [akTop, akRight]
          TabOrder = 1
        end
      end
    end
  end
  object sbMain: TStatusBar
    Left = 0
    Top = 441
    Width = 640
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 300
      end
      item
        Alignment = taCenter
        Text = '0 greetings'
        Width = 120
      end
      item
        Alignment = taRightJustify
        Width = 50
      end>
  end
  object mmMain: TMainMenu
    Left = 392
    Top = 112
    object miFile: TMenuItem
      Caption = '&File'
      object miOpen: TMenuItem
        Action = actOpen
      end
      object miSaveLog: TMenuItem
        Caption = '&Save log...'
        ShortCut = 16467
        OnClick = miSaveLogClick
      end
      object miSep1: TMenuItem
        Caption = '-'
      end
      object miExit: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32883
        OnClick = miExitClick
      end
    end
    object miEdit: TMenuItem
      Caption = '&Edit'
      object miClearGrid: TMenuItem
        Action = actClearGrid
      end
      object miAutoSave: TMenuItem
        AutoCheck = True
        Caption = '&Auto-save log'
        Hint = 'Save the log every minute and when the window closes'
        OnClick = miAutoSaveClick
      end
    end
    object miHelp: TMenuItem
      Caption = '&Help'
      object miAbout: TMenuItem
        Caption = '&About Vexa Demo...'
        OnClick = miAboutClick
      end
    end
  end
  object tmrClock: TTimer
    Interval = 500
    OnTimer = tmrClockTimer
    Left = 456
    Top = 112
  end
  object alMain: TActionList
    Left = 520
    Top = 112
    object actOpen: TAction
      Category = 'File'
      Caption = '&Open...'
      Hint = 'Open a text file into the log'
      ShortCut = 16463
      OnExecute = actOpenExecute
    end
    object actClearGrid: TAction
      Category = 'Edit'
      Caption = '&Clear grid'
      Hint = 'Remove every row from the grid'
      ShortCut = 16430
      OnExecute = actClearGridExecute
      OnUpdate = actClearGridUpdate
    end
  end
end
