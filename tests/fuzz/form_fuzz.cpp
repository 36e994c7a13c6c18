// Fuzzing the form chain with value strings: the input (up to its first NUL, LF taken as
// NUL as a load takes it) becomes the current values, is laid out as the form and read
// back. The chain must keep its invariants, the read-back must be a value string of one
// value per laid-out field, each no longer than its field; values that fit the form come
// back byte for byte; reading back what was read back changes nothing; and the release
// gives every tracked block back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input/form.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "memory/ending.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "textmem/blocks.h"

namespace {
[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "form_fuzz: %s\n", what.c_str());
    std::abort();
}

std::vector<std::string> split(const char* s) {
    std::vector<std::string> v;
    std::string cur;
    for (; *s; ++s) {
        if (*s == 1) {
            v.push_back(cur);
            cur.clear();
        } else {
            cur += *s;
        }
    }
    return v;
}

// The width of field i of the form in reading order.
int fieldlen(int i) {
    if (i < dstatelem) return dstatvars[i].len;
    return ddynvars[(i - dstatelem) % ddynelem].len;
}

// The values lay out exactly: one static group and whole dynamic groups, each value no
// longer than its field, nothing after the last separator.
bool fits(const char* s) {
    std::size_t n = std::strlen(s);
    if (n == 0 || s[n - 1] != 1) return false;
    std::vector<std::string> v = split(s);
    int k = static_cast<int>(v.size());
    if (k < dstatelem || (k - dstatelem) % ddynelem != 0) return false;
    for (int i = 0; i < k; ++i)
        if (static_cast<int>(v[i].size()) > fieldlen(i)) return false;
    return true;
}

void check_chain() {
    int lines = 0;
    for (const list* l = darea0; l && lines <= dmrow; l = l->next) {
        ++lines;
        if (l == darea1) break;
    }
    if (lines != dmrow) finding("the chain holds " + std::to_string(lines) + " lines, dmrow " + std::to_string(dmrow));
    if (darea1 && darea1->next) finding("the chain goes on after its last line");
    if (dmrow != dstatrow + (dblknum - 1) * ddynrow)
        finding("dmrow " + std::to_string(dmrow) + " for " + std::to_string(dblknum) + " blocks");
}

char* layout_and_read(char* values) {
    dsyms = values;
    int seps = 0;
    for (const char* c = values; *c; ++c) seps += *c == 1;
    dsymnum = seps;
    inpmem();
    check_chain();
    char* back = inpdata();
    if (!back) finding("no value string read back");
    std::vector<std::string> v = split(back);
    if (static_cast<int>(v.size()) != dsymnum)
        finding("read back " + std::to_string(v.size()) + " values, dsymnum " + std::to_string(dsymnum));
    if (dsymnum != dstatelem + (dblknum - 1) * ddynelem) finding("dsymnum does not match the laid-out fields");
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
        if (static_cast<int>(v[i].size()) > fieldlen(i)) finding("value " + std::to_string(i) + " longer than its field");
    return back;
}

void release_chain() {
    clmem(darea0, dmrow);
    darea0 = darea1 = nullptr;
    dmrow = dblknum = 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, std::size_t n) {
    static int base = -1;
    static char* defaults = nullptr;
    static int defnum = 0;
    if (base < 0) {
        plat_script({});
        install();
        defaults = dsyms;
        defnum = dsymnum;
        base = alloc_count();
    }
    // Enters answer the message about values that do not fit the templates.
    plat_script(std::vector<int>(64, 500));
    std::size_t len = 0;
    while (len < n && d[len] && d[len] != '\n') ++len;
    char* values = static_cast<char*>(salloc(len + 1, 1));
    std::memcpy(values, d, len);
    try {
        char* back = layout_and_read(values);
        if (fits(values) && std::strcmp(back, values) != 0) finding("values that fit came back changed");
        release_chain();
        char* again = layout_and_read(back);
        if (std::strcmp(again, back) != 0) finding("reading back a read-back changed it");
        release_chain();
        sfree(again);
        sfree(back);
    } catch (const plat_exited& e) {
        finding("the form waited for more keys than its message needs: " + std::to_string(e.code));
    } catch (const ending& e) {
        finding("the form ended the program: " + std::to_string(e.code));
    }
    sfree(values);
    dsyms = defaults;
    dsymnum = defnum;
    if (alloc_count() != base)
        finding("tracked blocks: " + std::to_string(alloc_count()) + " after release, " + std::to_string(base) + " expected");
    return 0;
}
