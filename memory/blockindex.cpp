// The index from block address to record: open addressing with linear probing, at most
// half full; a removal shifts the following entries back, so there are no tombstones and
// lookups stay short.
#include "memory/blockindex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
struct slot {
    const void* key;
    blockrec* rec;
};

struct indexstate {
    slot* table = nullptr;
    std::size_t cap = 0;    // a power of two, or 0 before the first block
    std::size_t used = 0;
} ix;

std::size_t home(const void* p) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    h ^= h >> 29;
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 17) & (ix.cap - 1);
}

std::size_t find(const void* p) {   // the slot holding p, or cap
    if (ix.cap == 0) return 0;
    for (std::size_t i = home(p);; i = (i + 1) & (ix.cap - 1)) {
        if (ix.table[i].key == p) return i;
        if (!ix.table[i].key) return ix.cap;
    }
}

void put(slot s) {
    std::size_t i = home(s.key);
    while (ix.table[i].key) i = (i + 1) & (ix.cap - 1);
    ix.table[i] = s;
}

bool grow() {
    std::size_t ncap = ix.cap ? ix.cap * 2 : 1024;
    auto* nt = static_cast<slot*>(std::calloc(ncap, sizeof(slot)));
    if (!nt) return false;
    slot* old = ix.table;
    std::size_t ocap = ix.cap;
    ix.table = nt;
    ix.cap = ncap;
    for (std::size_t k = 0; k < ocap; ++k)
        if (old[k].key) put(old[k]);
    std::free(old);
    return true;
}

void unindex(std::size_t i) {
    ix.table[i].key = nullptr;
    --ix.used;
    // Entries after the hole that could sit in it move back, so no probe sequence breaks.
    for (std::size_t j = (i + 1) & (ix.cap - 1); ix.table[j].key; j = (j + 1) & (ix.cap - 1)) {
        std::size_t h = home(ix.table[j].key);
        if (((j - h) & (ix.cap - 1)) >= ((j - i) & (ix.cap - 1))) {
            ix.table[i] = ix.table[j];
            ix.table[j].key = nullptr;
            i = j;
        }
    }
}
}  // namespace

bool index_room() { return (ix.used + 1) * 2 <= ix.cap || grow(); }

void index_put(const void* p, blockrec* r) {
    put({p, r});
    ++ix.used;
}

blockrec* index_take(const void* p) {
    std::size_t i = find(p);
    if (i == ix.cap) return nullptr;
    blockrec* r = ix.table[i].rec;
    unindex(i);
    return r;
}

bool index_has(const void* p) { return p && find(p) != ix.cap; }

void index_release() {
    std::free(ix.table);
    ix = indexstate{};
}
