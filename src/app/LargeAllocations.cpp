// The editor and mivo-tool load whole documents of hundreds of megabytes: large blocks from the
// global allocator are backed by huge pages where the system allows it, which makes touching them
// the first time several times cheaper. Small blocks are untouched.
#include "LargeBuffer.h"

#include <cstdlib>
#include <new>

namespace {
constexpr std::size_t kLarge = std::size_t(4) << 20;

void *allocate(std::size_t size)
{
    void *p = std::malloc(size ? size : 1);
    if (p && size >= kLarge)
        adviseLargeBuffer(p, size);
    return p;
}
} // namespace

void *operator new(std::size_t size)
{
    if (void *p = allocate(size))
        return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t size)
{
    return operator new(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size);
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
