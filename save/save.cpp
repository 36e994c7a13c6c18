// The save menu: storing the input data in the library, exporting the form text, the
// results text or both to a ".res" file of 80-byte lines, the picture and the picture of the
// search tree to ".svg" files and the edges to a plain edge file.
#include "save/save.h"

#include <cstring>
#include <string>

#include "console/keys.h"
#include "console/sound.h"
#include "console/video.h"
#include "input/filewhy.h"
#include "input/form.h"
#include "input/import.h"
#include "input/library.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "task/results.h"
#include "picture/svg.h"
#include "picture/svgtree.h"

namespace {
const char* const savecho[] = {"Библиотека"_cp, "Аргументы"_cp, "Результаты "_cp,
                               "Все данные "_cp, "Схема"_cp, "Дерево"_cp, "Граф"_cp};
const char* const savenot[] = {
    "Запомнить входные данные во внутреннем формате"_cp,
    "Записать вх. данные в текстовый файл"_cp,
    "Записать результаты в текстовый файл"_cp,
    "Записать все данные в текстовый файл"_cp,
    "Записать рисунок графа, трапеций и точек в файл .svg"_cp,
    "Записать рисунок дерева поиска в файл .svg"_cp,
    "Записать рёбра в текстовый файл"_cp,
};
statmenu* savmnu;

constexpr int wcol = 78;
constexpr int outcol = 80;   // 78 characters, CR, LF

// Copies up to rows lines of a chain into buf as export lines; returns the lines copied.
int putlines(char* buf, const list* adr, int rows) {
    int n = 0;
    for (; n < rows && adr; ++n, adr = adr->next) {
        char* o = buf + n * outcol;
        for (int k = 0; k < wcol; ++k) o[k] = static_cast<char>(adr->dat[k].ch);
        o[wcol] = '\r';
        o[wcol + 1] = '\n';
    }
    return n;
}
}  // namespace

void saveinit() { savmnu = menustatinit(savecho, "БАРВСДГ"_cp, 7, 1, 8, 1, 1); }

int save() {
    for (;;) {
        // The tree goes out whenever the picture does, the edges whenever the form's text does.
        char flags[8] = "0000000";
        for (int i = 0; i < 5 && save_flags && save_flags[i]; ++i) flags[i] = save_flags[i];
        flags[5] = flags[4];
        flags[6] = flags[1];
        int r = menustatact(savecho, savenot, flags, savmnu);
        switch (r) {
        case 0: svdata(); break;
        case 1: svarea(0, darea0, dmrow, nullptr, 0); break;
        case 2: svarea(0, varea0, vmrow, nullptr, 0); break;
        case 3: svarea(1, darea0, dmrow, varea0, vmrow); break;
        case 4: svpicture(); break;
        case 5: svtree(); break;
        case 6: svgraph(); break;
        case -1: status(" "); return 0;
        case -2: status(" "); return 1;
        case -3: status(" "); return -1;
        default: break;
        }
    }
}

namespace {
// Asks for the file name with the given question, preset "forprn", ext appended. Null
// when the user leaves the dialog.
char* askname(const char* question, const char* ext) {
    char* answer = askfile(question, "forprn");
    if (!answer) return nullptr;
    char* name = makestr(answer, ext);
    sfree(answer);
    return name;
}

// Replaces the file `name` (CP866, as typed) by len bytes of data; two beeps when it is
// written, the failure message with the system's reason when not. Releases name.
void putout(char* name, const char* data, std::size_t len) {
    // The name goes to the file system in the user's encoding, so the shell shows it as
    // typed; a name the locale cannot spell is one that cannot be created.
    char sysname[4096];
    bool in_place = false;
    int rc = name_to_locale(name, sysname, sizeof sysname);
    if (rc == 0) rc = file_replace(sysname, data, len, &in_place);
    if (rc != 0) {
        writefailed(std::string(in_place ? "файл записан, но не подтверждён диском: "_cp
                                         : "не могу создать файл с именем "_cp) + name,
                    rc);
        sfree(name);
        return;
    }
    // Said in words too: the beeps alone are lost with the sound off. A long name keeps
    // its start and its end in the comment window's line.
    std::string done = "Записано в файл "_cp;
    done += shortname(name, 74 - done.size());
    status_keep(done.c_str());
    sfree(name);
    bell();
    bell();
}
}  // namespace

void svarea(int mode, list* adr1, int row1, list* adr2, int row2) {
    status("Запись данных в текстовый файл"_cp);
    char* name = askname("Введите имя файла .res :"_cp, ".res");
    if (!name) return;
    if (row1 < 0) row1 = 0;
    if (mode != 1 || row2 < 0) row2 = 0;
    std::size_t rows = static_cast<std::size_t>(row1) + static_cast<std::size_t>(row2);
    char* buf = static_cast<char*>(salloc(outcol * rows + 1, 1));
    std::size_t lines = putlines(buf, adr1, row1);
    if (mode == 1) lines += putlines(buf + lines * outcol, adr2, row2);
    putout(name, buf, lines * outcol);
    sfree(buf);
}

namespace {
// A picture of the last calculation (its graph, or its search tree), named and written as
// the text export is.
void svsvg(const char* note, bool tree) {
    status(note);
    char* name = askname("Введите имя файла .svg :"_cp, ".svg");
    if (!name) return;
    long len = 0;
    char* doc = tree ? svgtree(dsyms, &len) : svgpicture(dsyms, &len);
    putout(name, doc, static_cast<std::size_t>(len));
    sfree(doc);
}
}  // namespace

void svpicture() { svsvg("Запись рисунка в файл .svg"_cp, false); }

void svtree() { svsvg("Запись рисунка дерева в файл .svg"_cp, true); }

// The current input as a plain edge file, named and written as the text export is.
void svgraph() {
    status("Запись рёбер в текстовый файл"_cp);
    // A file of no edges would be one that no reader takes back.
    std::string text = edgetext(dsyms);
    if (text.empty() || text[0] == '0' || text[0] == '-') {
        message(0, "Во входных данных нет рёбер: записывать нечего"_cp);
        return;
    }
    char* name = askname("Введите имя файла .txt :"_cp, ".txt");
    if (!name) return;
    putout(name, text.data(), text.size());
}

void save_reset() { savmnu = nullptr; }
