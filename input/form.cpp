// The form chain in the data window: laying it out from the value string dsyms, and
// reading the values back from its cells.
#include "input/form.h"

#include <cstring>

#include "console/video.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "textmem/blocks.h"

list* darea0;
list* darea1;
int dmrow;
int dblknum;

namespace {
constexpr int wcol = 78;
constexpr int empty_at = 23;   // attribute of an empty field cell

int count_seps(const char* s) {
    int n = 0;
    for (; s && *s; ++s)
        if (*s == '\x01') ++n;
    return n;
}

// Each block is one run; the link of its last line leads to the next block.
const list* skip(const list* mem, int rows) {
    for (int r = 0; r < rows && mem; ++r) mem = mem->next;
    return mem;
}
}  // namespace

// Links one run of `rows` lines after the chain's last line (or starts the chain) and
// fills it from a template: with values from *lch, or empty when lch is null.
void addrun(const line* blk, const vars* vdef, const char** lch, int rows, int elem) {
    list* first = nullptr;
    list* last = nullptr;
    getblock(&first, &last, rows);
    if (darea1)
        darea1->next = first;
    else
        darea0 = first;
    darea1 = last;
    writeblock(blk, vdef, lch, rows, wcol, elem, first, empty_at);
    ++dblknum;
    dmrow += rows;
}

void inpmem() {
    bool stat = dstatrow > 0;
    int k = ddynelem ? (dsymnum - dstatelem) / ddynelem : 0;
    if (k < 0) k = 0;
    if (dstatelem + k * ddynelem != dsymnum) message(1, "ZOK: SoftWare error #1 "_cp);
    int blocks = k;                          // dynamic blocks to lay out
    if (!stat && ddynrow > 0 && blocks == 0) blocks = 1;   // the first block must exist
    if (ddynrow == 0) blocks = 0;
    // The form covers exactly the laid-out fields from here on, so that reading it back
    // gives a value for every field and nothing else.
    dsymnum = (stat ? dstatelem : 0) + blocks * ddynelem;

    // writeblock takes one value per field; a short value string is laid out from a
    // copy padded with empty values, so no field reads past its end.
    const char* src = dsyms ? dsyms : "";
    char* padded = nullptr;
    int have = count_seps(src);
    if (have < dsymnum) {
        std::size_t n = std::strlen(src);
        padded = static_cast<char*>(salloc(n + static_cast<std::size_t>(dsymnum - have) + 1, 1));
        std::memcpy(padded, src, n);
        std::memset(padded + n, '\x01', static_cast<std::size_t>(dsymnum - have));
        src = padded;
    }
    const char* cur = src;

    darea0 = darea1 = nullptr;
    dblknum = 0;
    dmrow = 0;
    if (stat) addrun(dstatblk, dstatvars, &cur, dstatrow, dstatelem);
    for (int b = 0; b < blocks; ++b) addrun(ddynblk, ddynvars, &cur, ddynrow, ddynelem);
    sfree(padded);
    status(" ");
}

void restvar() {
    clmem(darea0, dmrow);
    darea0 = darea1 = nullptr;
    dblknum = 0;
    dmrow = 0;
    inpmem();
    clw(2, 1, wcol, 7, 19);
    outwin(2, 1, dmrow < 7 ? dmrow : 7, wcol, darea0);
}

void getvars(char** ls, int offset, int num, int* lens, const vars* cv, const list* mem) {
    for (int k = 0; k < num; ++k) {
        const vars& f = cv[k];
        const local1* c = mem[f.x].dat + f.y;
        int j0 = 0;
        while (j0 < f.len && c[j0].at == empty_at) ++j0;
        int n = f.len - j0;
        char* s = static_cast<char*>(salloc(n + 2, 1));
        for (int j = 0; j < n; ++j) s[j] = static_cast<char>(c[j0 + j].ch);
        s[n] = '\x01';
        ls[offset + k] = s;
        *lens += n + 1;
    }
}

char* inpdata() {
    int num = dsymnum > 0 ? dsymnum : 0;
    char** ls = static_cast<char**>(salloc(num + 1, sizeof(char*)));
    int lens = 0;
    int got = 0;
    const list* mem = darea0;
    if (dstatrow > 0 && mem) {
        if (dstatelem > 0 && dstatelem <= num) {
            getvars(ls, 0, dstatelem, &lens, dstatvars, mem);
            got = dstatelem;
        }
        mem = skip(mem, dstatrow);
    }
    while (ddynelem > 0 && got + ddynelem <= num && mem) {
        getvars(ls, got, ddynelem, &lens, ddynvars, mem);
        got += ddynelem;
        mem = skip(mem, ddynrow);
    }
    char* s = static_cast<char*>(salloc(lens + 1, 1));
    char* p = s;
    for (int k = 0; k < got; ++k) {
        std::size_t n = std::strlen(ls[k]);
        std::memcpy(p, ls[k], n);
        p += n;
        sfree(ls[k]);
    }
    sfree(ls);
    return s;
}

void form_reset() {
    darea0 = darea1 = nullptr;
    dmrow = 0;
    dblknum = 0;
}
