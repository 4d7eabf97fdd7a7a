// The error the table grid raises for bad indexes and sizes.
#pragma once

#include "KivError.h"

class EKivGridError : public EKivError
{
public:
    using EKivError::EKivError;
};
