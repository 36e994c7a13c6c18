// Writes the pictures to look at, as the picture item of the save menu would write them
// after those calculations, each with the picture of its tree beside it (NAME-tree.svg):
// the built-in example with the points of its reports, the same with one point far away,
// the second example of the tree's construction, a pentagon with a hole and points on its
// edges, and graphs of 261 and 999 edges with many located points.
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
#include "tests/support/calctext.h"
#include "tests/support/edgesets.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

namespace {
using points = std::vector<std::pair<int, int>>;

bool put(const std::string& path, const char* doc, long n) {
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(doc, 1, static_cast<std::size_t>(n), f) == static_cast<std::size_t>(n);
    if (f) ok = std::fclose(f) == 0 && ok;
    return ok;
}

// The preprocessing and the queries as the calculation menu runs them, then the files: the
// picture and the tree.
bool picture(const std::string& path, const std::vector<seg>& es, const points& pts) {
    std::vector<std::pair<float, float>> at;
    for (auto [x, y] : pts) at.push_back({static_cast<float>(x), static_cast<float>(y)});
    calculation c(valuestring(es), at);
    long n = 0;
    char* doc = svgpicture(c.values.c_str(), &n);
    bool ok = put(path, doc, n);
    sfree(doc);
    // The tree beside it, as the save menu's "Дерево" writes it.
    doc = svgtree(c.values.c_str(), &n);
    ok = put(path.substr(0, path.size() - 4) + "-tree.svg", doc, n) && ok;
    sfree(doc);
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
    // The pentagon with a diamond hole, points on its edges and at its vertices among them.
    std::vector<seg> hole = {{10, 10, 90, 5},  {90, 5, 95, 60},  {95, 60, 50, 95},  {50, 95, 5, 70}, {5, 70, 10, 10},
                             {50, 30, 65, 50}, {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}};
    ok = picture(dir + "/hole.svg", hole, {{32, 85}, {50, 95}, {51, 47}, {20, 40}, {65, 50}, {70, 20}, {50, 30}}) && ok;
    ok = picture(dir + "/edges261.svg", mid, some) && ok;
    ok = picture(dir + "/edges999.svg", big, many) && ok;
    return ok ? 0 : 1;
}
