object frmOrders: TfrmOrders
  Left = 0
  Top = 0
  Caption = 'Orders'
  ClientHeight = 440
  ClientWidth = 600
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
  object pnlHeader: TPanel
    Left = 0
    Top = 0
    Width = 600
    Height = 41
    Align = alTop
    BevelOuter = bvNone
    Color = clNavy
    ParentBackground = False
    TabOrder = 0
    object lblHeader: TLabel
      Left = 12
      Top = 10
      Width = 125
      Height = 19
      Caption = 'Orders by customer'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWhite
      Font.Height = -16
      Font.Name = 'Tahoma'
      Font.Style = [fsBold]
      ParentFont = False
    end
  end
  object lblCustomer: TLabel
    Left = 12
    Top = 56
    Width = 50
    Height = 13
    Caption = 'Customer:'
  end
  object lblAmount: TLabel
    Left = 12
    Top = 84
    Width = 41
    Height = 13
    Caption = 'Amount:'
  end
  object lblFrom: TLabel
    Left = 300
    Top = 84
    Width = 56
    Height = 13
    Caption = 'Orders from'
  end
  object lkpCustomer: TDBLookupComboBox
    Left = 80
    Top = 52
    Width = 200
    Height = 21
    DataField = 'CustomerNo'
    DataSource = dsOrders
    KeyField = 'CustomerNo'
    ListField = 'Name;City'
    ListSource = dsCustomers
    TabOrder = 1
  end
  object edtAmount: TDBEdit
    Left = 80
    Top = 80
    Width = 100
    Height = 21
    DataField = 'Amount (EUR)'
    DataSource = dsOrders
    TabOrder = 2
  end
  object dtpFrom: TDateTimePicker
    Left = 372
    Top = 80
    Width = 110
    Height = 21
    Date = 45292.000000000000000000
    Time = 45292.000000000000000000
    TabOrder = 3
    OnChange = dtpFromChange
  end
  object ledSearch: TLabeledEdit
    Left = 300
    Top = 52
    Width = 182
    Height = 21
    EditLabel.Width = 37
    EditLabel.Height = 13
    EditLabel.Caption = 'Search:'
    LabelPosition = lpLeft
    TabOrder = 4
    OnChange = ledSearchChange
  end
  object btnApply: TButton
    Left = 496
    Top = 50
    Width = 92
    Height = 25
    Caption = 'Apply'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clGreen
    Font.Height = -11
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 5
    OnClick = btnApplyClick
  end
  object grdOrders: TDBGrid
    Left = 12
    Top = 112
    Width = 576
    Height = 280
    DataSource = dsOrders
    TabOrder = 6
    TitleFont.Charset = DEFAULT_CHARSET
    TitleFont.Color = clWindowText
    TitleFont.Height = -11
    TitleFont.Name = 'Tahoma'
    TitleFont.Style = []
    Columns = <
      item
        Expanded = False
        FieldName = 'OrderNo'
        Title.Caption = 'Order'
        Width = 60
        Visible = True
      end
      item
        Expanded = False
        FieldName = 'OrderDate'
        Title.Caption = 'Date'
        Width = 90
        Visible = True
      end
      item
        Expanded = False
        FieldName = 'CustomerNo'
        Title.Caption = 'Customer'
        Width = 70
        Visible = True
      end
      item
        Expanded = False
        FieldName = 'Amount (EUR)'
        Width = 90
        Visible = True
      end>
  end
  object navOrders: TDBNavigator
    Left = 12
    Top = 404
    Width = 240
    Height = 25
    DataSource = dsOrders
    TabOrder = 7
  end
  object cdsCustomers: TClientDataSet
    Aggregates = <>
    FieldDefs = <
      item
        Name = 'CustomerNo'
        DataType = ftInteger
      end
      item
        Name = 'Name'
        DataType = ftString
        Size = 40
      end
      item
        Name = 'City'
        DataType = ftString
        Size = 30
      end>
    IndexDefs = <>
    Params = <>
    StoreDefs = True
    Left = 400
    Top = 400
  end
  object dsCustomers: TDataSource
    DataSet = cdsCustomers
    Left = 440
    Top = 400
  end
  object cdsOrders: TClientDataSet
    Aggregates = <>
    FieldDefs = <
      item
        Name = 'OrderNo'
        DataType = ftInteger
      end
      item
        Name = 'OrderDate'
        DataType = ftDate
      end
      item
        Name = 'CustomerNo'
        DataType = ftInteger
      end
      item
        Name = 'Amount (EUR)'
        DataType = ftCurrency
      end>
    IndexDefs = <>
    Params = <>
    StoreDefs = True
    Left = 480
    Top = 400
  end
  object dsOrders: TDataSource
    DataSet = cdsOrders
    Left = 520
    Top = 400
  end
end
