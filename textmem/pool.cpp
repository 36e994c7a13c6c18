// Pools of records in tracked blocks. A record never starts a block (the block's first
// word links the blocks), so sfree of a record is ignored like any foreign pointer, and the
// records go only with their pool.
#include "textmem/pool.h"

#include "memory/alloc.h"

namespace {
constexpr std::size_t head = 16;             // the link, padded to the records' alignment
constexpr std::size_t firstblock = 4096;     // blocks double up to lastblock
constexpr std::size_t lastblock = 256 * 1024;
}  // namespace

void* palloc(pool* p, std::size_t size) {
    size = (size + 15) & ~std::size_t{15};
    if (p->left < size) {
        std::size_t n = p->grow ? p->grow : firstblock;
        while (n < head + size) n *= 2;
        p->grow = n < lastblock ? n * 2 : n;
        auto* b = static_cast<char*>(salloc(n, 1));
        *reinterpret_cast<void**>(b) = p->chunks;
        p->chunks = b;
        p->free = b + head;
        p->left = n - head;
        ++p->count;
    }
    void* r = p->free;
    p->free += size;
    p->left -= size;
    return r;
}

void pfree(pool* p) {
    while (p->chunks) {
        void* next = *static_cast<void**>(p->chunks);
        sfree(p->chunks);
        p->chunks = next;
    }
    *p = pool{};
}

void pjoin(pool* into, pool* from) {
    if (!from->chunks) return;
    void* oldest = from->chunks;
    while (*static_cast<void**>(oldest)) oldest = *static_cast<void**>(oldest);
    // The newest block of *into stays the one its next records come from.
    if (into->chunks) {
        *static_cast<void**>(oldest) = *static_cast<void**>(into->chunks);
        *static_cast<void**>(into->chunks) = from->chunks;
    } else {
        into->chunks = from->chunks;
        into->free = from->free;
        into->left = from->left;
        into->grow = from->grow;
    }
    into->count += from->count;
    *from = pool{};
}
