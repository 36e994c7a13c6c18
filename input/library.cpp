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
#include "input/form.h"
#include "input/user.h"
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

const char* loclib[] = {"Клавиатура"_cp};
const char* const locnot[] = {"В библиотеке входных данных нет файлов"_cp};
statmenu* inp0mnu;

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

// Reads a whole file of at most cap bytes into a new tracked buffer with a NUL after its
// last byte. Returns the buffer, or null when the file cannot be read or is longer than
// cap; *size gets its length, or -1 when it is longer than cap (damaged), or 0 when it
// cannot be opened or read at all.
char* readall(const char* name, std::size_t cap, long* size) {
    *size = 0;
    long n = file_size(name);
    if (n < 0) return nullptr;
    if (static_cast<unsigned long>(n) > cap) {
        *size = -1;
        return nullptr;
    }
    // One byte of room above the size found, so a file that grew since is seen as longer
    // (and refused) rather than cut short.
    std::size_t room = static_cast<std::size_t>(n) + 1;
    if (room > cap) room = cap;
    char* buf = static_cast<char*>(salloc(room + 1, 1));
    long got = file_read(name, buf, room);
    if (got < 0) {
        sfree(buf);
        if (got == -EFBIG) *size = -1;
        return nullptr;
    }
    *size = got;
    return buf;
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
}  // namespace

void readlib() {
    status("Верификация библиотеки входных данных"_cp);
    droplib();
    char* idx = makestr(flname, ".fls");
    long len = 0;
    buflib = readall(idx, max_index, &len);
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

    datlib = static_cast<char**>(salloc(num + 1, sizeof(char*)));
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
        dropmenu(dinpmnu);
        dinpmnu = menudyninit(datlib, numlib + 1, 1, 21, 1, 1);
    }
}

void inpinit() { inp0mnu = menustatinit(loclib, "К"_cp, 1, 1, 21, 1, 1); }

namespace {
// The index anew without entry `skip`, replacing the old one whole or not at all, as a
// store does. 1 when it is in place.
int putindex(int skip) {
    std::string whole = std::to_string(numlib - 1) + "\n";
    for (int i = 1; i <= numlib; ++i) {
        if (i == skip) continue;
        char* note = makenote(libnum[i], datlib[i]);
        whole += note;
        sfree(note);
    }
    char* idx = makestr(flname, ".fls");
    int rc = file_replace(idx, whole.data(), whole.size());
    sfree(idx);
    return rc == 0;
}

// Del on set k of the list: asked first; the index without it, then its data file gone.
// The other sets keep their numbers and files.
void dellib(int k) {
    std::string desc = datlib[k];
    while (!desc.empty() && desc.back() == ' ') desc.pop_back();
    // Code page 866 has no guillemets: the description stands in plain double quotes.
    std::string q = "Удалить набор \""_cp + desc + "\" ?";
    if (askbin(0, q.c_str(), 1, 1) != 0) return;
    if (!putindex(k)) {
        message(0, "Проблема : недостаточно места на диске... "_cp);
        return;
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
}
}  // namespace

int inpmenu() {
    while (numlib != 0) {
        status("Выберите источник входных данных"_cp);
        int k = 0;
        int r = menudynact(datlib, dinpmnu, &k);
        if (r != -4) return r;
        if (k >= 1) dellib(k);
    }
    int r = menustatact(loclib, locnot, "1", inp0mnu);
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
    sfree(name);
    status("Чтение данных из файла"_cp);
    if (buf) n = drop_cr(buf, n);
    int num = buf ? fitsform(buf, n) : 0;
    status(" ");
    if (num == 0) {
        message(0, "Файл входных данных не соответствует формату"_cp);
        sfree(buf);
        return 0;
    }
    if (n > 0 && buf[n - 1] == '\n') buf[n - 1] = 0;
    clmem(darea0, dmrow);
    darea0 = darea1 = nullptr;
    dmrow = 0;
    dblknum = 0;
    sfree(dsyms);
    dsyms = buf;
    dsymnum = num;
    change_flag = 1;
    return 1;
}

void svdata() {
    status("Запись входных данных в библиотеку"_cp);
    int k = newnumber(topnumber() + 1);
    if (k == 0) {
        message(0, "Библиотека заполнена"_cp);
        return;
    }
    char* name = makefln(k);
    char* answer = ask("Введите описание для набора данных :"_cp, name, 40, 30, 127, 30);
    sfree(name);
    if (!answer || answer[0] == '\n') {
        sfree(answer);
        return;
    }

    // The data file is created, never replaced: a file of that number that appeared while
    // the description was typed keeps its bytes, and the set takes the next free number.
    char* data = makestr(dsyms ? dsyms : "", "\n");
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
        message(0, k == 0 ? "Библиотека заполнена"_cp : "Проблема : недостаточно места на диске."_cp);
        sfree(name);
        sfree(answer);
        return;
    }
    char* note = makenote(k, answer);
    sfree(answer);

    // The new index replaces the old one whole or not at all.
    char** lines = static_cast<char**>(salloc(numlib + 2, sizeof(char*)));
    char* count = makeitoa(numlib + 1);
    lines[0] = makestr(count, "\n");
    sfree(count);
    for (int i = 1; i <= numlib; ++i) lines[i] = makenote(libnum[i], datlib[i]);
    lines[numlib + 1] = note;
    std::size_t total = 0;
    for (int i = 0; i <= numlib + 1; ++i) total += std::strlen(lines[i]);
    char* whole = static_cast<char*>(salloc(total + 1, 1));
    char* at = whole;
    for (int i = 0; i <= numlib + 1; ++i) {
        std::size_t l = std::strlen(lines[i]);
        std::memcpy(at, lines[i], l);
        at += l;
        sfree(lines[i]);
    }
    sfree(lines);
    char* idx = makestr(flname, ".fls");
    rc = file_replace(idx, whole, total);
    sfree(whole);
    sfree(idx);
    if (rc != 0) {
        // No index lists the new data file: it goes too, or it would hold its number
        // (and its room on a full disk) for nothing.
        file_remove(name);
        sfree(name);
        message(0, "Проблема : недостаточно места на диске... "_cp);
        return;
    }
    sfree(name);
    droplib();
    readlib();
    bell();
}

void library_reset() {
    buflib = nullptr;
    datlib = nullptr;
    libnum = nullptr;
    numlib = 0;
    dinpmnu = nullptr;
    inp0mnu = nullptr;
}
