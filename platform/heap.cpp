// The main heap grown in one stretch and advised to the kernel for huge pages, through
// glibc's mallopt and madvise.
#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

bool heap_huge(std::size_t room) {
#if defined(M_MMAP_THRESHOLD) && defined(MADV_HUGEPAGE)
    // The largest threshold glibc takes; past it blocks are mapped one by one.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1) return false;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(room < (1u << 30) ? room : (1u << 30)));
    mallopt(M_TOP_PAD, static_cast<int>(room < (1u << 30) ? room : (1u << 30)));
    // A block past what the heap holds makes it grow by the block and the pad at once: the
    // stretch from that block to the heap's end is then what the later blocks come from.
    void* p = std::malloc(4 << 20);
    if (!p) return false;
    const std::uintptr_t huge = 2u << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + huge - 1) & ~(huge - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(huge - 1);
    bool advised = from < to && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
    std::free(p);
    return advised;
#else
    (void)room;
    return false;
#endif
}
