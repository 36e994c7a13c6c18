// zok against CGAL on the same edge sets in one run: zok's preprocessing against CGAL's
// arrangement construction with landmarks and with trapezoid RIC point location, and zok's
// left/right query against two vertical ray shootings of the RIC structure on the same
// points. CGAL sees the plane turned a quarter (x, y) -> (y, -x), so that its vertical rays
// are zok's horizontal ones: up is the left boundary, down the right one. Every answer of
// zok is checked against CGAL's.
//   zok_cgal [--runs N] [--sets N] [--alternate]

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "bench/cgalparts.h"
#include "bench/zokrun.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace {
using namespace bench;

struct row {
    std::vector<double> zprep, ztree, zfirst, arr, lm, ric, zquery, cquery;
};

bool alternate = false;

struct tally {
    long points = 0, agreed = 0, near = 0, differ = 0;
};

// One edge set: runs of each construction, then queries of the same points by both.
void measure(const std::vector<seg>& es, int reps, int queries, std::mt19937& g, row* r,
             tally* t) {
    std::string values = valuestring(es);
    const std::vector<Traits::X_monotone_curve_2> curves = curvesof(es);
    // Each side's runs one after the other, so that neither finds its data pushed out of
    // the caches by the other's; or, with --alternate, one run of each in turn.
    auto zok = [&] {
        prep p = run_once(values);
        r->zprep.push_back(p.total);
        r->ztree.push_back(p.tree);
    };
    auto cgal = [&] {
        auto t0 = clk::now();
        Arr arr;
        CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
        double a = us_since(t0);
        double l;
        {
            t0 = clk::now();
            Landmarks lm(arr);
            l = us_since(t0);
        }
        t0 = clk::now();
        Ric ric(arr);
        double c = us_since(t0);
        r->arr.push_back(a);
        r->lm.push_back(a + l);
        r->ric.push_back(a + c);
    };
    if (alternate) {
        for (int k = 0; k < reps; ++k) zok(), cgal();
    } else {
        for (int k = 0; k < reps; ++k) zok();
        for (int k = 0; k < reps; ++k) cgal();
    }

    Arr arr;
    CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
    Ric ric(arr);
    model m{values};
    build(&m);
    std::vector<float> pts = points(g, queries);
    long found = 0;
    // The first query makes the packed descent array, part of the preprocessing
    // as CGAL's structure is: timed on its own, and not among the queries.
    {
        auto t1 = clk::now();
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        fastsearch(root_tree, pts[0], pts[1], &lt, &rt);
        r->zfirst.push_back(us_since(t1));
    }
    r->zquery.push_back(time_queries(pts, &found));
    std::vector<Ric::result_type> up, down;
    up.reserve(pts.size() / 2);
    down.reserve(pts.size() / 2);
    auto t0 = clk::now();
    for (std::size_t q = 0; q + 1 < pts.size(); q += 2) {
        K::Point_2 p(pts[q + 1], -double(pts[q]));
        up.push_back(ric.ray_shoot_up(p));
        down.push_back(ric.ray_shoot_down(p));
    }
    r->cquery.push_back(us_since(t0) * 1000.0 / double(pts.size() / 2));
    for (std::size_t q = 0; q + 1 < pts.size(); q += 2) {
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        fastsearch(root_tree, pts[q], pts[q + 1], &lt, &rt);
        answer cl = of(up[q / 2]), cr = of(down[q / 2]);
        ++t->points;
        // The points are no whole numbers, whose side is exact: where one lies within a
        // hundredth of an edge, double precision could decide, and it is left out, by
        // either one's answers.
        double px = pts[q], py = pts[q + 1];
        if (apart(cl, px, py) < 0.01 || apart(cr, px, py) < 0.01 || apart(of(lt), px, py) < 0.01 ||
            apart(of(rt), px, py) < 0.01) {
            ++t->near;
            continue;
        }
        if (of(lt) == cl && of(rt) == cr) {
            ++t->agreed;
        } else if (++t->differ <= 5) {
            std::printf("differ at (%.3f, %.3f)\n", pts[q], pts[q + 1]);
        }
    }
    done(&m);
}

