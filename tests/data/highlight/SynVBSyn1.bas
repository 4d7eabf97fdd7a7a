' Visual Basic sample
Option Explicit
Private Const COUNT As Integer = 42
Public Sub Hello(ByVal name As String)
    Dim i As Integer
    For i = 1 To COUNT
        Debug.Print "Hello " & name; i
    Next i
    Rem done
    MsgBox Left(name, 3)
End Sub
