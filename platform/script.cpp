// The scripted back end: the key script, the bell counter and the test limits on memory.
#include "platform/script.h"

#include "platform/platform.h"

namespace {
bool scripted = false;
std::vector<int> script;
std::size_t spos = 0;
int bells = 0;
long limit = -1;
bool plain_fails = false;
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

int script_key() {
    if (spos >= script.size()) plat_exit(script_end);
    return script[spos++];
}

void script_tone(unsigned freq) {
    if (freq == bell_freq) ++bells;
}

bool script_room(long live, std::size_t n) { return limit < 0 || live + static_cast<long>(n) <= limit; }
bool script_refuses_plain() { return plain_fails; }
