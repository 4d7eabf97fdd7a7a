// Unreal script sample
class Greeter extends Actor;

var() int Count;
var string Name;

/* greet on spawn */
function PostBeginPlay()
{
    Count = 42;
    Name = "world";
    Log("Hello " $ Name $ Count);
}
