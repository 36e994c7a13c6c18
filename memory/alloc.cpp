// Tracked allocation: every dynamic block of the system is recorded in one chain, in the
// order of allocation, so that sfree can refuse foreign pointers and park can release
// everything at exit. An index from block address to record keeps sfree constant-time
// without changing the chain or the order in which park releases it.
#include "memory/alloc.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "memory/ending.h"
#include "platform/platform.h"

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

std::unordered_map<const void*, lxxt*>& index() {
    static auto* m = new std::unordered_map<const void*, lxxt*>();
    return *m;
}

// The message, the screen and the exit belong to the shell, which catches this.
[[noreturn]] void out_of_memory(bool with_shutdown) { throw ending{1, true, with_shutdown}; }
}  // namespace

void* salloc(std::size_t num, std::size_t size) {
    if (size == 0) size = 1;
    // A negative int arrives here as a count above PTRDIFF_MAX; no heap holds such a block,
    // and a wrapped product would hand out a short one.
    constexpr std::size_t most = PTRDIFF_MAX;
    if (num > most || size > most || (num != 0 && size > most / num)) out_of_memory(false);
    std::size_t n = num * size;
    auto* r = static_cast<lxxt*>(std::calloc(1, sizeof(lxxt)));
    if (!r) out_of_memory(true);
    void* p = nullptr;
    if (plat_room(live_bytes, n)) p = std::calloc(n ? n : 1, 1);
    if (!p) {
        std::free(r);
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
    index().emplace(p, r);
    return p;
}

void sfree(void* pntt) {
    if (buxnum == 0 || !pntt) return;
    auto it = index().find(pntt);
    if (it == index().end()) return;
    lxxt* r = it->second;
    index().erase(it);
    if (r->prev)
        r->prev->next = r->next;
    else
        bux0 = r->next;
    if (r->next)
        r->next->prev = r->prev;
    else
        bux1 = r->prev;
    live_bytes -= static_cast<long>(r->size);
    std::free(r);
    std::free(pntt);
    --buxnum;
}

void alloc_release() {
    lxxt* r = bux0;
    for (int k = 0; k < buxnum && r; ++k) {
        lxxt* next = r->next;
        std::free(r->pnt);
        std::free(r);
        r = next;
    }
    bux0 = bux1 = nullptr;
    buxnum = 0;
    live_bytes = 0;
    index().clear();
}

int alloc_count() { return buxnum; }
bool alloc_tracked(const void* p) { return p && index().count(p) != 0; }
