object frmSalesReport: TfrmSalesReport
  Left = 0
  Top = 0
  Caption = 'Sales report'
  ClientHeight = 480
  ClientWidth = 820
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 13
  object qrSales: TQuickRep
    Left = 8
    Top = 8
    Width = 794
    Height = 1123
    BeforePrint = qrSalesBeforePrint
    DataSet = tblSales
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Arial'
    Font.Style = []
    Functions.Strings = (
      'PAGENUMBER'
      'COLUMNNUMBER'
      'REPORTTITLE')
    Functions.DATA = (
      '0'
      '0'
      #39#39)
    Options = [FirstPageHeader, LastPageFooter]
    Page.Columns = 1
    Page.Orientation = poPortrait
    Page.PaperSize = A4
    Page.Values = (
      100.000000000000000000
      2970.000000000000000000
      100.000000000000000000
      2100.000000000000000000
      150.000000000000000000
      150.000000000000000000
      0.000000000000000000)
    PrinterSettings.Copies = 1
    PrintIfEmpty = True
    ReportTitle = 'Monthly sales'
    SnapToGrid = True
    Units = MM
    Zoom = 100
    object bndTitle: TQRBand
      Left = 57
      Top = 38
      Width = 680
      Height = 50
      AlignToBottom = False
      Color = clWhite
      BandType = rbTitle
      object lblTitle: TQRLabel
        Left = 240
        Top = 12
        Width = 200
        Height = 26
        Alignment = taCenter
        AlignToBand = True
        AutoSize = True
        Caption = 'Monthly sales'
        Font.Charset = DEFAULT_CHARSET
        Font.Color = clNavy
        Font.Height = -21
        Font.Name = 'Arial'
        Font.Style = [fsBold]
        ParentFont = False
      end
      object shpTitleLine: TQRShape
        Left = 0
        Top = 44
        Width = 680
        Height = 3
        Brush.Color = clNavy
        Shape = qrsHorLine
      end
    end
    object bndColumns: TQRBand
      Left = 57
      Top = 88
      Width = 680
      Height = 22
      BandType = rbColumnHeader
      object lblCustomer: TQRLabel
        Left = 8
        Top = 3
        Width = 60
        Height = 17
        Caption = 'Customer'
      end
      object lblAmount: TQRLabel
        Left = 560
        Top = 3
        Width = 110
        Height = 17
        Alignment = taRightJustify
        AutoSize = False
        Caption = 'Amount'
      end
    end
    object bndDetail: TQRBand
      Left = 57
      Top = 110
      Width = 680
      Height = 20
      BandType = rbDetail
      object dbCustomer: TQRDBText
        Left = 8
        Top = 2
        Width = 300
        Height = 17
        DataSet = tblSales
        DataField = 'Customer'
        OnPrint = dbCustomerPrint
      end
      object dbAmount: TQRDBText
        Left = 560
        Top = 2
        Width = 110
        Height = 17
        Alignment = taRightJustify
        AutoSize = False
        DataSet = tblSales
        DataField = 'Amount'
      end
    end
    object bndSummary: TQRBand
      Left = 57
      Top = 130
      Width = 680
      Height = 40
      BandType = rbSummary
      object shpTotalBox: TQRShape
        Left = 440
        Top = 4
        Width = 232
        Height = 28
        Brush.Color = clSilver
      end
      object exprTotal: TQRExpr
        Left = 560
        Top = 10
        Width = 110
        Height = 17
        Alignment = taRightJustify
        AutoSize = False
        Expression = 'SUM(tblSales.Amount)'
      end
      object lblTotal: TQRLabel
        Left = 448
        Top = 10
        Width = 40
        Height = 17
        Caption = 'Total & VAT'
      end
    end
    object chbNotes: TQRChildBand
      Left = 57
      Top = 170
      Width = 680
      Height = 40
      ParentBand = bndSummary
      object memNotes: TQRMemo
        Left = 8
        Top = 4
        Width = 500
        Height = 32
        Lines.Strings = (
          'Amounts in EUR.'
          'Figures are provisional until the month is closed.')
      end
    end
    object bndFooter: TQRBand
      Left = 57
      Top = 210
      Width = 680
      Height = 24
      BandType = rbPageFooter
      object sysPageNumber: TQRSysData
        Left = 600
        Top = 4
        Width = 70
        Height = 17
        Alignment = taRightJustify
        Data = qrsPageNumber
        Text = 'Page '
      end
    end
  end
  object tblSales: TTable
    DatabaseName = 'DBDEMOS'
    TableName = 'sales.db'
    Left = 24
    Top = 440
  end
end
