object dmData: TdmData
  OldCreateOrder = False
  OnCreate = DataModuleCreate
  Height = 177
  Width = 273
  object dlgOpen: TOpenDialog
    DefaultExt = 'txt'
    Filter = 
      'Text files (*.txt)|*.txt|Log files (*.log)|*.log|All files (*.*)' +
      '|*.*'
    Options = [ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing]
    Title = 'Open a text file'
    Left = 40
    Top = 24
  end
  object dlgSave: TSaveDialog
    DefaultExt = 'log'
    Filter = 'Log files (*.log)|*.log|Text files (*.txt)|*.txt'
    Options = [ofOverwritePrompt, ofHideReadOnly, ofEnableSizing]
    Title = 'Save the log'
    Left = 120
    Top = 24
  end
  object tmrAutoSave: TTimer
    Enabled = False
    Interval = 60000
    OnTimer = tmrAutoSaveTimer
    Left = 200
    Top = 24
  end
end
