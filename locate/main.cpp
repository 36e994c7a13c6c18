// zok-locate: the point location of the shell for scripts and for graphs past the form.
// The edges and the points from files, the reports, the whole results text or a table on
// stdout, the picture on request; every input error before anything is written.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "console/sound.h"
#include "locate/locate.h"
#include "memory/alloc.h"
#include "memory/ending.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/heap.h"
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
const char* const help =
    "Использование: zok-locate [параметры] РЁБРА [ТОЧКИ]\n"
    "Локализация точек относительно планарного графа методом трапеций: те же\n"
    "вычисления, что в программе zok, для сценариев и для графов больше формы.\n"
    "\n"
    "  РЁБРА  файл рёбер: по ребру \"x1 y1 x2 y2\" в строке (числа через пробелы,\n"
    "         табуляции или запятую; # - комментарий до конца строки; первая строка\n"
    "         может содержать одно число рёбер), или файл данных библиотеки d_s_2.dN\n"
    "  ТОЧКИ  файл точек: по точке \"x y\" в строке, в той же записи; без него или\n"
    "         \"-\" - стандартный ввод\n"
    "  Координаты - целые числа от -32767 до 32767; рёбер и точек сколько угодно.\n"
    "\n"
    "Вывод (стандартный вывод, в кодировке локали):\n"
    "  без параметров  на каждую точку пустая строка и три строки отчёта, как в\n"
    "                  тексте результатов\n"
    "  --tree          сначала сообщение предобработки и распечатка дерева поиска:\n"
    "                  весь текст результатов строка в строку\n"
    "  --tsv           вместо отчётов по строке на точку, десять полей через\n"
    "                  табуляцию: x, y, концы левого ребра (x y x y), концы правого;\n"
    "                  \"-\" в четырёх полях стороны, где ребра нет\n"
    "  --svg ФАЙЛ      ещё и рисунок графа, трапеций и точек, как пункт \"Схема\"\n"
    "  --input-order   искать точки в порядке файла (по умолчанию - в порядке,\n"
    "                  удобном кэшу; ответы всегда в порядке файла)\n"
    "  -h, --help      эта справка;  --version  версия программы\n"
    "\n"
    "Пересекающиеся рёбра: предупреждение на stderr, вычисления как в zok.\n"
    "Ошибка во входном файле: \"ФАЙЛ:СТРОКА: что не так\" на stderr и код 1, до\n"
    "какого-либо вывода; неверные параметры - код 2; иначе код 0.\n"_cp;

[[noreturn]] void usage(const std::string& why) {
    say("zok-locate: "_cp + why);
    say("Справка: zok-locate --help"_cp);
    throw ending{2};
}

struct options {
    bool tree = false, tsv = false, inorder = false;
    const char* svg = nullptr;
    const char* edges = nullptr;
    const char* points = "-";
};

options parse(int argc, char** argv) {
    options o;
    int files = 0;
    bool plain = false;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (plain || a == "-" || a.empty() || a[0] != '-') {
            if (files == 0) o.edges = argv[k];
            else if (files == 1) o.points = argv[k];
            else usage("лишний файл "_cp + a);
            ++files;
        } else if (a == "--") {
            plain = true;
        } else if (a == "--tree") {
            o.tree = true;
        } else if (a == "--tsv") {
            o.tsv = true;
        } else if (a == "--input-order") {
            o.inorder = true;
        } else if (a == "--svg" || a.rfind("--svg=", 0) == 0) {
            if (a == "--svg" && k + 1 >= argc) usage("после --svg нужно имя файла"_cp);
            o.svg = a == "--svg" ? argv[++k] : argv[k] + 6;
            if (!*o.svg) usage("после --svg нужно имя файла"_cp);
        } else {
            usage("неизвестный параметр "_cp + a);
        }
    }
    if (!o.edges) usage("не указан файл рёбер"_cp);
    if (o.tree && o.tsv) usage("--tree и --tsv вместе не бывают"_cp);
    return o;
}

// A point's report lines (with the empty line before them) into lines[0..8), which the
// stream takes instead of allocating: the empty line, the three lines, and a blank line
// before a line whose head would not have fitted after the long line above it.
constexpr int reportlines = 8;
void report(list* lines, float x, float y, const list_rebro* lt, const list_rebro* rt) {
    lines[0].next = nullptr;
    moutini(&lines[0], 18);
    moutspare(&lines[1], reportlines - 1);
    reporttext(x, y, lt, rt);
    list* last = nullptr;
    int rows = 1;
    moutpark(&last, &rows);
    for (const list* l = &lines[0]; l; l = l->next) out_line(l);
}

