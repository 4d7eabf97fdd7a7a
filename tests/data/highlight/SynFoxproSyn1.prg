* Foxpro sample
#DEFINE MAXROWS 10
LOCAL lnCount, lcName
lnCount = 0
lcName = "world"  && who to greet
DO WHILE lnCount < MAXROWS
   lnCount = lnCount + 1
ENDDO
? "Hello", UPPER(lcName), STR(lnCount)
IF EMPTY(lcName)
   RETURN .F.
ENDIF
