/* Progress ABL sample */
&SCOPED-DEFINE MaxRows 10
DEFINE VARIABLE cName AS CHARACTER NO-UNDO INITIAL "world".
DEFINE VARIABLE iCount AS INTEGER NO-UNDO.
DO iCount = 1 TO 42:
    DISPLAY "Hello" cName iCount.
END.
FOR EACH Customer NO-LOCK WHERE Customer.Balance > 1000:
    MESSAGE Customer.Name VIEW-AS ALERT-BOX.
END.
