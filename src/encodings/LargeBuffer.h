// Large text buffers: asks the system to back them with huge pages, which makes the first touch
// of hundreds of megabytes far cheaper.
#pragma once

#include <cstddef>

// Advises the 2 MB-aligned part of [data, data + size); small buffers are left alone.
void adviseLargeBuffer(void *data, size_t size);
