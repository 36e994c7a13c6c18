// The released blocks kept for reuse, by size (a few sizes recur: the stream's runs of
// lines, pool blocks). Bounded by what the program held at most anyway, emptied by park.
#include "memory/blockcache.h"

#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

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
constexpr std::size_t cachemin = 4096;
constexpr std::size_t cachemax = 256u << 20;

struct cachestate {
    std::size_t bytes = 0;    // kept in all
    bool changing = false;    // the containers below are being changed
} cs;

// Made once and never destroyed: blocks may be released while static objects go.
std::unordered_map<std::size_t, std::vector<void*>>& bysize() {
    static auto* m = new std::unordered_map<std::size_t, std::vector<void*>>();
    return *m;
}
}  // namespace

void* cache_take(std::size_t n, bool zero) {
    if (ZOK_PLAIN_HEAP || n < cachemin || cs.bytes == 0) return nullptr;
    auto it = bysize().find(n);
    if (it == bysize().end() || it->second.empty()) return nullptr;
    void* p = it->second.back();
    it->second.pop_back();
    cs.bytes -= n;
    if (zero) std::memset(p, 0, n);
    return p;
}

void cache_put(void* p, std::size_t n) {
    if (!ZOK_PLAIN_HEAP && n >= cachemin && cs.bytes + n <= cachemax) {
        cs.changing = true;
        bysize()[n].push_back(p);
        cs.changing = false;
        cs.bytes += n;
        return;
    }
    std::free(p);
}

bool cache_giveback() {
    if (cs.bytes == 0 || cs.changing) return false;
    cache_empty();
    return true;
}

void cache_empty() {
    for (auto& [size, blocks] : bysize())
        for (void* p : blocks) std::free(p);
    bysize().clear();
    cs.bytes = 0;
}
