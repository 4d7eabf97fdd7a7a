// CA-Clipper sample
#include "inkey.ch"
#define MAX_ROWS 20

FUNCTION Main()
   LOCAL nCount := 0, cName := "world"
   /* show a greeting */
   ? "Hello", cName
   DO WHILE nCount < MAX_ROWS
      nCount := nCount + 1
   ENDDO
   ? Upper( cName ), Str( nCount )
RETURN NIL
