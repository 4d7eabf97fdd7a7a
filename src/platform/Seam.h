// A process-wide service behind an interface: the real implementation, unless a test has put a
// double of its own in place.
#pragma once

template <class Interface, class Real> class Seam
{
public:
    static Interface &instance()
    {
        static Real real;
        return s_replacement ? *s_replacement : real;
    }
    // Replaces the service (tests); nullptr puts the real one back. Not owned.
    static void setInstance(Interface *replacement) { s_replacement = replacement; }

private:
    static inline Interface *s_replacement = nullptr;
};
