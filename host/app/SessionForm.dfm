object frmSessao: TfrmSessao
  Left = 10
  Top = 10
  Width = 330
  Height = 130
  Caption = 'Sess'#227'o'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsMDIChild
  Visible = True
  OnClose = FormClose
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object lblUsuario: TLabel
    Left = 12
    Top = 12
    Width = 300
    Height = 13
  end
  object lblFilial: TLabel
    Left = 12
    Top = 36
    Width = 300
    Height = 13
  end
  object lblBanco: TLabel
    Left = 12
    Top = 60
    Width = 300
    Height = 13
  end
end
