// Large text buffers backed by huge pages where the system allows it.
#include "LargeBuffer.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

void adviseLargeBuffer(void *data, size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    if (size < 2 * kHuge)
        return;
    const uintptr_t begin = (uintptr_t(data) + kHuge - 1) & ~(kHuge - 1);
    const uintptr_t end = (uintptr_t(data) + size) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // only a hint
#else
    (void)data;
    (void)size;
#endif
}
