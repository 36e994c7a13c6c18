// The main heap grown in one stretch and advised to the kernel for huge pages, through
// glibc's mallopt and madvise.
#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

bool heap_huge(std::size_t room) {
#if defined(M_MMAP_THRESHOLD) && defined(MADV_HUGEPAGE)
    // Under a limit on the address space or the data the heap could not grow by the pad,
    // and the C library asks for the pad again at every block: the advice is not given.
    for (int which : {RLIMIT_AS, RLIMIT_DATA}) {
        rlimit r{};
        if (getrlimit(which, &r) != 0 || (r.rlim_cur != RLIM_INFINITY && r.rlim_cur / 8 < room)) return false;
    }
    if (room > (1u << 30)) room = 1u << 30;
    // The largest threshold glibc takes; past it blocks are mapped one by one.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) != 1) return false;
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(room));
    mallopt(M_TOP_PAD, static_cast<int>(room));
    // A block past what the heap holds makes it grow by the block and the pad at once: the
    // stretch from that block to the heap's end is then what the later blocks come from.
    void* p = std::malloc(4 << 20);
    if (!p) return false;
    const std::uintptr_t huge = 2u << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + huge - 1) & ~(huge - 1);
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(huge - 1);
    bool advised = from < to && madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) == 0;
    std::free(p);
    // The pad has served: left at room, the first block the stretch cannot hold would grow
    // the heap by the block and room more (a 21 MB table once grew it by 277 MB), all of it
    // outside the advised stretch, in small pages. The library trims the heap's top down to
    // the pad: with the pad small, the heap is not trimmed at all, or a freed block would
    // leave the stretch.
    mallopt(M_TOP_PAD, 128 << 10);
    if (advised) {
        mallopt(M_TRIM_THRESHOLD, -1);
    } else {   // the heap did not grow in one stretch: the library's own settings back
        mallopt(M_TRIM_THRESHOLD, 128 << 10);
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
    }
    return advised;
#else
    (void)room;
    return false;
#endif
}
