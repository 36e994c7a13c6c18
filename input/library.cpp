// The input-data library: the index file and one data file per set, the source menu over
// them, loading a set into dsyms and storing dsyms as a new set.
#include "input/library.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "console/keys.h"
#include "console/sound.h"
#include "console/video.h"
#include "input/dataform.h"
#include "input/edgefile.h"
#include "input/filewhy.h"
#include "input/form.h"
#include "input/user.h"
#include "input/wholefile.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "textmem/blocks.h"

char* buflib;
char** datlib;
int numlib;
statmenu* dinpmnu;

namespace {
// The file number of every list entry, as its index line gives it. Entries dropped for a
// missing data file leave gaps, so list position and file number can differ; loading and
// storing go by this number, never by the position.
int* libnum;

// The import of a plain edge file is the last entry of either list.
const char* loclib[] = {"Клавиатура"_cp, "Из текстового файла ..."_cp};
const char* const locnot[] = {"В библиотеке входных данных нет файлов"_cp,
                              "Рёбра из текстового файла: x1 y1 x2 y2 в строке"_cp};
statmenu* inp0mnu;

// The index was there but could not be read (no access, an I/O error, over its cap): the
// library lists what it could read, and nothing rewrites the index for the rest of the run.
bool locked = false;

constexpr int max_sets = 999;   // the index holds at most three digits per number
// The largest files the formats provide for. An index holds the count line and 999
// entries of a three-digit number, a blank and the 30-character description, each line
// ended by CR LF at the most; a data file holds at most 65,535 bytes. A longer file is
// damaged and is read no further.
constexpr std::size_t max_index = (3 + 2) + max_sets * (3 + 1 + 30 + 2);
constexpr std::size_t max_data = 65535;

// Something is there under the name (a plain file or not, a set is listed only then).
bool exists(const char* name) {
    long s = file_size(name);
    return s >= 0 || s == -EISDIR || s == -EINVAL;
}

// Takes a CR before an LF as part of the line end, for files edited on another system:
// the n bytes of buf are compacted in place; returns the new length.
long drop_cr(char* buf, long n) {
    long o = 0;
    for (long i = 0; i < n; ++i)
        if (!(buf[i] == '\r' && i + 1 < n && buf[i + 1] == '\n')) buf[o++] = buf[i];
    buf[o] = 0;
    return o;
}

void droplib() {
    sfree(buflib);
    sfree(datlib);
    sfree(libnum);
    buflib = nullptr;
    datlib = nullptr;
    libnum = nullptr;
    numlib = 0;
}

void dropmenu(statmenu* m) {
    if (!m) return;
    sfree(m->p);
    sfree(m->hkeys);
    sfree(m);
}

bool listed(int n) {
    for (int k = 1; k <= numlib; ++k)
        if (libnum[k] == n) return true;
    return false;
}

bool freenum(int n) {
    if (listed(n)) return false;
    char* name = makefln(n);
    bool free = !file_taken(name);
    sfree(name);
    return free;
}

// The number for a new set, from `from` on (one above the highest listed): the first whose
// data file does not exist, so that no file on disk is ever overwritten by a new set,
// whether the index lists it or not. Past the last number the index can hold, the lowest
// free one; 0 when every number is taken.
int newnumber(int from) {
    for (int n = from; n <= max_sets; ++n)
        if (freenum(n)) return n;
    for (int n = 1; n < from && n <= max_sets; ++n)
        if (freenum(n)) return n;
    return 0;
}

int topnumber() {
    int top = 0;
    for (int k = 1; k <= numlib; ++k)
        if (libnum[k] > top) top = libnum[k];
    return top;
}

// Says that the index cannot be read, and why; from now on the library is only read.
void lock(const char* idx, int err) {
    edgefault f;
    f.what = ef_file;
    f.sys = err;
    std::string t = "Индекс библиотеки "_cp;
    t += idx;
    t += " не читается: "_cp + edgewhy(f, form_limits, true);
    message(0, t.c_str());
    locked = true;
}

}  // namespace

bool refused() {
    if (locked) message(0, "Индекс библиотеки не прочитан: запись в библиотеку отключена"_cp);
    return locked;
}

