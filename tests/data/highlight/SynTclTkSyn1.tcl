# Tcl/Tk sample
package require Tk
set name "world"
set count 42
proc hello {who} {
    global count
    puts "Hello $who $count"
    return [string length $who]
}
button .b -text "Hello" -command {hello $name}
pack .b
