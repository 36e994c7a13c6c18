// Files: whole-file reads with a cap, exclusive creation, atomic replacement, and file
// names converted between code page 866 and the encoding of the user's locale.
#pragma once
#include <cstddef>

// Every call returns 0 (or a length) on success and an errno value (negated where a
// length is returned) on failure. Names are passed as the file system sees them: a name
// the user typed goes through name_to_locale first.

// Size of the regular file `name`: its length, or -ENOENT when there is none, -EISDIR /
// -EINVAL when it is not a regular file, another -errno when it cannot be looked at.
long file_size(const char* name);

// True when anything at all is under the name: a file of any kind, or a symbolic link,
// even one that leads nowhere.
bool file_taken(const char* name);

// Reads the regular file `name` whole into buf, which holds `size` bytes: the number of
// bytes read, or -EFBIG when the file holds more than `size` bytes (buf then holds its
// first `size` bytes and nothing past them is read), or another -errno.
long file_read(const char* name, char* buf, std::size_t size);

// Creates `name`, which must not exist yet (not even as a symbolic link), writes the len
// bytes of data, and flushes the file and its directory to the disk. 0, or EEXIST when
// the name is taken, or the errno of the failure (of the directory's flush too); a file
// left half written, or not known to be on the disk, is removed.
int file_create(const char* name, const char* data, std::size_t len);

// Replaces the file `name` (or, when it is a symbolic link, the file the link leads to)
// with the len bytes of data, atomically: the bytes go to a new file of a unique name in
// the same directory, which is flushed to the disk and then renamed over the old one, and
// the directory is flushed after. 0, or the errno of the failure; on a failure the new
// file is removed and the old one stays as it was (or none, where there was none), on
// every file system: the old file is swapped out, or kept under a second name, until the
// directory is on the disk, and comes back when it is not. Only where neither is possible
// (a file system with neither the exchange of two names nor hard links) and the
// directory's flush fails does the new content stay under the name: then *in_place (when
// given) is set, and the caller must take the new content as the file's. A name that
// exists but is not a regular file (a directory, a device, a pipe) is refused with EINVAL.
int file_replace(const char* name, const char* data, std::size_t len, bool* in_place = nullptr);

// Removes the file `name` (a symbolic link itself, not what it leads to). 0 or errno.
int file_remove(const char* name);

// Takes the user's locale from the environment (numbers keep their C form; the legacy
// C / POSIX character type gives way to UTF-8 unless LC_ALL asks for it), so that the
// conversions below know its encoding. Safe to call more than once (locale.cpp).
void locale_open();

// Converts the NUL-terminated CP866 text `cp` into the locale's encoding, into out (outsize
// bytes, NUL-terminated). 0, EILSEQ when a character has no form in that encoding, or
// E2BIG when out is too small.
int name_to_locale(const char* cp, char* out, std::size_t outsize);

// Converts the NUL-terminated text `loc` in the locale's encoding into CP866, into out.
// 0, EILSEQ when a character has no CP866 code (or the bytes are not valid in the
// encoding), or E2BIG when out is too small.
int locale_to_cp866(const char* loc, char* out, std::size_t outsize);
