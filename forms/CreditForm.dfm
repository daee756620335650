object CreditForm: TCreditForm
  Left = 460
  Top = 455
  BorderStyle = bsToolWindow
  Caption = 'Crédit'
  ClientHeight = 179
  ClientWidth = 314
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Position = poDesigned
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 233
    Height = 13
    Caption = 'Graphisme : Orvalune (l''équipe)'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label2: TLabel
    Left = 8
    Top = 32
    Width = 216
    Height = 13
    Caption = 'Programmation : Orvalune (l''équipe)'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label3: TLabel
    Left = 8
    Top = 56
    Width = 297
    Height = 39
    Caption = 'Le programme et ses graphismes restent la propriété de leurs auteurs. Ils peuvent être copiés et distribués librement, sans modification et sans contrepartie.'
    WordWrap = True
  end
  object Label4: TLabel
    Left = 8
    Top = 104
    Width = 297
    Height = 39
    Caption = 'Ce programme est fourni tel quel, sans aucune garantie : ses auteurs ne sauraient être tenus pour responsables des dommages que son utilisation pourrait causer.'
    WordWrap = True
  end
  object Label5: TLabel
    Left = 208
    Top = 160
    Width = 95
    Height = 13
    Caption = 'Version : 1.0.0.0'
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object SpeedButton1: TSpeedButton
    Left = 16
    Top = 152
    Width = 57
    Height = 22
    Caption = 'OK'
    Flat = True
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    Glyph = TBitmap 'pictures/ok_glyph.bmp'
    ParentFont = False
    Spacing = 10
    OnClick = SpeedButton1Click
  end
  object Image1: TImage
    Left = 264
    Top = 8
    Width = 32
    Height = 32
    AutoSize = True
    Picture = TIcon 'pictures/orvalune.ico'
  end
end
