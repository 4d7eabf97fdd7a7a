(* Standard ML sample *)
structure Hello =
struct
  val count = 42
  fun square (x : int) = x * x
  fun greet name = print ("Hello " ^ name ^ "\n")
  val c = #"x"
end
val _ = Hello.greet "world"
