// operator new's handler: what a standard container that finds no memory does, the same
// ending as the tracked blocks' once the blocks kept for reuse are given back.
#include <new>

#include "memory/alloc.h"
#include "memory/blockcache.h"
#include "memory/ending.h"

namespace {
// operator new calls this when the heap has nothing for it, and tries again when it
// returns. The blocks kept for reuse are the first memory to give back; with none left
// the ending is the one of the tracked records, the message and then park. It is thrown
// like every other ending (operator new lets it through; its nothrow forms turn any
// exception into null), so that it reaches the shell from wherever the container grew.
void no_memory() {
    if (cache_giveback()) return;
    throw ending{1, true, true};
}
}  // namespace

void alloc_catch_new() { std::set_new_handler(no_memory); }
