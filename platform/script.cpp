// The scripted back end: the key script, the bell counter and the test limits on memory.
#include "platform/script.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {
bool scripted = false;
std::vector<int> script;
std::size_t spos = 0;
int bells = 0;
long limit = -1;
bool plain_fails = false;
std::size_t space_key = static_cast<std::size_t>(-1);
long space_room = 0;
unsigned char lastpage[page_bytes];

long space_now() {
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * sysconf(_SC_PAGESIZE);
}
}  // namespace

void plat_script(const std::vector<int>& keys) {
    scripted = true;
    script = keys;
    spos = 0;
    keys_restart();
}

bool plat_scripted() { return scripted; }
int plat_bells() { return bells; }
void alloc_limit(long bytes) { limit = bytes; }
void script_plain_fails(bool fail) { plain_fails = fail; }

void space_limit_at(std::size_t key, long room) {
    space_key = key;
    space_room = room;
}

int script_key() {
    if (spos >= script.size()) {
        if (vid_mem) std::memcpy(lastpage, vid_mem, page_bytes);
        plat_exit(script_end);
    }
    if (spos == space_key) {
        rlimit r{};
        getrlimit(RLIMIT_AS, &r);
        r.rlim_cur = static_cast<rlim_t>(space_now() + space_room);
        setrlimit(RLIMIT_AS, &r);
    }
    return script[spos++];
}

const unsigned char* script_lastpage() { return lastpage; }

void script_tone(unsigned freq) {
    if (freq == bell_freq) ++bells;
}

bool script_room(long live, std::size_t n) { return limit < 0 || live + static_cast<long>(n) <= limit; }
bool script_refuses_plain() { return plain_fails; }
