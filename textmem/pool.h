// Pools: many small records of a structure handed out from a few tracked blocks and given
// back all at once (the graph's vertices and edges, the search tree's nodes).
#pragma once
#include <cstddef>

struct pool {
    void* chunks = nullptr;   // the newest block; each block's first word links the one before
    char* free = nullptr;     // the next unused byte of the newest block
    std::size_t left = 0;     // unused bytes there
    std::size_t grow = 0;     // size of the next block
    int count = 0;            // blocks held
};

void* palloc(pool* p, std::size_t size);   // zero-filled, aligned for any record; never null
void pfree(pool* p);                       // releases every block of the pool
// The blocks of *from join *into, *from left empty: the records of both then go with *into.
void pjoin(pool* into, pool* from);
