// The scripted back end: the key script, the bell counter and the test limits on memory.
#include "platform/script.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/page.h"

namespace {
struct scriptstate {
    std::vector<int> keys;
    std::size_t at = 0;               // the next key to hand out
    int bells = 0;
    long limit = -1;                  // live tracked bytes allowed, -1 for any
    bool plain_fails = false;
    std::size_t space_key = static_cast<std::size_t>(-1);   // space_limit_at's key ...
    long space_room = 0;                                    // ... and room
    unsigned char last[page_bytes] = {};   // the page where the keys ran out
    std::vector<long long> times;     // when each key was handed out
} st;

// The first statm field is the address space in pages, the quantity RLIMIT_AS caps; a failed read
// counts as 0.
long space_now() {
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * sysconf(_SC_PAGESIZE);
}
}  // namespace

void script_load(const std::vector<int>& keys) {
    st.keys = keys;
    st.at = 0;
    st.times.clear();
    st.times.reserve(keys.size());
}

const std::vector<long long>& script_key_times() { return st.times; }

int plat_bells() { return st.bells; }
void alloc_limit(long bytes) { st.limit = bytes; }
void script_plain_fails(bool fail) { st.plain_fails = fail; }

void space_limit_at(std::size_t key, long room) {
    st.space_key = key;
    st.space_room = room;
}

int script_key() {
    if (st.at >= st.keys.size()) {
        if (vid_mem) std::memcpy(st.last, vid_mem, page_bytes);
        return -1;
    }
    if (st.at == st.space_key) {
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = static_cast<rlim_t>(space_now() + st.space_room);
        setrlimit(RLIMIT_AS, &r);
    }
    st.times.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count());
    return st.keys[st.at++];
}

const unsigned char* script_lastpage() { return st.last; }

void script_bell() { ++st.bells; }

bool script_room(long live, std::size_t n) { return st.limit < 0 || live + static_cast<long>(n) <= st.limit; }
bool script_refuses_plain() { return st.plain_fails; }
