// The scripted back end beside the terminal, chosen only by tests that run the program
// in-process: keys come from a script, nothing reaches a terminal or a sound device, and
// the counters and limits below are the tests' to read and set.
#pragma once
#include <cstddef>
#include <vector>

// When the script runs out, the next key wait exits with script_end; in scripted mode the
// exit call throws plat_exited instead of ending the process.
constexpr int script_end = 250;
struct plat_exited {
    int code;
};
// The key script in place of the terminal, from now on: keys come from it, tones are
// counted, the terminal is never opened and the exit throws. The platform's interface
// (platform.cpp) makes the choice, and answers the cursor's place.
void plat_script(const std::vector<int>& keys);
int plat_cursor_x();              // where the cursor was last placed
int plat_cursor_y();

int plat_bells();                 // tones of the bell's pitch sounded so far
void alloc_limit(long bytes);     // tracked blocks are refused once this many bytes are live
                                  // (-1: no limit)
void script_plain_fails(bool fail);   // plain buffers (plat_malloc) are refused while set
// When the script hands out its key number `key` (from 0), the process's address space is
// limited to its size then plus `room` bytes: every allocation, the standard containers'
// included, fails past it (a test runs this in a child of its own).
void space_limit_at(std::size_t key, long room);
// The page as the key wait found it where the script ran out, before the exit unwound
// anything: the last screen the user of the script saw.
const unsigned char* script_lastpage();
// The steady clock's nanoseconds at which each key of the script was handed out, in order:
// from one to the next, what the program did with a key until it waited for the next
// (the benchmark of the picture's editing reads it).
const std::vector<long long>& script_key_times();

// What the platform's interface (platform.cpp) asks of it.
void script_load(const std::vector<int>& keys);   // the keys from now on, from the first
int script_key();                 // the next key; -1 once the script has run out
void script_bell();               // a tone of the bell's pitch, counted
bool script_room(long live, std::size_t n);   // n more tracked bytes beside live are allowed
bool script_refuses_plain();
