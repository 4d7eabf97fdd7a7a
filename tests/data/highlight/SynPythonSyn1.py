# Python sample
import sys


def hello(name, count=42):
    """Greet somebody."""
    text = 'Hello ' + name
    print(text, count, len(name))
    return count * 2


class Greeter:
    pass


hello("world")