void show(const char* name, const std::vector<double>& v, const char* unit) {
    figures f = summary(v);
    std::printf("  %-44s %10.1f %10.1f %10.1f %s\n", name, f.best, f.median, f.worst, unit);
}

double med(const std::vector<double>& v) { return summary(v).median; }

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: zok_cgal [--runs N] [--sets N] [--alternate]\n");
    std::exit(2);
}
}  // namespace

int main(int argc, char** argv) {
    plat_script({});
    std::mt19937 g(20240601);
    int sets = 10, reps = 5;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--runs" && k + 1 < argc)
            reps = std::max(1, std::atoi(argv[++k]));
        else if (a == "--sets" && k + 1 < argc)
            sets = std::max(1, std::atoi(argv[++k]));
        else if (a == "--alternate")
            alternate = true;
        else
            usage();
    }
    tally t;
    row main;
    for (int s = 0; s < sets; ++s) measure(longedges(g, 999), reps, 20000, g, &main, &t);
    std::printf("zok and CGAL 5.5 (%s), %d sets of 999 non-crossing edges x %d runs%s\n",
                CGAL_VERSION_STR, sets, reps, alternate ? ", the two in turn" : "");
    std::printf("  %-44s %10s %10s %10s\n", "", "best", "median", "worst");
    show("zok preprocessing (values, graph, tree, text)", main.zprep, "us");
    show("CGAL arrangement", main.arr, "us");
    show("CGAL arrangement + landmarks", main.lm, "us");
    show("CGAL arrangement + trapezoid RIC", main.ric, "us");
    show("zok first query (packed descent array)", main.zfirst, "us");
    show("zok query (left and right boundary)", main.zquery, "ns");
    show("CGAL RIC query (ray shot up and down)", main.cquery, "ns");
    std::printf("  ratios of medians: zok preprocessing / CGAL arrangement + landmarks %.2f,\n"
                "    / CGAL arrangement + trapezoid RIC %.2f; zok query / CGAL RIC query 1/%.1f\n",
                med(main.zprep) / med(main.lm), med(main.zprep) / med(main.ric),
                med(main.cquery) / med(main.zquery));

    const char* names[] = {"long edges (sweep triangulations)", "short edges (jittered grids)"};
    std::vector<seg> (*makers[])(std::mt19937&, int) = {longedges, shortedges};
    for (int k = 0; k < 2; ++k) {
        row small, large;
        for (int s = 0; s < 3; ++s) measure(makers[k](g, 1000), 3, 20000, g, &small, &t);
        for (int s = 0; s < 3; ++s) measure(makers[k](g, 10000), 3, 20000, g, &large, &t);
        auto ex = [](const std::vector<double>& a, const std::vector<double>& b) {
            return exponent(med(a), 1000, med(b), 10000);
        };
        std::printf("growth exponents 1,000 -> 10,000 edges, %s (medians at 10,000):\n", names[k]);
        std::printf("  zok preprocessing %.2f (%.0f us), zok tree %.2f (%.0f us), zok query %.2f (%.0f ns)\n",
                    ex(small.zprep, large.zprep), med(large.zprep), ex(small.ztree, large.ztree),
                    med(large.ztree), ex(small.zquery, large.zquery), med(large.zquery));
        std::printf("  CGAL arrangement + landmarks %.2f (%.0f us), + RIC %.2f (%.0f us), RIC query %.2f (%.0f ns)\n",
                    ex(small.lm, large.lm), med(large.lm), ex(small.ric, large.ric), med(large.ric),
                    ex(small.cquery, large.cquery), med(large.cquery));
        std::printf("  ratios of medians at 10,000: zok preprocessing / CGAL arrangement + landmarks %.2f, "
                    "zok query / CGAL RIC query 1/%.1f\n",
                    med(large.zprep) / med(large.lm), med(large.cquery) / med(large.zquery));
    }
    std::printf("answers: %ld points, %ld agree with CGAL, %ld within 0.01 of an edge left out, %ld differ\n",
                t.points, t.agreed, t.near, t.differ);
    return t.differ == 0 ? 0 : 1;
}
