// The processors of the process's affinity mask, counted through sched_getaffinity.
#include "platform/cpus.h"

#include <sched.h>

#include <cstddef>


int cpus_usable() {
    // A mask of the C library's fixed size serves up to 1,024 processors; a larger machine
    // makes sched_getaffinity refuse it with EINVAL, and a mask twice as large is tried.
    for (int n = 1024; n <= (1 << 20); n *= 2) {
        cpu_set_t* set = CPU_ALLOC(static_cast<unsigned>(n));
        if (!set) return 1;
        const std::size_t size = CPU_ALLOC_SIZE(static_cast<unsigned>(n));
        CPU_ZERO_S(size, set);
        if (sched_getaffinity(0, size, set) == 0) {
            int count = CPU_COUNT_S(size, set);
            CPU_FREE(set);
            return count > 0 ? count : 1;
        }
        CPU_FREE(set);
    }
    return 1;
}
