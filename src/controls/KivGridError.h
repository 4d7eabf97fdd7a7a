// The error the table grid raises for bad indexes and sizes.
#pragma once

#include "AppError.h"

class EKivGridError : public AppError
{
public:
    using AppError::AppError;
};
