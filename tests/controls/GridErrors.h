// What the grid tests share: the message of the grid error an operation raises.
#pragma once

#include "KivGridError.h"

#include <functional>

// The message of the EKivGridError the operation raises, or "(no error)".
inline QString gridErrorOf(const std::function<void()> &operation)
{
    try {
        operation();
    } catch (const EKivGridError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}
