// Tracked allocation: every dynamic block of the system is recorded in one chain, in the
// order of allocation, so that sfree can refuse foreign pointers and park can release
// everything at exit. An index from block address to record keeps sfree constant-time
// without changing the chain or the order in which park releases it.
#include "memory/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "memory/ending.h"
#include "platform/platform.h"

// Under AddressSanitizer every block is a heap block of its own and goes straight back to
// the heap, so that an overrun or a use after release is caught at the block it concerns.
#if defined(__SANITIZE_ADDRESS__)
#define ZOK_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOK_PLAIN_HEAP 1
#endif
#endif
#ifndef ZOK_PLAIN_HEAP
#define ZOK_PLAIN_HEAP 0
#endif

namespace {
struct lxxt {
    void* pnt;
    lxxt* next;
    lxxt* prev;      // lets the index unlink a record without a search
    std::size_t size;
};

lxxt* bux0 = nullptr;
lxxt* bux1 = nullptr;
int buxnum = 0;
long live_bytes = 0;

// Records come from chunks and return to a free list: a record costs no heap call. The
// chunks stay until park.
constexpr int chunkrecs = 1024;
struct recchunk {
    recchunk* next;
    lxxt recs[chunkrecs];
};
recchunk* chunks = nullptr;
lxxt* freerecs = nullptr;

lxxt* newrec() {
    if (!freerecs) {
        auto* c = static_cast<recchunk*>(std::malloc(sizeof(recchunk)));
        if (!c) return nullptr;
        c->next = chunks;
        chunks = c;
        for (int k = chunkrecs - 1; k >= 0; --k) {
            c->recs[k].next = freerecs;
            freerecs = &c->recs[k];
        }
    }
    lxxt* r = freerecs;
    freerecs = r->next;
    *r = {};
    return r;
}

void droprec(lxxt* r) {
    r->next = freerecs;
    freerecs = r;
}

// The index: open addressing with linear probing, at most half full; a removal shifts the
// following entries back, so there are no tombstones and lookups stay short.
struct slot {
    const void* key;
    lxxt* rec;
};
slot* table = nullptr;
std::size_t tcap = 0;   // a power of two, or 0 before the first block
std::size_t tused = 0;

std::size_t home(const void* p) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    h ^= h >> 29;
    h *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 17) & (tcap - 1);
}

std::size_t find(const void* p) {   // the slot holding p, or tcap
    if (tcap == 0) return 0;
    for (std::size_t i = home(p);; i = (i + 1) & (tcap - 1)) {
        if (table[i].key == p) return i;
        if (!table[i].key) return tcap;
    }
}

void put(slot s) {
    std::size_t i = home(s.key);
    while (table[i].key) i = (i + 1) & (tcap - 1);
    table[i] = s;
}

bool grow() {
    std::size_t ncap = tcap ? tcap * 2 : 1024;
    auto* nt = static_cast<slot*>(std::calloc(ncap, sizeof(slot)));
    if (!nt) return false;
    slot* old = table;
    std::size_t ocap = tcap;
    table = nt;
    tcap = ncap;
    for (std::size_t k = 0; k < ocap; ++k)
        if (old[k].key) put(old[k]);
    std::free(old);
    return true;
}

void unindex(std::size_t i) {
    table[i].key = nullptr;
    --tused;
    // Entries after the hole that could sit in it move back, so no probe sequence breaks.
    for (std::size_t j = (i + 1) & (tcap - 1); table[j].key; j = (j + 1) & (tcap - 1)) {
        std::size_t h = home(table[j].key);
        if (((j - h) & (tcap - 1)) >= ((j - i) & (tcap - 1))) {
            table[i] = table[j];
            table[j].key = nullptr;
            i = j;
        }
    }
}

// Released blocks of a few kilobytes and more wait here to be handed out again (zeroed
// for salloc): the results text of a large tree is megabytes of lines, and memory the heap
// gives back to the system would come back as fresh pages, one page fault each. Bounded
// by what the program held at most anyway, emptied by park.
constexpr std::size_t cachemin = 4096;
constexpr std::size_t cachemax = 256u << 20;
// The released blocks by size: a few sizes recur (the stream's runs of lines, pool blocks).
std::unordered_map<std::size_t, std::vector<void*>>& cache() {
    static auto* m = new std::unordered_map<std::size_t, std::vector<void*>>();
    return *m;
}
std::size_t cachedbytes = 0;
bool caching = false;   // the cache's own containers are being changed

