// Opening files whose path is longer than the system takes in one call (PATH_MAX): the path is
// followed a piece at a time, each piece relative to the folder opened before it.
#pragma once

// Like ::open(path, flags); paths of any length. Returns -1 with errno set on failure.
int openLongPath(const char *path, int flags);
