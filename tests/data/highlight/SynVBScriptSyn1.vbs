' VBScript sample
Option Explicit
Dim count, name
count = 42
name = "world"
If count > 10 Then
    MsgBox "Hello " & UCase(name)
End If
REM done
WScript.Quit 0
