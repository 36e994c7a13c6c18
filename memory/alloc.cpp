// Tracked allocation: every dynamic block of the system is recorded in one chain, in the
// order of allocation, so that sfree can refuse foreign pointers and park can release
// everything at exit. The records (records.cpp), the index from block address to record
// that keeps sfree constant-time without changing the chain or the order in which park
// releases it (blockindex.cpp), and the released blocks kept for reuse (blockcache.cpp) are
// the parts it is made of; operator new's handler is newhandler.cpp.
#include "memory/alloc.h"

#include <cstdint>
#include <cstdlib>

#include "memory/blockcache.h"
#include "memory/blockindex.h"
#include "memory/ending.h"
#include "memory/records.h"
#include "platform/platform.h"

namespace {
struct chain {
    blockrec* first = nullptr;
    blockrec* last = nullptr;
    int count = 0;
    long live = 0;   // bytes of the blocks in it
} ch;

// The message, the screen and the exit belong to the shell, which catches this.
[[noreturn]] void out_of_memory(bool with_shutdown) { throw ending{1, true, with_shutdown}; }

void* tracked(std::size_t num, std::size_t size, bool zero) {
    if (size == 0) size = 1;
    // A negative int arrives here as a count above PTRDIFF_MAX; no heap holds such a block,
    // and a wrapped product would hand out a short one.
    constexpr std::size_t most = PTRDIFF_MAX;
    if (num > most || size > most || (num != 0 && size > most / num)) out_of_memory(false);
    std::size_t n = num * size;
    blockrec* r = newrec();
    if (!r || !index_room()) {
        if (r) droprec(r);
        out_of_memory(true);
    }
    void* p = nullptr;
    if (plat_room(ch.live, n)) {
        p = cache_take(n, zero);
        if (!p) p = std::calloc(n ? n : 1, 1);
    }
    if (!p) {
        droprec(r);
        out_of_memory(false);
    }
    r->pnt = p;
    r->size = n;
    r->prev = ch.last;
    if (ch.count == 0)
        ch.first = r;
    else
        ch.last->next = r;
    ch.last = r;
    ++ch.count;
    ch.live += static_cast<long>(n);
    index_put(p, r);
    return p;
}
}  // namespace

void* salloc(std::size_t num, std::size_t size) { return tracked(num, size, true); }
void* sallocfill(std::size_t num, std::size_t size) { return tracked(num, size, false); }

void sfree(void* pntt) {
    if (ch.count == 0 || !pntt) return;
    blockrec* r = index_take(pntt);
    if (!r) return;
    if (r->prev)
        r->prev->next = r->next;
    else
        ch.first = r->next;
    if (r->next)
        r->next->prev = r->prev;
    else
        ch.last = r->prev;
    ch.live -= static_cast<long>(r->size);
    cache_put(pntt, r->size);
    droprec(r);
    --ch.count;
}

void alloc_release() {
    blockrec* r = ch.first;
    for (int k = 0; k < ch.count && r; ++k) {
        blockrec* next = r->next;
        std::free(r->pnt);
        r = next;
    }
    ch = chain{};
    cache_empty();
    recs_release();
    index_release();
}

int alloc_count() { return ch.count; }
bool alloc_tracked(const void* p) { return index_has(p); }
