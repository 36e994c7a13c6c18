// The input-data library: the index file and one data file per set, the source menu over
// them, loading a set into dsyms and storing dsyms as a new set.
#include "input/library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/keys.h"
#include "console/sound.h"
#include "console/video.h"
#include "input/form.h"
#include "input/user.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "textmem/alloc.h"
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

constexpr int max_sets = 999;          // the index holds at most three digits per number
constexpr long max_data = 65535;       // the largest data file the format provides for

bool exists(const char* name) {
    struct stat st;
    return stat(name, &st) == 0;
}

// Reads a whole file into a new tracked buffer with a NUL after its last byte.
// Returns the buffer, or null when the file cannot be opened or read; *size gets its
// length, or -1 when it is longer than limit (nothing is read then).
char* readall(const char* name, long limit, long* size) {
    *size = 0;
    int fd = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    if (limit >= 0 && st.st_size > limit) {
        close(fd);
        *size = -1;
        return nullptr;
    }
    long n = static_cast<long>(st.st_size);
    char* buf = static_cast<char*>(salloc(static_cast<int>(n + 1), 1));
    long got = 0;
    while (got < n) {
        ssize_t r = read(fd, buf + got, static_cast<std::size_t>(n - got));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        got += r;
    }
    close(fd);
    if (got != n) {
        sfree(buf);
        return nullptr;
    }
    *size = n;
    return buf;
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

// The field that value number f of a value string fills.
const vars& fieldof(int f, int statf) {
    return f < statf ? dstatvars[f] : ddynvars[(f - statf) % ddynelem];
}

bool fits_type(int type, unsigned char c) {
    if (type >= 1 && type <= 3) return c >= '0' && c <= '9';
    return c > ' ';
}

// A data file's bytes fit the form when they are exactly the value string of a complete
// form (the static fields and whole groups of dynamic ones) followed by at most one LF,
// every value fits its field in length and characters, and a count field agrees with the
// number of groups. Returns the number of values, or 0 when the bytes do not fit.
int fitsform(const char* buf, long n) {
    long end = n;
    if (end > 0 && buf[end - 1] == '\n') --end;
    if (end == 0 || buf[end - 1] != '\x01') return 0;
    int num = 0;
    for (long k = 0; k < end; ++k)
        if (buf[k] == '\x01') ++num;
    int statf = dstatrow > 0 ? dstatelem : 0;
    int groups = 0;
    if (ddynelem > 0 && ddynrow > 0) {
        if (num < statf || (num - statf) % ddynelem != 0) return 0;
        groups = (num - statf) / ddynelem;
    } else if (num != statf) {
        return 0;
    }
    const char* v = buf;
    for (int f = 0; f < num; ++f) {
        const char* e = static_cast<const char*>(std::memchr(v, '\x01', buf + end - v));
        const vars& fd = fieldof(f, statf);
        if (e - v > fd.len) return 0;
        for (const char* c = v; c < e; ++c)
            if (!fits_type(fd.type, static_cast<unsigned char>(*c))) return 0;
        if (fd.type == 2 && f < statf) {
            long count = 0;
            for (const char* c = v; c < e; ++c) count = count * 10 + (*c - '0');
            if (count != groups) return 0;
        }
        v = e + 1;
    }
    return num;
}

// The number for a new set: one above the highest in use, so no listed set's file is
// ever overwritten; past the last number the index can hold, the lowest free one.
int newnumber() {
    int top = 0;
    for (int k = 1; k <= numlib; ++k)
        if (libnum[k] > top) top = libnum[k];
    if (top < max_sets) return top + 1;
    for (int n = 1; n <= max_sets; ++n) {
        bool used = false;
        for (int k = 1; k <= numlib && !used; ++k) used = libnum[k] == n;
        if (!used) return n;
    }
    return 0;
}
}  // namespace

int wrfile(const char* name, const char* buf, long n) {
    int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return 0;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return 0;
    }
    long put = 0;
    while (put < n) {
        ssize_t r = write(fd, buf + put, static_cast<std::size_t>(n - put));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        put += r;
    }
    bool ok = put == n && fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (!ok) unlink(name);
    return ok ? 1 : 0;
}

void readlib() {
    status("Верификация библиотеки входных данных"_cp);
    droplib();
    char* idx = makestr(flname, ".fls");
    long len = 0;
    buflib = readall(idx, -1, &len);
    sfree(idx);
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
// The index anew without entry `skip`, written beside the old one and renamed over it as a
// store does, so that a failure leaves the old index whole. 1 when it is in place.
int putindex(int skip) {
    std::string whole = std::to_string(numlib - 1) + "\n";
    for (int i = 1; i <= numlib; ++i) {
        if (i == skip) continue;
        char* note = makenote(libnum[i], datlib[i]);
        whole += note;
        sfree(note);
    }
    char* idx = makestr(flname, ".fls");
    char* tmp = makestr(idx, ".new");
    int ok = wrfile(tmp, whole.data(), static_cast<long>(whole.size()));
    if (ok && std::rename(tmp, idx) != 0) {
        unlink(tmp);
        ok = 0;
    }
    sfree(tmp);
    sfree(idx);
    return ok;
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
    char* data = makefln(libnum[k]);
    unlink(data);
    sfree(data);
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
    int k = newnumber();
    if (k == 0) {
        message(0, "Библиотека заполнена"_cp);
        return;
    }
    char* name = makefln(k);
    char* answer = ask("Введите описание для набора данных :"_cp, name, 40, 30, 127, 30);
    if (!answer || answer[0] == '\n') {
        sfree(answer);
        sfree(name);
        return;
    }
    char* note = makenote(k, answer);
    sfree(answer);

    char* data = makestr(dsyms ? dsyms : "", "\n");
    int ok = wrfile(name, data, static_cast<long>(std::strlen(data)));
    sfree(data);
    sfree(name);
    if (!ok) {
        message(0, "Проблема : недостаточно места на диске."_cp);
        sfree(note);
        return;
    }

    // The new index is written beside the old one and renamed over it, so a failure on
    // the way leaves the old index whole.
    char** lines = static_cast<char**>(salloc(numlib + 2, sizeof(char*)));
    char* count = makeitoa(numlib + 1);
    lines[0] = makestr(count, "\n");
    sfree(count);
    for (int i = 1; i <= numlib; ++i) lines[i] = makenote(libnum[i], datlib[i]);
    lines[numlib + 1] = note;
    std::size_t total = 0;
    for (int i = 0; i <= numlib + 1; ++i) total += std::strlen(lines[i]);
    char* whole = static_cast<char*>(salloc(static_cast<int>(total + 1), 1));
    char* at = whole;
    for (int i = 0; i <= numlib + 1; ++i) {
        std::size_t l = std::strlen(lines[i]);
        std::memcpy(at, lines[i], l);
        at += l;
        sfree(lines[i]);
    }
    sfree(lines);
    char* idx = makestr(flname, ".fls");
    char* tmp = makestr(idx, ".new");
    ok = wrfile(tmp, whole, static_cast<long>(std::strlen(whole)));
    sfree(whole);
    if (ok && std::rename(tmp, idx) != 0) {
        unlink(tmp);
        ok = 0;
    }
    sfree(tmp);
    sfree(idx);
    if (!ok) {
        message(0, "Проблема : недостаточно места на диске... "_cp);
        return;
    }
    droplib();
    readlib();
    bell();
}
