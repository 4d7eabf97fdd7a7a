object Form1: TForm1
  Left = 192
  Top = 107
  Caption = 'Hello '#12354' world'
  Font.Style = [fsBold]
  { designer data }
  object Button1: TButton
    Caption = 'OK'
    TabOrder = 0
    OnClick = Button1Click
  end
end
