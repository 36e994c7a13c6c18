// The index from a tracked block's address to its record (internal to memory/), so that
// sfree and alloc_tracked take constant time without a walk of the chain.
#pragma once

struct blockrec;

bool index_room();                       // room for one entry more; false when the heap has none
void index_put(const void* p, blockrec* r);   // p not indexed yet, index_room() true
blockrec* index_take(const void* p);     // p's record, removed from the index; null if none
bool index_has(const void* p);
void index_release();                    // the table back to the heap, every entry forgotten