void* fromcache(std::size_t n, bool zero) {
    if (ZOK_PLAIN_HEAP || n < cachemin || cachedbytes == 0) return nullptr;
    auto it = cache().find(n);
    if (it == cache().end() || it->second.empty()) return nullptr;
    void* p = it->second.back();
    it->second.pop_back();
    cachedbytes -= n;
    if (zero) std::memset(p, 0, n);
    return p;
}

void release(void* p, std::size_t n) {
    if (!ZOK_PLAIN_HEAP && n >= cachemin && cachedbytes + n <= cachemax) {
        caching = true;
        cache()[n].push_back(p);
        caching = false;
        cachedbytes += n;
        return;
    }
    std::free(p);
}

void drop_cache() {
    for (auto& [size, blocks] : cache())
        for (void* p : blocks) std::free(p);
    cache().clear();
    cachedbytes = 0;
}

// operator new calls this when the heap has nothing for it, and tries again when it
// returns. The blocks kept for reuse are the first memory to give back; with none left
// the ending is the one of the tracked records, the message and then park. It is thrown
// like every other ending (operator new lets it through; its nothrow forms turn any
// exception into null), so that it reaches the shell from wherever the container grew.
void no_memory() {
    if (cachedbytes > 0 && !caching) {
        drop_cache();
        return;
    }
    throw ending{1, true, true};
}

// The message, the screen and the exit belong to the shell, which catches this.
[[noreturn]] void out_of_memory(bool with_shutdown) { throw ending{1, true, with_shutdown}; }
}  // namespace

namespace {
void* tracked(std::size_t num, std::size_t size, bool zero);
}

void* salloc(std::size_t num, std::size_t size) { return tracked(num, size, true); }
void* sallocfill(std::size_t num, std::size_t size) { return tracked(num, size, false); }

namespace {
void* tracked(std::size_t num, std::size_t size, bool zero) {
    if (size == 0) size = 1;
    // A negative int arrives here as a count above PTRDIFF_MAX; no heap holds such a block,
    // and a wrapped product would hand out a short one.
    constexpr std::size_t most = PTRDIFF_MAX;
    if (num > most || size > most || (num != 0 && size > most / num)) out_of_memory(false);
    std::size_t n = num * size;
    lxxt* r = newrec();
    if (!r || ((tused + 1) * 2 > tcap && !grow())) {
        if (r) droprec(r);
        out_of_memory(true);
    }
    void* p = nullptr;
    if (plat_room(live_bytes, n)) {
        p = fromcache(n, zero);
        if (!p) p = std::calloc(n ? n : 1, 1);
    }
    if (!p) {
        droprec(r);
        out_of_memory(false);
    }
    r->pnt = p;
    r->size = n;
    r->prev = bux1;
    if (buxnum == 0)
        bux0 = r;
    else
        bux1->next = r;
    bux1 = r;
    ++buxnum;
    live_bytes += static_cast<long>(n);
    put({p, r});
    ++tused;
    return p;
}
}  // namespace

void sfree(void* pntt) {
    if (buxnum == 0 || !pntt) return;
    std::size_t i = find(pntt);
    if (i == tcap) return;
    lxxt* r = table[i].rec;
    unindex(i);
    if (r->prev)
        r->prev->next = r->next;
    else
        bux0 = r->next;
    if (r->next)
        r->next->prev = r->prev;
    else
        bux1 = r->prev;
    live_bytes -= static_cast<long>(r->size);
    release(pntt, r->size);
    droprec(r);
    --buxnum;
}

void alloc_release() {
    lxxt* r = bux0;
    for (int k = 0; k < buxnum && r; ++k) {
        lxxt* next = r->next;
        std::free(r->pnt);
        r = next;
    }
    bux0 = bux1 = nullptr;
    buxnum = 0;
    live_bytes = 0;
    drop_cache();
    while (chunks) {
        recchunk* next = chunks->next;
        std::free(chunks);
        chunks = next;
    }
    freerecs = nullptr;
    std::free(table);
    table = nullptr;
    tcap = tused = 0;
}

void alloc_catch_new() { std::set_new_handler(no_memory); }

int alloc_count() { return buxnum; }
bool alloc_tracked(const void* p) { return p && find(p) != tcap; }
