// The tree printout and the query report, cell for cell against the same texts written
// piece by piece with moutstr as the rules give them (every label and every number a text
// of its own), on trees of random data with coordinates from zero to numbers so long that
// lines overflow and the stream's breaks come into play.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "tests/support/calctext.h"
#include "tests/support/edgesets.h"
#include "tests/support/lines.h"
#include "textmem/blocks.h"
#include "textmem/stream.h"

namespace {
void piece(const std::string& utf8, int at) { moutstr(0, 0, cp866::from_utf8(utf8.c_str()).c_str(), at, 18); }
void newpiece(const std::string& utf8, int at) { moutstr(1, 0, cp866::from_utf8(utf8.c_str()).c_str(), at, 18); }

std::string whole(float v) { return std::to_string(static_cast<long long>(std::trunc(v))); }

void number(float v, bool coordinate) {
    std::string t = whole(v);
    if (coordinate && t[0] == '0') t = " 0";
    piece(t, 30);
}

void edge(const list_rebro* r) {
    piece(" a:  x>", 23);
    number(r->a->x, true);
    piece("  y>", 23);
    number(r->a->y, true);
    piece("    b:  x>", 23);
    number(r->b->x, true);
    piece("  y>", 23);
    number(r->b->y, true);
}

void tree(const list_knots* k) {
    if (!k) {
        newpiece(" пусто...  ", 23);
        return;
    }
    for (int pass = 0; pass < 2; ++pass) {
        if (k->reb) {
            newpiece(pass ? " *  Ребро : " : " Ребро : ", 23);
            edge(k->reb);
        } else {
            newpiece(pass ? " * Медиана : " : " Медиана : ", 23);
            number(k->y, false);
        }
        newpiece(pass ? " Правое поддерево : " : " Левое поддерево : ", 23);
        tree(pass ? k->right : k->left);
    }
}

void report(float x, float y) {
    list_rebro* lt = nullptr;
    list_rebro* rt = nullptr;
    treesearch(root_tree, x, y, &lt, &rt);
    newpiece(" Локализация точки ", 23);
    number(x, true);
    piece("  ", 18);
    number(y, true);
    newpiece(" Левая  граница ->  ", 18);
    if (lt)
        edge(lt);
    else
        piece(" отсутствует...", 23);
    newpiece(" Правая граница ->  ", 18);
    if (rt)
        edge(rt);
    else
        piece(" отсутствует...", 23);
}

// The first line where the two texts differ, or "" when they are the same cell for cell.
std::string differ(const calctext& a, const calctext& b) {
    if (a.rows != b.rows) return std::to_string(a.rows) + " lines against " + std::to_string(b.rows);
    const list* p = a.first;
    const list* q = b.first;
    for (int k = 0; k < a.rows; ++k, p = p->next, q = q->next) {
        std::vector<local1> want(q->dat, q->dat + 78);
        if (cells_differ(p->dat, want) >= 0)
            return "line " + std::to_string(k + 1) + ": \"" + line_trim(p->dat) + "\" against \"" +
                   line_trim(q->dat) + "\"";
    }
    return "";
}
}  // namespace

TEST(Printout, SameCellsAsThePiecesWrittenOneByOne) {
    plat_script({});   // the reports' bells, with no terminal
    std::mt19937 g(31);
    struct {
        const char* name;
        int lo, hi;   // coordinate range
    } ranges[] = {
        {"the form's range", 0, 9999},
        {"small, zeros and ones", 0, 3},
        {"negative and long", -99999999, 99999999},
        {"long positive", 1000000, 16777215},
        {"planar, shifted below zero", -20000, -10001},
    };
    int trees = 0;
    for (auto& r : ranges) {
        std::uniform_int_distribution<int> c(r.lo, r.hi);
        for (int s = 0; s < 60; ++s) {
            parkdata();
            int n = 1 + s % 25;
            if ((r.hi == 9999 && s % 2) || r.hi < 0) {
                // Non-crossing edges, whose tree comes from their ranks.
                for (const seg& e : triangulation(g, 4 + s, 10000, 60)) {
                    float d = r.hi < 0 ? float(r.lo) : 0.0f;
                    float mm[4] = {float(e.x0) + d, float(e.y0) + d, float(e.x1) + d, float(e.y1) + d};
                    initreb(mm);
                }
            } else {
                for (int k = 0; k < n; ++k) {
                    float mm[4] = {float(c(g)), float(c(g)), float(c(g)), float(c(g))};
                    initreb(mm);
                }
            }
            root_tree = maketree();
            std::vector<float> pts;
            for (int q = 0; q < 16; ++q) pts.push_back(float(c(g)));
            calctext fast, slow;
            fast.open();
            treeans(root_tree);
            for (int q = 0; q < 16; q += 2) locreport(pts[q], pts[q + 1]);
            fast.close();
            slow.open();
            tree(root_tree);
            for (int q = 0; q < 16; q += 2) report(pts[q], pts[q + 1]);
            slow.close();
            ASSERT_EQ(differ(fast, slow), "") << r.name << " #" << s;
            ++trees;
        }
    }
    EXPECT_EQ(trees, 300);
    parkdata();
}
