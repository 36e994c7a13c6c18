// Writes the pictures to look at, as the picture item of the save menu would write them
// after those calculations, each with the picture of its tree beside it (NAME-tree.svg):
// the built-in example with the points of its reports, the same with one point far away,
// the second example of the tree's construction, and graphs of 261 and 999 edges with many
// located points.
//   zok_pictures DIR    (make pictures renders them to PNG beside)
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "input/user.h"
#include "memory/alloc.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "picture/svg.h"
#include "picture/svgtree.h"
#include "tests/support/edgesets.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

namespace {
using points = std::vector<std::pair<int, int>>;

list* newline(list* after) {
    list* l = static_cast<list*>(salloc(1, sizeof(list)));
    if (after) after->next = l;
    moutini(l, 18);
    return l;
}

bool put(const std::string& path, const char* doc, long n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(doc, 1, static_cast<std::size_t>(n), f) == static_cast<std::size_t>(n);
    if (f) ok = std::fclose(f) == 0 && ok;
    return ok;
}

// The preprocessing and the queries as the calculation menu runs them, then the files: the
// picture and the tree.
bool picture(const std::string& path, const std::vector<seg>& es, const points& pts) {
    std::string values = valuestring(es);
    parkdata();
    dsyms = values.data();
    list* first = newline(nullptr);
    list* last = first;
    int rows = 1;
    prginst();
    moutpark(&last, &rows);
    for (auto [x, y] : pts) {
        last = newline(last);
        ++rows;
        locreport(static_cast<float>(x), static_cast<float>(y));
        moutpark(&last, &rows);
    }
    long n = 0;
    char* doc = svgpicture(values.c_str(), first, rows, &n);
    bool ok = put(path, doc, n);
    sfree(doc);
    // The tree beside it, as the save menu's "Дерево" writes it.
    doc = svgtree(values.c_str(), &n);
    ok = put(path.substr(0, path.size() - 4) + "-tree.svg", doc, n) && ok;
    sfree(doc);
    clmem(first, rows);
    parkdata();
    dsyms = nullptr;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}
}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : ".";
    plat_script({});
    install();
    std::vector<seg> example = {{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}};
    std::vector<seg> second = {{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}};
    std::mt19937 g(7);
    std::vector<seg> big, mid;
    for (int n = 340; big.size() < 999; n += 10) big = triangulation(g, n, 10000, 999);
    for (int n = 90; mid.size() < 261; n += 5) mid = triangulation(g, n, 10000, 261);
    std::uniform_int_distribution<int> c(0, 9999);
    points many, some;
    for (int i = 0; i < 100; ++i) many.push_back({c(g), c(g)});
    for (int i = 0; i < 40; ++i) some.push_back({c(g), c(g)});
    bool ok = picture(dir + "/example.svg", example, {{20, 5}, {5, 5}, {10, 10}, {35, 10}, {40, 25}});
    ok = picture(dir + "/far.svg", example, {{20, 5}, {9999, 9999}, {9999, 5}}) && ok;
    ok = picture(dir + "/second.svg", second, {{5, 8}, {6, 2}, {3, 5}}) && ok;
    ok = picture(dir + "/edges261.svg", mid, some) && ok;
    ok = picture(dir + "/edges999.svg", big, many) && ok;
    return ok ? 0 : 1;
}
