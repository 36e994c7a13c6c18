// A file named on a command line to be written: standard output itself ("-", or a name of
// the file standard output is, such as /dev/stdout), a file that cannot be replaced and is
// written in place (a pipe, a terminal, a device), or a regular file, replaced whole.
#pragma once
#include <cstddef>

enum outplace { to_stdout, in_place, replaced };

outplace out_place(const char* name);

// Writes the len bytes of data to the file `name` as it stands, opened for writing and
// truncated. 0 or the errno of the failure.
int out_in_place(const char* name, const char* data, std::size_t len);