// How many points ahead the output asks for the edges it will read: the edge record
// first, its two ends once it has come (half as far ahead).
constexpr std::size_t ahead = 16;
void askedge(const list_rebro* r) {
    if (r) __builtin_prefetch(r);
}
void askends(const list_rebro* r) {
    if (!r) return;
    __builtin_prefetch(r->a);
    __builtin_prefetch(r->b);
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
    if (m.kind != mk_none) say(std::string(shownname(name)) + ": " + meetmessage(m));
}

// The picture, with every point and its answers in the record it reads them from.
bool picture(const char* name, const std::string& values, const std::vector<short>& xy) {
    locatebatch(xy.data(), 0, static_cast<long>(xy.size() / 2), false, false);
    long len = 0;
    char* doc = svgpicture(values.c_str(), &len);
    foundclear();
    int rc = file_replace(name, doc, static_cast<std::size_t>(len));
    sfree(doc);
    if (rc != 0) say(std::string(name) + ": " + "не удалось записать рисунок: "_cp + std::strerror(rc));
    return rc == 0;
}

int run(int argc, char** argv) {
    locale_open();
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--") == 0) break;
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            out_bytes(tolocale(help).data(), tolocale(help).size());
            return out_flush() ? 0 : 1;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            const char* v = "zok-locate " ZOK_VERSION "\n";
            out_bytes(v, std::strlen(v));
            return out_flush() ? 0 : 1;
        }
    }
    options o = parse(argc, argv);
    sndmode(2);   // silent: the report's bell has no terminal to ring
    std::string values;
    std::vector<short> xy;
    if (!readedges(o.edges, &values)) return 1;
    if (!readpoints(o.points, &xy)) return 1;
    std::vector<char> keep(values.begin(), values.end());
    keep.push_back(0);
    dsyms = keep.data();
    // The warning about edges that meet comes before the results text; without that text,
    // a tree built from ranks has shown the edges planar and spares the check.
    if (o.tree) {
        warnmeeting(o.edges, values);
        treetext();
    } else {
        prgbuild();
        if (!fromranks(root_tree)) warnmeeting(o.edges, values);
    }
    if (o.svg && !picture(o.svg, values, xy)) return 1;
    // The input's texts have served: their room goes to the queries.
    dsyms = nullptr;
    std::string().swap(values);
    std::vector<char>().swap(keep);

    const long n = static_cast<long>(xy.size() / 2);
    int edges = 0;
    list_rebro* const* edge = edgenumbers(&edges);
    // Batches large enough that the points of one fall on the same paths through the tree
    // many times over (measured best near sixteen points an edge), at most 2^20.
    long batch = 1 << 16;
    while (batch < 16L * edges && batch < (1L << 20)) batch *= 2;
    if (o.tsv) out_edges(edge, edges);
    list lines[reportlines] = {};
    for (long from = 0; from < n; from += batch) {
        long to = from + batch < n ? from + batch : n;
        // The blocks of the fast descent pay only for many points in no order that keeps
        // neighbours together (bench/descent_bench.cpp): the points as given, a long batch.
        locatebatch(xy.data(), from, to, o.inorder, o.inorder && to - from >= 4096);
        const std::vector<found>& f = foundall();
        const std::size_t m = f.size();
        for (std::size_t k = 0; k < m; ++k) {
            // The answers of the points in the file's order are edges anywhere in the graph:
            // what the lines of the points a little further on read is asked for now.
            if (k + ahead < m) {
                if (o.tsv)
                    out_ahead(f[k + ahead].lt, f[k + ahead].rt);
                else
                    for (const list_rebro* e : {f[k + ahead].lt, f[k + ahead].rt}) askedge(e);
            }
            if (!o.tsv && k + ahead / 2 < m)
                for (const list_rebro* e : {f[k + ahead / 2].lt, f[k + ahead / 2].rt}) askends(e);
            if (o.tsv)
                out_tsv(static_cast<int>(f[k].x), static_cast<int>(f[k].y), f[k].lt, f[k].rt);
            else
                report(lines, f[k].x, f[k].y, f[k].lt, f[k].rt);
        }
        foundclear();
    }
    if (!out_flush()) {
        say(std::string("zok-locate: stdout: ") + std::strerror(errno));
        return 1;
    }
    return 0;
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
        if (e.memory) say("zok-locate: не хватает памяти"_cp);
        code = e.memory ? 1 : e.code;
    }
    parkdata();
    alloc_release();
    return code;
}
