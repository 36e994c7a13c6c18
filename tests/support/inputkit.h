// In-process tests of the input data: value strings written with '/', the task state kept
// and given back around each test, key scripts that may end inside a dialog, chain lines.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/types.h"
#include "input/form.h"
#include "input/library.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "tests/support/page.h"
#include "textmem/blocks.h"

// "4/10/" -> "4\x01" "10\x01": a value string written with '/' for the separator.
inline std::string vals(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '/') c = '\x01';
    return r;
}

inline const std::string default_values = "4/10/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/";

// A tracked copy of a value string, as the editor and the loader own theirs.
inline char* tracked(const std::string& s) {
    char* p = static_cast<char*>(salloc(s.size() + 1, 1));
    for (std::size_t k = 0; k < s.size(); ++k) p[k] = s[k];
    return p;
}

inline int count_values(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\x01';
    return n;
}

// Installs the task description once per process, and again after a test's park, which
// releases it with every other block.
inline void install_once() {
    if (!dstatblk || !ddynblk) install();
}

// Installs the task description (once per process) and draws the fixed layout.
inline void task_ready() {
    install_once();
    clear_page();
    makescr();
}

// The description and the working state of the input modules, kept at construction (the
// description installed first) and put back at destruction, so that a test may change
// any of it.
struct input_state {
    int statrow, dynrow, statelem, dynelem, lim;
    char* syms;
    int symnum;
    line* statblk;
    vars* statvars;
    line* dynblk;
    vars* dynvars;
    char* mflags;
    char* sflags;
    // Their texts: the program releases a flag string or value string it replaces, so
    // the old pointer may be gone by the end, and a copy is put back instead.
    std::string syms_text, mflags_text, sflags_text;
    int change, step2;
    input_state() {
        install_once();
        // A script may end inside a dialog; its save buffer then comes from the dialogs'
        // reserve, so nothing of the plain allocator is left behind.
        script_plain_fails(true);
        statrow = dstatrow;
        dynrow = ddynrow;
        statelem = dstatelem;
        dynelem = ddynelem;
        lim = limdblk;
        syms = dsyms;
        symnum = dsymnum;
        statblk = dstatblk;
        statvars = dstatvars;
        dynblk = ddynblk;
        dynvars = ddynvars;
        mflags = main_flags;
        sflags = save_flags;
        change = change_flag;
        step2 = step2_flag;
        syms_text = dsyms ? dsyms : "";
        mflags_text = main_flags ? main_flags : "";
        sflags_text = save_flags ? save_flags : "";
    }
    ~input_state() {
        script_plain_fails(false);
        clmem(darea0, dmrow);
        darea0 = darea1 = nullptr;
        dmrow = dblknum = 0;
        dstatrow = statrow;
        ddynrow = dynrow;
        dstatelem = statelem;
        ddynelem = dynelem;
        limdblk = lim;
        dsyms = dsyms == syms ? syms : tracked(syms_text);
        dsymnum = symnum;
        dstatblk = statblk;
        dstatvars = statvars;
        ddynblk = dynblk;
        ddynvars = dynvars;
        main_flags = main_flags == mflags ? mflags : tracked(mflags_text);
        save_flags = save_flags == sflags ? sflags : tracked(sflags_text);
        change_flag = change;
        step2_flag = step2;
    }
    input_state(const input_state&) = delete;
    input_state& operator=(const input_state&) = delete;
};

// Sets the current values (a tracked copy) and lays the form out from them.
inline void use_values(const std::string& v, bool layout = true) {
    clmem(darea0, dmrow);
    darea0 = darea1 = nullptr;
    dmrow = dblknum = 0;
    dsyms = tracked(vals(v));
    dsymnum = count_values(vals(v));
    if (layout) inpmem();
}

// Runs f on the key script. True when f was still waiting for a key when the script ran
// out, so the page shows what it was waiting in.
inline bool stops(const std::vector<int>& keys, const std::function<void()>& f) {
    plat_script(keys);
    try {
        f();
    } catch (const plat_exited& e) {
        return e.code == script_end;
    }
    return false;
}

// Line k of the form chain, or null (and a failure of the running test) when the chain
// is shorter.
inline list* chain_line(int k) {
    list* l = darea0;
    int want = k;
    while (k-- > 0 && l) l = l->next;
    if (!l) ADD_FAILURE() << "the form chain has no line " << want;
    return l;
}

// The characters of a chain line as UTF-8; a missing line reads as a text no line holds.
inline std::string line_text(const list* l) {
    if (!l) return "(no line)";
    std::string s;
    for (const local1& c : l->dat) s.push_back(static_cast<char>(c.ch));
    return cp866::to_utf8(s);
}

// The value string as UTF-8 with '/' for the separator, for readable failures.
inline std::string shown(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r)
        if (c == '\x01') c = '/';
    return cp866::to_utf8(r);
}

// The form lines of the task's default data, as the chain and the export hold them.
inline std::string pad(const std::string& s, int left, int width = 78) {
    std::string r(static_cast<std::size_t>(left), ' ');
    r += s;
    int chars = 0;
    for (unsigned char c : r) chars += (c & 0xC0) != 0x80;
    r.append(static_cast<std::size_t>(width - chars), ' ');
    return r;
}
inline std::string count_line(const std::string& cells) {
    return pad(" Количество ребер  > " + cells, 27);
}
inline std::string edge_line(const std::string& a, const std::string& b, const std::string& c,
                             const std::string& d) {
    return pad(" начало :  X > " + a + "   Y > " + b + "       конец :  X > " + c + "   Y > " + d, 6);
}

// The five form lines of the default data and the 22 result lines after the query
// (20, 5): what the windows hold after the typical event, and what its export holds.
inline std::vector<std::string> typical_form() {
    return {count_line("..4"), edge_line("..10", "..20", "..30", "..20"),
            edge_line("..10", "...0", "..10", "..20"), edge_line("..30", "...0", "..30", "..20"),
            edge_line("..10", "...0", "..30", "..20")};
}
inline std::vector<std::string> typical_results() {
    const std::string e1 = " a:  x>10  y> 0    b:  x>30  y>20";
    const std::string e2 = " a:  x>10  y> 0    b:  x>10  y>20";
    const std::string e3 = " a:  x>30  y> 0    b:  x>30  y>20";
    std::vector<std::string> r = {
        " Предобработка : Дерево поиска построено",
        " ",
        " Ребро : " + e1,
        " Левое поддерево : ",
        " Ребро : " + e2,
        " Левое поддерево : ",
        " пусто...  ",
        " *  Ребро : " + e2,
        " Правое поддерево : ",
        " пусто...  ",
        " *  Ребро : " + e1,
        " Правое поддерево : ",
        " Ребро : " + e3,
        " Левое поддерево : ",
        " пусто...  ",
        " *  Ребро : " + e3,
        " Правое поддерево : ",
        " пусто...  ",
        "",
        " Локализация точки 20  5",
        " Левая  граница ->  " + e1,
        " Правая граница ->  " + e3,
    };
    for (auto& s : r) s = pad(s, 1);   // the stream leaves column 0 blank
    return r;
}

// An export file split into its lines as UTF-8, each checked to be 78 characters and CR LF.
inline std::vector<std::string> export_lines(const std::string& bytes, bool* well_formed) {
    std::vector<std::string> out;
    *well_formed = bytes.size() % 80 == 0;
    for (std::size_t k = 0; k + 80 <= bytes.size(); k += 80) {
        if (bytes[k + 78] != '\r' || bytes[k + 79] != '\n') *well_formed = false;
        out.push_back(cp866::to_utf8(bytes.substr(k, 78)));
    }
    return out;
}
