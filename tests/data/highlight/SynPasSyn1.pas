{ Object Pascal sample }
program Hello;
{$APPTYPE CONSOLE}
uses SysUtils;
const
  Count = 42;
var
  Name: string;
  i: Integer;
begin
  // greet
  Name := 'world';
  for i := 1 to Count do
    WriteLn('Hello ', Name, #33, i);
  (* done *)
end.
