// Released blocks of a few kilobytes and more, kept to be handed out again (internal to
// memory/): memory the heap gives back to the system would come back as fresh pages, one
// page fault each, and the results text of a large tree is megabytes of lines.
#pragma once
#include <cstddef>

// A kept block of exactly n bytes, zeroed when zero is set; null when none is kept.
void* cache_take(std::size_t n, bool zero);
// The released block p of n bytes kept, or given to the heap where it is too small or the
// cache is full.
void cache_put(void* p, std::size_t n);
// Every kept block to the heap, for operator new that found no memory: false when there
// were none, or when it is the cache's own containers that grow.
bool cache_giveback();
void cache_empty();                  // every kept block to the heap (park)