void readlib() {
    status("Верификация библиотеки входных данных"_cp);
    droplib();
    char* idx = makestr(flname, ".fls");
    long len = 0;
    int err = 0;
    buflib = readall(idx, max_index, &len, &err);
    if (!buflib && len == -1) err = EFBIG;
    // Only a missing index is an empty library.
    locked = false;
    if (err != 0 && err != ENOENT) lock(idx, err);
    sfree(idx);
    if (buflib) len = drop_cr(buflib, len);
    if (!buflib || len == 0) {
        sfree(buflib);
        buflib = nullptr;
        status(" ");
        return;
    }
    long pos = 0;
    int num = 0;
    while (pos < len && pos < 3 && buflib[pos] >= '0' && buflib[pos] <= '9')
        num = num * 10 + (buflib[pos++] - '0');
    while (pos < len && buflib[pos] != '\n') ++pos;
    if (pos < len) buflib[pos++] = 0;

    datlib = static_cast<char**>(salloc(num + 2, sizeof(char*)));
    libnum = static_cast<int*>(salloc(num + 1, sizeof(int)));
    datlib[0] = const_cast<char*>(loclib[0]);
    bool dropped = false;   // an entry was left out for want of its data file
    bool broken = false;    // ... and a later entry was kept, so positions moved
    for (int p = 1; p <= num && pos < len;) {
        long j = pos;
        int nf = 0;
        bool digits = true;
        while (j < len && j - pos < 3 && buflib[j] != ' ' && buflib[j] != '\n') {
            if (buflib[j] < '0' || buflib[j] > '9') digits = false;
            if (digits) nf = nf * 10 + (buflib[j] - '0');
            ++j;
        }
        // An entry without a description ends right after its number: its line end
        // must stay where it is, or the next entry would be taken as the description.
        if (j < len && buflib[j] != '\n') buflib[j++] = 0;
        long desc = j;
        while (j < len && buflib[j] != '\n') ++j;
        if (j < len) buflib[j++] = 0;
        pos = j;
        char* data = makefln(nf);
        if (exists(data)) {
            datlib[p] = buflib + desc;
            libnum[p] = nf;
            ++numlib;
            ++p;
            if (dropped) broken = true;
        } else {
            dropped = true;
        }
        sfree(data);
    }
    if (broken) message(0, "Нарушена целостность библиотеки"_cp);
    status(" ");
    if (numlib != 0) {
        datlib[numlib + 1] = const_cast<char*>(loclib[1]);
        dropmenu(dinpmnu);
        dinpmnu = menudyninit(datlib, numlib + 2, 1, 21, 1, 1);
    }
}

void inpinit() { inp0mnu = menustatinit(loclib, "КИ"_cp, 2, 1, 21, 1, 1); }

namespace {
// The index anew without entry `skip` (0: none) and with the line `extra` at its end (null:
// none), replacing the old one whole or not at all: 0 when it is in place, else the
// errno, with *in_place set where the new index stayed all the same (platform/files.h).
int putindex(int skip, const char* extra, bool* in_place) {
    std::string whole = std::to_string(numlib - (skip != 0) + (extra != nullptr)) + "\n";
    for (int i = 1; i <= numlib; ++i) {
        if (i == skip) continue;
        char* note = makenote(libnum[i], datlib[i]);
        whole += note;
        sfree(note);
    }
    if (extra) whole += extra;
    char* idx = makestr(flname, ".fls");
    int rc = file_replace(idx, whole.data(), whole.size(), in_place);
    sfree(idx);
    return rc;
}

// The index's replacement failed: the old index is back, or (in_place) the new one stayed
// under the name without being known to be on the disk.
void index_failed(int err, bool in_place) {
    char* idx = makestr(flname, ".fls");
    writefailed(std::string("индекс библиотеки "_cp) + idx +
                (in_place ? " записан, но не подтверждён диском"_cp : " не записан"_cp),
            err);
    sfree(idx);
}

// Del on set k of the list: asked first; the index without it, then its data file gone.
// The other sets keep their numbers and files. True when it is gone.
bool dellib(int k) {
    std::string desc = datlib[k];
    while (!desc.empty() && desc.back() == ' ') desc.pop_back();
    // Code page 866 has no guillemets: the description stands in plain double quotes.
    std::string q = "Удалить набор \""_cp + desc + "\" ?";
    if (askbin(0, q.c_str(), 1, 1) != 0) return false;
    if (refused()) return false;
    bool in_place = false;
    if (int rc = putindex(k, nullptr, &in_place); rc != 0) {
        index_failed(rc, in_place);
        // An index without the set that stayed all the same is the index: the set is gone.
        if (!in_place) return false;
    }
    // A hand-edited index may list one data file under several entries: the file goes
    // only with the last entry that names it.
    bool shared = false;
    for (int i = 1; i <= numlib; ++i)
        if (i != k && libnum[i] == libnum[k]) shared = true;
    if (!shared) {
        char* data = makefln(libnum[k]);
        file_remove(data);
        sfree(data);
    }
    readlib();
    return true;
}
}  // namespace

