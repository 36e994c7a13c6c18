// Faults injected where the platform calls the system: the test binary is linked with
// these calls wrapped (CMakeLists.txt), and each wrapper passes to the real call unless a
// test asked for a fault. The wrappers also log the file calls, to check their order.
#pragma once
#include <string>
#include <vector>

namespace shim {
// fsync of a regular file (file) or of a directory (dir) fails with this errno (0: works).
extern int fail_fsync_file, fail_fsync_dir;
// This many directory fsyncs work before fail_fsync_dir takes effect.
extern int dir_fsyncs_first;
// renameat2 with RENAME_EXCHANGE, and link, fail with this errno (0: work): a file system
// that cannot exchange two names, one that has no hard links either.
extern int refuse_exchange, refuse_link;
// While set, writes to regular files, fsyncs, renames and directory fsyncs are logged.
extern bool logging;
extern std::vector<std::string> log;   // "write", "fsync file", "rename", "fsync dir"

// The audio device takes this many frames and then nothing (-EAGAIN) for ever; the first
// refusal's time is kept. -1: it takes everything. After 2 s of refusals it fails hard, so
// that a program that would wait for ever still comes back to the test.
extern long device_frames;
extern long long first_refusal_ns, closed_ns;   // CLOCK_MONOTONIC; 0: not yet
extern int beeps;                                // terminal bells rung

// The next key wait's poll with a timeout (not a mere check) raises this signal right
// before it waits (0: none), as a signal that lands between the check and the wait does.
extern int signal_before_wait;
// Standard input is reported ready on every poll while nothing can be read from it, as an
// input that is gone without a hang-up report.
extern bool input_gone;

long long now_ns();
void reset();
}  // namespace shim
