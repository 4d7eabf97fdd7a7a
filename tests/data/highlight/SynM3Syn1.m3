(* Modula-3 sample *)
MODULE Hello EXPORTS Main;
IMPORT IO, Fmt;
CONST Count = 42;
VAR name: TEXT := "world";
    c: CHAR := 'x';
BEGIN
  FOR i := 1 TO Count DO
    IO.Put("Hello " & name & Fmt.Int(i) & "\n");
  END;
END Hello.