void takevalues(char* buf, int num) {
    clmem(darea0, dmrow);
    darea0 = darea1 = nullptr;
    dmrow = 0;
    dblknum = 0;
    sfree(dsyms);
    dsyms = buf;
    dsymnum = num;
    change_flag = 1;
}

int inpmenu() {
    // The cursor comes back where Del left it: on the same set after Нет or Esc, on the
    // one that took its place after a deletion (the one before, when the last went).
    int k = 0;
    while (numlib != 0) {
        status("Выберите источник входных данных"_cp);
        int r = menudynact(datlib, dinpmnu, &k);
        if (r != -4) return r;
        if (k >= 1 && k <= numlib && dellib(k) && k > numlib) k = numlib;
    }
    int r = menustatact(loclib, locnot, "11", inp0mnu);
    status(" ");
    return r;
}

int inpload(int i) {
    if (i < 1 || i > numlib) return 0;
    char* name = makefln(libnum[i]);
    long n = 0;
    char* buf = readall(name, max_data, &n);
    if (!buf && n == 0) {
        char* text = makestr("Ошибка чтения файла входных данных  "_cp, name);
        message(0, text);
        sfree(text);
        sfree(name);
        return 0;
    }
    status("Чтение данных из файла"_cp);
    if (buf) n = drop_cr(buf, n);
    std::string why = buf ? std::string() : "файл слишком велик"_cp;
    int num = buf ? fitform(buf, &n, &why) : 0;
    status(" ");
    if (num == 0) {
        // The file and what is wrong with it (a long text goes on in the box's next line).
        std::string t = std::string(name) + ": " + why;
        message(0, t.c_str());
        sfree(name);
        sfree(buf);
        return 0;
    }
    sfree(name);
    if (n > 0 && buf[n - 1] == '\n') buf[n - 1] = 0;
    takevalues(buf, num);
    return 1;
}

void svdata() { storeset(dsyms, nullptr); }

int storeset(const char* values, const char* defdesc) {
    status("Запись входных данных в библиотеку"_cp);
    if (refused()) return 0;
    int k = newnumber(topnumber() + 1);
    if (k == 0) {
        message(0, "Библиотека заполнена"_cp);
        return 0;
    }
    char* name = makefln(k);
    char* answer = askdesc("Введите описание для набора данных :"_cp, defdesc ? defdesc : name);
    sfree(name);
    if (!answer) return -1;

    // The data file is created, never replaced: a file of that number that appeared while
    // the description was typed keeps its bytes, and the set takes the next free number.
    char* data = makestr(values ? values : "", "\n");
    int rc = EEXIST;
    name = nullptr;
    while (rc == EEXIST && k != 0) {
        sfree(name);
        name = makefln(k);
        rc = file_create(name, data, std::strlen(data));
        if (rc == EEXIST) k = newnumber(k + 1 <= max_sets ? k + 1 : 1);
    }
    sfree(data);
    if (rc != 0) {
        if (k == 0)
            message(0, "Библиотека заполнена"_cp);
        else
            writefailed("набор не записан в библиотеку ("_cp + std::string(name) + ")", rc);
        sfree(name);
        sfree(answer);
        return 0;
    }
    // The index keeps a description in its 30 cells, blanks after the words.
    std::string desc = answer;
    desc.resize(30, ' ');
    char* note = makenote(k, desc.c_str());
    sfree(answer);

    bool in_place = false;
    rc = putindex(0, note, &in_place);
    sfree(note);
    if (rc != 0) {
        // The old index is back, which does not list the new data file: it goes too (before
        // the message waits), or it would hold its number (and its room on a full disk) for
        // nothing. An index that stayed all the same lists it: the file stays with it, and
        // the set is stored.
        if (!in_place) file_remove(name);
        index_failed(rc, in_place);
        if (!in_place) {
            sfree(name);
            return 0;
        }
    }
    droplib();
    readlib();
    std::string done = "Набор записан в библиотеку, файл "_cp;
    done += name;
    sfree(name);
    if (rc == 0) {
        status_keep(done.c_str());
        bell();
    }
    return k;
}

void library_reset() {
    buflib = nullptr;
    datlib = nullptr;
    libnum = nullptr;
    numlib = 0;
    dinpmnu = nullptr;
    inp0mnu = nullptr;
}
