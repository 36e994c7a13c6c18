// The records of the tracked blocks (internal to memory/): one a block, handed out from
// chunks and given back to a free list, so that a record costs no heap call.
#pragma once
#include <cstddef>

struct blockrec {
    void* pnt;
    blockrec* next;
    blockrec* prev;      // lets a record be unlinked from the chain without a search
    std::size_t size;
};

blockrec* newrec();            // a zeroed record; null when the heap has no chunk for it
void droprec(blockrec* r);     // back to the free list
void recs_release();           // every chunk back to the heap; no record may be used after
