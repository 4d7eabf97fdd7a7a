// C# sample
using System;

namespace Demo
{
    /* A greeting class */
    public class Greeter
    {
        private readonly string name = "world";
        public int Count { get; set; } = 42;
        public void Say() => Console.WriteLine($"Hello {name} {Count}");
    }
}
