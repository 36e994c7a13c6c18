// The tracked allocator. Exhausted memory ends the program through an ending
// (memory/ending.h), which the shell turns into the orderly exit.
#pragma once

#include <cstddef>

// Zero-filled num*size bytes (size 0 taken as 1); never null. A count or product that no
// block can have (a negative int converted, a product past the address space) ends the
// program as exhausted memory does.
void* salloc(std::size_t num, std::size_t size);
// salloc for a caller that writes every byte of the block before anything reads it (the
// text stream's runs of lines): a block of a few kilobytes that was released and is handed
// out again keeps its old bytes instead of being zeroed first.
void* sallocfill(std::size_t num, std::size_t size);
void sfree(void* pntt);            // releases a block salloc handed out; ignores anything else
void alloc_release();              // releases every tracked block (the orderly exit does it)

// From now on an operator new that finds no memory ends the program as a tracking record
// that cannot be had does (the message, then park with exit code 1): the standard
// containers run out through the same ending as salloc. The program's entry calls it.
void alloc_catch_new();

int alloc_count();                 // number of live tracked blocks
bool alloc_tracked(const void* p); // p is the start of a live tracked block
