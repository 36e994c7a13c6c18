// The C library's heap for a program that builds large structures once: big blocks from
// its main heap rather than a mapping each, and that heap backed by huge pages.
#pragma once
#include <cstddef>

// Makes the next `room` bytes of the main heap one stretch that the kernel backs with
// transparent huge pages where it offers them (a page fault per 2 MB instead of per 4 KB),
// serves blocks up to 32 MB from it, and keeps freed memory for reuse instead of handing
// it back; past the stretch the heap grows by what the blocks need. Nothing of it where the address space or the data is limited to less than
// eight times room. Returns whether the kernel took the advice; nothing else depends on it.
bool heap_huge(std::size_t room);
