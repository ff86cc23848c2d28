#pragma once

// What the heap holds now: the sanitizer's allocator when it is there, else glibc's. For tests that bound
// what a piece of work keeps, by memory rather than by time.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_HEAP_HELD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_HEAP_HELD_ASAN 1
#endif
#endif
#ifdef KORVANE_HEAP_HELD_ASAN
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

namespace korvane::test {

inline size_t heapHeldBytes()
{
#ifdef KORVANE_HEAP_HELD_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

} // namespace korvane::test
