// The processors this process may run on, for the programs that spread their work.
#pragma once

// How many processors the process may use, as nproc counts them: the processors of its
// affinity mask (sched_getaffinity, so that taskset and a container's limit count), at
// least 1.
int cpus_usable();
