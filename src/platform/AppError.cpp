// Reporting of broken rules that the program recovers from.
#include "AppError.h"

#include <cstdio>

void softAssertFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "soft assert failed: %s (%s:%d)\n", condition, file, line);
}
