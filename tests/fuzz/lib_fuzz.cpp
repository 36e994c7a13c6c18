// Fuzzing the input-data library's files. The input is cut at every "@@": the first piece
// is the index d_s_2.fls, piece k the data file d_s_2.dk (a piece "!" leaves that file
// out). Each input writes them into a temporary directory, reads the library, loads every
// listed set, and releases what that allocated, so memory must come back to where it was.
// A load must give exactly the bytes of one of the data files (LF made NUL); when the
// index is clean (a count line, then entry lines "number blank description"), entry k of
// the list must be the k-th entry whose data file exists, with its own description and
// its own file's bytes. Then the values are stored as a new set, which must load back.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "input/form.h"
#include "input/library.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "memory/ending.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "tests/support/robust_files.h"
#include "textmem/blocks.h"

namespace {
int home = -1;   // the directory the fuzzer started in

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "lib_fuzz: %s\n", what.c_str());
    if (home >= 0 && fchdir(home) != 0) std::perror("fchdir");   // the crash input is saved there
    std::abort();
}

std::vector<std::string> pieces(const uint8_t* d, std::size_t n) {
    std::string s(reinterpret_cast<const char*>(d), n);
    std::vector<std::string> v;
    std::size_t p = 0;
    for (;;) {
        std::size_t e = s.find("@@", p);
        v.push_back(s.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (e == std::string::npos || v.size() > 40) break;
        p = e + 2;
    }
    return v;
}

// A CR before an LF is the line end of another system's editor: it goes with the LF, in
// the index and in the data files alike.
std::string no_cr(const std::string& file) {
    std::string s;
    for (std::size_t i = 0; i < file.size(); ++i)
        if (!(file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')) s += file[i];
    return s;
}

// What a clean index lists: the entries whose data file exists, in order, with their
// descriptions; false when the index is not clean.
struct entry {
    int nf;
    std::string desc;
};
bool clean_entries(const std::string& idx, const std::map<int, std::string>& files,
                   std::vector<entry>* out) {
    std::size_t lf = idx.find('\n');
    if (lf == std::string::npos || lf == 0 || lf > 3) return false;
    std::string cnt = idx.substr(0, lf);
    if (!robust::alldigits(cnt)) return false;
    int n = std::stoi(cnt);
    std::size_t p = lf + 1;
    // The count is of listed sets: an entry left out for want of its file takes no
    // place, so the lines after it are read on.
    while (static_cast<int>(out->size()) < n && p < idx.size()) {
        std::size_t e = idx.find('\n', p);
        if (e == std::string::npos) return false;
        std::string l = idx.substr(p, e - p);
        std::size_t b = l.find(' ');
        if (b == std::string::npos || b == 0 || b > 3 || !robust::alldigits(l.substr(0, b))) return false;
        std::string desc = l.substr(b + 1);
        if (desc.find('\0') != std::string::npos) return false;
        int nf = std::stoi(l.substr(0, b));
        if (files.count(nf)) out->push_back({nf, desc});
        p = e + 1;
    }
    return true;
}

std::string loaded(const std::string& file) {
    std::string s = no_cr(file);
    for (char& c : s)
        if (c == '\n') c = 0;
    // Every field of the task is a number: blanks around a value's digits are dropped.
    std::string out, v;
    for (char c : std::string(s.c_str())) {
        if (c != '\x01') {
            v += c;
            continue;
        }
        std::size_t a = v.find_first_not_of(' '), b = v.find_last_not_of(' ');
        out += (a == std::string::npos ? std::string() : v.substr(a, b - a + 1)) + '\x01';
        v.clear();
    }
    return out + v;
}

// Stores the current values (the last set loaded, or the defaults) as a new set, the
// description dialog answered with its default. The index written must be well formed,
// the new set must be listed last and load back as the values stored, and, for a clean
// index, no listed set's data file may have changed.
void store(const std::string& dir, const std::map<int, std::string>& files, const std::vector<entry>* listed) {
    std::string values = dsyms;
    int before = numlib;
    bool full = false;
    if (listed)
        for (const entry& e : *listed) full |= e.nf == 999;
    svdata();
    std::string idx = robust::readfile(dir + "/d_s_2.fls");
    if (full && numlib == before) return;   // the highest number taken: a free one, or none
    std::string bad = robust::check_index(dir, idx);
    if (!bad.empty()) finding("index written badly: " + bad);
    if (numlib != before + 1)
        finding("after a store " + std::to_string(numlib) + " sets listed, " + std::to_string(before + 1) + " expected");
    if (listed)
        for (const entry& e : *listed) {
            auto it = files.find(e.nf);
            if (it != files.end() && robust::readfile(dir + "/d_s_2.d" + std::to_string(e.nf)) != it->second)
                finding("a store changed the data file of listed set " + std::to_string(e.nf));
        }
    if (inpload(numlib) != 1) finding("the set just stored does not load");
    if (values != dsyms) finding("the set just stored loads other values");
}

int menu_blocks() {
    if (!dinpmnu || !alloc_tracked(dinpmnu)) return 0;
    return 1 + (alloc_tracked(dinpmnu->p) ? 1 : 0) + (alloc_tracked(dinpmnu->hkeys) ? 1 : 0);
}

// Reading an empty directory's library drops what the last reading held (a list menu
// built over a library stays until the next one replaces it).
void release(const std::string& dir) {
    robust::clear_dir(dir);
    readlib();
    if (numlib != 0 || datlib || buflib) finding("an empty directory still lists sets");
    if (dmrow) clmem(darea0, dmrow);
    darea0 = darea1 = nullptr;
    dmrow = dblknum = 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* d, std::size_t n) {
    static std::string dir;
    static int base = -1;
    static char* defaults = nullptr;
    static int defnum = 0;
    if (base < 0) {
        char tmpl[] = "/tmp/zok-fuzz-lib-XXXXXX";
        const char* t = mkdtemp(tmpl);
        if (!t) std::abort();
        dir = t;
        std::atexit([] {
            robust::clear_dir(dir);
            rmdir(dir.c_str());
        });
        plat_script({});
        install();
        inpinit();
        defaults = dsyms;
        defnum = dsymnum;
        base = alloc_count();
    }
    robust::clear_dir(dir);
    std::vector<std::string> p = pieces(d, n);
    robust::writefile(dir + "/d_s_2.fls", p[0]);
    std::map<int, std::string> files;
    for (std::size_t k = 1; k < p.size(); ++k) {
        if (p[k] == "!") continue;
        robust::writefile(dir + "/d_s_2.d" + std::to_string(k), p[k]);
        files[static_cast<int>(k)] = p[k];
    }
    std::vector<entry> want;
    bool clean = clean_entries(no_cr(p[0]), files, &want);

    // The library lives in the current directory; the fuzzer's own paths are relative to
    // the one it started in, which is back before the input ends.
    if (home < 0) home = open(".", O_RDONLY | O_DIRECTORY);
    if (home < 0 || chdir(dir.c_str()) != 0) std::abort();
    // Enters answer the messages of damaged files; running out of them is a finding.
    plat_script(std::vector<int>(4096, 500));
    step2_flag = 1;
    try {
        readlib();
        if (numlib < 0) finding("negative set count");
        if (clean && numlib != static_cast<int>(want.size()))
            finding("clean index: " + std::to_string(numlib) + " sets listed, " +
                    std::to_string(want.size()) + " have files");
        if (numlib > 0 && (!datlib || std::strcmp(datlib[0], "Клавиатура"_cp) != 0))
            finding("list entry 0 is not the keyboard");
        for (int k = 1; k <= numlib; ++k) {
            if (clean && datlib[k] != want[k - 1].desc)
                finding("entry " + std::to_string(k) + " shows another description");
            char* before = dsyms;
            int beforenum = dsymnum;
            std::string old(before);
            int r = inpload(k);
            if (r == 0) {
                if (dsyms != before || dsymnum != beforenum || old != dsyms)
                    finding("a failed load changed the values");
                continue;
            }
            std::size_t len = std::strlen(dsyms);
            int seps = 0;
            for (std::size_t i = 0; i < len; ++i) seps += dsyms[i] == 1;
            if (seps == 0 || seps != dsymnum) finding("loaded values and their count disagree");
            bool found = false;
            for (const auto& [nf, body] : files) {
                std::string l = loaded(body);
                if (std::strlen(l.c_str()) == len && std::memcmp(l.c_str(), dsyms, len) == 0) {
                    if (clean && nf != want[k - 1].nf) continue;
                    found = true;
                }
            }
            if (!found) finding("entry " + std::to_string(k) + " loaded bytes that are not its file's");
        }
        store(dir, files, clean ? &want : nullptr);
    } catch (const plat_exited& e) {
        finding("the library waited for more keys than its messages need: " + std::to_string(e.code));
    } catch (const ending& e) {
        finding("the library ended the program: " + std::to_string(e.code));
    }
    if (dsyms != defaults) sfree(dsyms);
    dsyms = defaults;
    dsymnum = defnum;
    release(dir);
    if (alloc_count() != base + menu_blocks())
        finding("tracked blocks: " + std::to_string(alloc_count()) + " after release, " +
                std::to_string(base + menu_blocks()) + " expected");
    if (fchdir(home) != 0) std::abort();
    return 0;
}
