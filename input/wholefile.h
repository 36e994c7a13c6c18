// Whole files read into memory up to a cap.
#pragma once
#include <cstddef>

// Reads a whole file of at most cap bytes into a new tracked buffer with a NUL after its
// last byte. Returns the buffer, or null when the file cannot be read or is longer than
// cap; *size gets its length, or -1 when it is longer than cap (damaged), or 0 when it
// cannot be opened or read at all; *err (when given) the reason's errno.
char* readall(const char* name, std::size_t cap, long* size, int* err = nullptr);
