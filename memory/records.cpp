// The records of the tracked blocks: chunks of records with a free list through them. The
// chunks stay until recs_release (park), so a record given back is only linked, never freed.
#include "memory/records.h"

#include <cstdlib>

namespace {
constexpr int chunkrecs = 1024;
struct recchunk {
    recchunk* next;
    blockrec recs[chunkrecs];
};

struct recstate {
    recchunk* chunks = nullptr;
    blockrec* free = nullptr;   // linked through next
} rs;
}  // namespace

blockrec* newrec() {
    if (!rs.free) {
        auto* c = static_cast<recchunk*>(std::malloc(sizeof(recchunk)));
        if (!c) return nullptr;
        c->next = rs.chunks;
        rs.chunks = c;
        for (int k = chunkrecs - 1; k >= 0; --k) {
            c->recs[k].next = rs.free;
            rs.free = &c->recs[k];
        }
    }
    blockrec* r = rs.free;
    rs.free = r->next;
    *r = {};
    return r;
}

void droprec(blockrec* r) {
    r->next = rs.free;
    rs.free = r;
}

void recs_release() {
    while (rs.chunks) {
        recchunk* next = rs.chunks->next;
        std::free(rs.chunks);
        rs.chunks = next;
    }
    rs.free = nullptr;
}
