// Whole-program fuzzing in a fresh process per input, without losing coverage: the child
// runs the input, copies its coverage counters into shared memory and exits; the parent
// merges them into its own counters, where libFuzzer reads them after the input.
#pragma once

// Forks. Returns 0 in the child, whose counters start from zero and which is killed by
// SIGALRM after timeout seconds; the child ends with forkcov_child_end. In the parent
// returns the child's pid.
int forkcov_begin(int timeout);
// Child only: hands the counters to the parent and ends the process with code.
[[noreturn]] void forkcov_child_end(int code);
// Parent only: waits for the child, merges its counters, returns the wait status.
int forkcov_wait(int pid);
