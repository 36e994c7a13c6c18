// zok-locate: the point location of the shell for scripts and for graphs past the form.
// The edges and the points from files, the reports, the whole results text or a table on
// stdout, the picture on request; every input error before anything is written.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "console/sound.h"
#include "locate/locate.h"
#include "memory/alloc.h"
#include "memory/ending.h"
#include "platform/cp866.h"
#include "platform/cpus.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/language.h"
#include "platform/options.h"
#include "platform/outfile.h"
#include "geometry/crossing.h"
#include "geometry/geometry.h"
#include "geometry/located.h"
#include "task/report.h"
#include "task/math.h"
#include "picture/svg.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"
#include "input/user.h"

#ifndef ZOK_VERSION
#define ZOK_VERSION "0"
#endif

namespace {
// The options; codes below 32, apart from the letters.
enum : int { o_tree = 1, o_tsv, o_svg, o_inorder, o_jobs, o_help, o_version };
const optdef optdefs[] = {
    {"tree", 0, false, o_tree},          {"tsv", 0, false, o_tsv},
    {"svg", 0, true, o_svg},             {"input-order", 0, false, o_inorder},
    {"jobs", 0, true, o_jobs},           {"help", 'h', false, o_help},
    {"version", 0, false, o_version},
};
constexpr int maxjobs = 1024;
constexpr int noptdefs = static_cast<int>(sizeof optdefs / sizeof optdefs[0]);

// The refusal of an option given without its value.
std::string novalue(int code) {
    switch (code) {
    case o_svg: return tr("после --svg нужно имя файла"_cp, "--svg needs a file name");
    case o_jobs: return tr("после --jobs нужно число потоков"_cp, "--jobs needs a number of threads");
    default: return tr("параметру нужно значение"_cp, "the option needs a value");
    }
}

[[noreturn]] void usage(const std::string& why) {
    say("zok-locate: " + why);
    say(tr("Справка: zok-locate --help"_cp, "See zok-locate --help."));
    throw ending{2};
}

// The long options an ambiguous abbreviation could mean, as "--tree, --tsv".
std::string meanings(const char* text) {
    std::string name(text + 2, std::strcspn(text + 2, "="));
    std::string list;
    for (const optdef& d : optdefs)
        if (std::strncmp(d.name, name.c_str(), name.size()) == 0) list += (list.empty() ? "--" : ", --") + std::string(d.name);
    return list;
}

// The number of --jobs: a whole number 1..maxjobs, digits alone.
int jobsof(const char* v) {
    int n = 0;
    for (const char* p = v; *p; ++p) {
        if (*p < '0' || *p > '9' || n > maxjobs) return 0;
        n = 10 * n + (*p - '0');
    }
    return n <= maxjobs ? n : 0;
}

struct options {
    bool tree = false, tsv = false, inorder = false, help = false, version = false;
    int jobs = 0;   // 0: as many as the processors the process may use
    const char* svg = nullptr;
    const char* edges = nullptr;
    const char* points = "-";
};

options parse(int argc, char** argv) {
    options o;
    opt_start(optdefs, noptdefs);
    for (;;) {
        optread r = opt_next(argc, argv);
        if (r.code == opt_end) break;
        switch (r.code) {
        case o_tree: o.tree = true; break;
        case o_tsv: o.tsv = true; break;
        case o_inorder: o.inorder = true; break;
        case o_help: o.help = true; break;
        case o_version: o.version = true; break;
        case o_svg:
            if (!*r.value) usage(novalue(o_svg));
            o.svg = r.value;
            break;
        case o_jobs:
            if (!*r.value) usage(novalue(o_jobs));
            o.jobs = jobsof(r.value);
            if (o.jobs == 0)
                usage(tr("--jobs: нужно целое число от 1 до 1024, а не \""_cp, "--jobs needs a whole number from 1 to 1024, not \"") +
                      r.value + "\"");
            break;
        case opt_novalue: usage(novalue(r.which));
        case opt_ambiguous:
            usage(tr("неоднозначный параметр "_cp, "ambiguous option ") + r.text + " (" + meanings(r.text) + ")");
        case opt_nottaking: usage(tr("у параметра нет значения: "_cp, "the option takes no value: ") + r.text);
        default: usage(tr("неизвестный параметр "_cp, "unknown option ") + r.text);
        }
    }
    if (o.help || o.version) return o;
    int files = 0;
    for (int k = opt_operands(); k < argc; ++k, ++files) {
        if (files == 0) o.edges = argv[k];
        else if (files == 1) o.points = argv[k];
        else usage(tr("лишний файл "_cp, "extra operand ") + argv[k]);
    }
    if (!o.edges) usage(tr("не указан файл рёбер"_cp, "no edge file given"));
    if (o.tree && o.tsv) usage(tr("--tree и --tsv вместе не бывают"_cp, "--tree and --tsv cannot go together"));
    if (o.jobs == 0) o.jobs = std::min(cpus_usable(), maxjobs);
    return o;
}

// The results text of the preprocessing as the calculation writes it.
void treetext() {
    list* first = static_cast<list*>(salloc(1, sizeof(list)));
    list* last = first;
    int rows = 1;
    moutini(first, 18);
    prginst();
    moutpark(&last, &rows);
    for (const list* l = first; l; l = l->next) out_line(l);
    clmem(first, rows);
}

void warnmeeting(const char* name, const std::string& values) {
    meeting m = valuesmeeting(values.c_str());
    if (m.kind == mk_none) return;
    if (lang_russian()) {
        say(std::string(shownname(name)) + ": " + tolocale(meetmessage(m)));
        return;
    }
    const char* verb = m.kind == mk_cross ? " cross at " : m.kind == mk_touch ? " touch at " : " overlap at ";
    say(std::string(shownname(name)) + ": edges " + std::to_string(m.e1) + " and " + std::to_string(m.e2) + verb +
        meetpoint(m, 2) + ": the answers may be wrong");
}

// Where the picture goes: standard output for "-" and for a name of the file it is; a
// pipe, a terminal or a device in place; any other file replaced whole or not at all.
int writepicture(const char* name, const char* doc, std::size_t len) {
    switch (out_place(name)) {
    case to_stdout: out_bytes(doc, len); return 0;
    case in_place: return out_in_place(name, doc, len);
    case replaced: break;
    }
    return file_replace(name, doc, len);
}

// The picture, with every point and its answers in the record it reads them from.
bool picture(const char* name, const std::string& values, const std::vector<short>& xy) {
    locatebatch(xy.data(), 0, static_cast<long>(xy.size() / 2), false);
    long len = 0;
    char* doc = svgpicture(values.c_str(), &len);
    foundclear();
    int rc = writepicture(name, doc, static_cast<std::size_t>(len));
    sfree(doc);
    if (rc != 0)
        say(std::string(name) + ": " + tr("не удалось записать рисунок: "_cp, "cannot write the picture: ") +
            sysreason_here(rc));
    return rc == 0;
}

// The reading of the points, on a thread of its own while the tree is built.
struct pointread {
    const char* name;
    std::vector<short>* xy;
    bool none;
    int jobs;
    bool ok = false, nomemory = false;
};

void readinto(pointread* w) {
    try {
        w->ok = readpoints(w->name, w->xy, w->none, w->jobs);
    } catch (const ending&) {
        w->nomemory = true;
    } catch (const std::bad_alloc&) {
        w->nomemory = true;
    }
}

// The points read, or the run ended: false after a refusal, an ending when memory ran out.
bool pointsread(const pointread& w) {
    if (w.nomemory) throw ending{1, true, true};
    return w.ok;
}

// The end of a run whose standard output failed: false, with the reason on stderr.
bool flushed() {
    if (out_flush()) return true;
    say(tr("zok-locate: стандартный вывод: "_cp, "zok-locate: standard output: ") + sysreason_here(errno));
    return false;
}

int run(int argc, char** argv) {
    locale_open();
    options o = parse(argc, argv);
    if (o.help || o.version) {
        std::string t = o.help ? helptext() : "zok-locate " ZOK_VERSION "\n";
        out_bytes(t.data(), t.size());
        return flushed() ? 0 : 1;
    }
    sndmode(2);   // silent: the report's bell has no terminal to ring
    treethreads(o.jobs);
    std::string values;
    std::vector<int> numbers;
    std::vector<short> xy;
    if (!readedges(o.edges, &values, &numbers)) return 1;
    std::vector<char> keep(values.c_str(), values.c_str() + values.size() + 1);   // with its NUL
    dsyms = keep.data();
    // The printout and the picture tell something without points; the reports do not.
    const bool text = !(o.svg && std::strcmp(o.svg, "-") == 0);   // else the picture is all the output
    pointread pr{o.points, &xy, o.tree || o.svg, o.jobs};
    list_rebro* const* edge = nullptr;
    int edges = 0;
    if (o.tree && text) {
        // The warning about edges that meet comes before the results text.
        readinto(&pr);
        if (!pointsread(pr)) return 1;
        warnmeeting(o.edges, values);
        treetext();
    } else {
        // The points are read by other threads while this one builds the tree; a refusal
        // of them still comes before anything else, the warning after them. Without the
        // results text, a tree built from ranks has shown the edges planar and spares the
        // check.
        std::thread reader;
        try {
            if (o.jobs > 1) reader = std::thread(readinto, &pr);
        } catch (const std::system_error&) {
        }
        if (!reader.joinable()) readinto(&pr);
        try {
            prgbuild(std::exchange(numbers, {}));   // the numbers go once the graph is built
            // The edges by their ranks, the fast descent's tables and the slots of the
            // edges' texts, while the points are still being read.
            if (text) {
                edge = edgenumbers(&edges);
                out_prepare();
                out_table(edge, edges, o.tsv, o.jobs);
            }
        } catch (...) {   // out of memory: the reader is let finish first
            if (reader.joinable()) reader.join();
            throw;
        }
        if (reader.joinable()) reader.join();
        if (!pointsread(pr)) return 1;
        if (!fromranks(root_tree)) warnmeeting(o.edges, values);
    }
    if (o.svg && !picture(o.svg, values, xy)) return 1;
    if (!text) return flushed() ? 0 : 1;
    // The input's texts have served: their room goes to the queries.
    dsyms = nullptr;
    std::string().swap(values);
    std::vector<char>().swap(keep);

    if (!edge) {
        edge = edgenumbers(&edges);
        out_prepare();
        out_table(edge, edges, o.tsv, o.jobs);
    }
    // The reports' lines of every edge are made once where most edges will be named.
    out_reports(static_cast<long>(xy.size() / 2) >= edges);
    const runplan plan{xy.data(), static_cast<long>(xy.size() / 2), edges, o.tsv, o.inorder, o.jobs};
    if (!locateall(plan)) throw ending{1, true, true};
    return flushed() ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    // A large graph's model, tree and points are built once and read throughout: huge
    // pages spare most of the page faults of touching them the first time.
    heap_huge(std::size_t(256) << 20);
    // A container that runs out of memory ends the run as a tracked block does.
    alloc_catch_new();
    int code;
    try {
        code = run(argc, argv);
    } catch (const ending& e) {
        if (e.memory) say(tr("zok-locate: не хватает памяти"_cp, "zok-locate: out of memory"));
        code = e.memory ? 1 : e.code;
    }
    parkdata();
    alloc_release();
    return code;
}
