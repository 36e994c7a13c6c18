// The targets of the computation's speed, measured in one run and shown as one table:
//   - a query (left and right boundary) against CGAL's trapezoid RIC (a ray shot up and
//     down) on 999 long edges and on 999 Delaunay-like edges;
//   - the preprocessing with its printout against CGAL's arrangement + landmarks on 999
//     long edges (and with zok's first query, which makes the descent's tables);
//   - zok-locate --jobs: 10^7 points on 10^5 edges with 1 job on one processor and 8 jobs
//     on eight, the parallel efficiency t1 / (8 t8);
//   - zok-locate's reports against its table (--tsv), 10^6 points on 10^5 and on 10^6
//     edges, one job, with the largest resident size and the system time of each;
//   - zok-locate end to end (reading, building, locating, writing) against CGAL's best of
//     arrangement + landmarks and arrangement + trapezoid RIC in memory, 10^5 Delaunay-like
//     edges and 10^6 points, with one job and with a job per processor (the long edges'
//     sets, where CGAL's landmarks take minutes, are zok_locate_cgal's).
// Each comparison in rounds that take the two sides in turn (three unless --rounds says
// otherwise), best / median / worst, the ratio of the medians; the in-process parts pinned
// to one processor, the programs to theirs by taskset. zok-locate writes to /dev/null: the
// kernel's copy of its output into one file is a single job whatever writes it (about 0.2
// to 0.9 s for the 600 MB of 10^7 table lines here), shown on a line of its own.
//   zok_targets ZOK_LOCATE [--rounds N]
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/cgalparts.h"
#include "bench/zokrun.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace {
using namespace bench;

std::vector<int> cpus;   // the processors this process may use

void pin(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

std::string cpulist(int n) {   // the last n processors, as taskset takes them
    std::string s;
    for (int k = static_cast<int>(cpus.size()) - n; k < static_cast<int>(cpus.size()); ++k)
        s += (s.empty() ? "" : ",") + std::to_string(cpus[static_cast<std::size_t>(k)]);
    return s;
}

// A command's wall time in seconds, its largest resident size (MB) and its system time (s),
// the last two through GNU time.
double runcmd(const std::string& cmd, const std::string& dir, double* mb = nullptr, double* sys = nullptr) {
    const std::string sizes = dir + "/rss.txt";
    auto t0 = clk::now();
    pid_t p = fork();
    if (p == 0) {
        std::string c = "/usr/bin/time -f '%M %S' -o " + sizes + " " + cmd;
        execl("/bin/sh", "sh", "-c", c.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int st = 0;
    waitpid(p, &st, 0);
    double s = us_since(t0) / 1e6;
    if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) std::printf("  failed: %s\n", cmd.c_str());
    std::ifstream f(sizes);
    double kb = 0, system = 0;
    f >> kb >> system;
    if (mb) *mb = kb / 1024.0;
    if (sys) *sys = system;
    return s;
}

struct row {
    row(std::string w, std::string u) : what(std::move(w)), unit(std::move(u)) {}
    std::string what, unit;
    std::vector<double> zok, other;
    std::string othername;
    double ratio = 0;        // as the target reads it
    std::string target;
    bool met = false;
    bool shown = false;      // a figure beside a target, no target of its own
};
std::vector<row> rows;

std::string fig(const std::vector<double>& v, const char* f) {
    if (v.empty()) return "-";
    figures s = summary(v);
    char b[128];
    std::snprintf(b, sizeof b, f, s.best, s.median, s.worst);
    return b;
}
double med(const std::vector<double>& v) { return summary(v).median; }

// Delaunay-like edges over -32500..32499 (a triangulated jittered grid).
std::vector<seg> wide(std::mt19937& g, int n) {
    std::vector<seg> es;
    int side = static_cast<int>(std::ceil(std::sqrt(n / 3.0))) + 1;
    for (; static_cast<int>(es.size()) < n; ++side) es = gridmesh(g, side, side, 65000, n);
    for (seg& s : es) s = {s.x0 - 32500, s.y0 - 32500, s.x1 - 32500, s.y1 - 32500};
    return es;
}

// A line on stderr as each part is done, with the time so far: the run takes minutes.
clk::time_point started = clk::now();
void progress(const char* what) {
    std::fprintf(stderr, "zok_targets: %s done, %.0f s\n", what, us_since(started) / 1e6);
}

// Queries of the same random points by zok and by CGAL's RIC, nanoseconds each.
void queries(const char* name, const std::vector<seg>& es, int rounds, std::mt19937& g) {
    row r(std::string("query, 999 ") + name + " edges", "ns");
    r.othername = "CGAL RIC (ray up and down)";
    std::string values = valuestring(es);
    const std::vector<Traits::X_monotone_curve_2> curves = curvesof(es);
    Arr arr;
    CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
    Ric ric(arr);
    model m{values};
    build(&m);
    std::vector<float> pts = points(g, 200000);
    long found = 0;
    time_queries(pts, &found);   // the first query makes the descent's tables
    for (int k = 0; k < rounds; ++k) {
        r.zok.push_back(time_queries(pts, &found));
        long hit = 0;
        auto t0 = clk::now();
        for (std::size_t q = 0; q + 1 < pts.size(); q += 2) {
            K::Point_2 p(pts[q + 1], -double(pts[q]));
            hit += ric.ray_shoot_up(p).which() + ric.ray_shoot_down(p).which();
        }
        r.other.push_back(us_since(t0) * 1000.0 / double(pts.size() / 2));
        if (hit == 42) std::puts("");
    }
    done(&m);
    r.ratio = med(r.other) / med(r.zok);
    r.target = "CGAL / zok >= 15";
    r.met = r.ratio >= 15;
    rows.push_back(r);
    progress(r.what.c_str());
}

// The preprocessing (values, graph, tree, printout) against CGAL's arrangement + landmarks.
void preprocessing(const std::vector<seg>& es, int rounds) {
    row r("preprocessing with the printout, 999 long edges", "us");
    r.othername = "CGAL arrangement + landmarks";
    row f("the same and zok's first query (descent's tables)", "us");
    f.othername = r.othername;
    std::string values = valuestring(es);
    const std::vector<Traits::X_monotone_curve_2> curves = curvesof(es);
    for (int k = 0; k < 5 * rounds; ++k) {
        prep p = run_once(values);
        r.zok.push_back(p.total);
        {
            model m{values};
            auto t0 = clk::now();
            build(&m);
            list_rebro* lt = nullptr;
            list_rebro* rt = nullptr;
            fastsearch(root_tree, 1, 1, &lt, &rt);
            f.zok.push_back(us_since(t0));
            done(&m);
        }
        auto t0 = clk::now();
        Arr arr;
        CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
        Landmarks lm(arr);
        r.other.push_back(us_since(t0));
    }
    f.other = r.other;
    r.ratio = med(r.zok) / med(r.other);
    r.target = "zok / CGAL <= 0.5";
    r.met = r.ratio <= 0.5;
    f.ratio = med(f.zok) / med(f.other);
    f.target = "(shown)";
    f.shown = true;
    rows.push_back(r);
    rows.push_back(f);
    progress("preprocessing");
}

void writefiles(const std::string& dir, const std::string& name, const std::vector<seg>& es) {
    std::ofstream e(dir + "/" + name);
    for (const seg& s : es) e << s.x0 << ' ' << s.y0 << ' ' << s.x1 << ' ' << s.y1 << '\n';
}

void writepoints(const std::string& dir, const std::string& name, const std::vector<int>& ps) {
    std::ofstream p(dir + "/" + name);
    for (std::size_t i = 0; i + 1 < ps.size(); i += 2) p << ps[i] << ' ' << ps[i + 1] << '\n';
}

// CGAL's best in memory for the edges and points: arrangement + landmarks, a point location
// each, or arrangement + RIC, two ray shootings each; seconds.
double cgalbest(const std::vector<seg>& es, const std::vector<int>& ps) {
    const std::vector<Traits::X_monotone_curve_2> curves = curvesof(es);
    const std::size_t np = ps.size() / 2;
    long sink = 0;
    auto t0 = clk::now();
    {
        Arr arr;
        CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
        Ric ric(arr);
        for (std::size_t i = 0; i < np; ++i) {
            K::Point_2 p(ps[2 * i + 1], -ps[2 * i]);
            sink += ric.ray_shoot_up(p).which() + ric.ray_shoot_down(p).which();
        }
    }
    const double ric = us_since(t0) / 1e6;
    t0 = clk::now();
    double lm = 0;
    {
        Arr arr;
        CGAL::insert_non_intersecting_curves(arr, curves.begin(), curves.end());
        Landmarks l(arr);
        for (std::size_t i = 0; i < np; ++i) {
            sink += l.locate(K::Point_2(ps[2 * i + 1], -ps[2 * i])).which();
            // Past the RIC's whole time the landmarks can no longer be the best.
            if (i % 16 == 0 && us_since(t0) / 1e6 > ric) break;
        }
        lm = us_since(t0) / 1e6;
    }
    if (sink == 42) std::puts("");
    return std::min(ric, lm);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: zok_targets ZOK_LOCATE [--rounds N]\n");
        return 2;
    }
    const std::string bin = argv[1];
    int rounds = 3;
    if (argc > 3 && std::string(argv[2]) == "--rounds") rounds = std::max(1, std::atoi(argv[3]));
    plat_script({});
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        sched_getaffinity(0, sizeof set, &set);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cpus.push_back(c);
    }
    const int ncpu = static_cast<int>(cpus.size());
    const std::string one = cpulist(1);
    std::string dir = (std::filesystem::temp_directory_path() / ("zok-targets-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);

    // In-process comparisons on one processor.
    pin(cpus.back());
    std::mt19937 g(20261231);
    queries("long", longedges(g, 999), rounds, g);
    queries("Delaunay-like", shortedges(g, 999), rounds, g);
    preprocessing(longedges(g, 999), rounds);

    // The programs: the files once, the runs in turn.
    std::uniform_int_distribution<int> c(-32767, 32767);
    std::vector<int> p6(2000000), p7(20000000);
    for (int& v : p6) v = c(g);
    for (int& v : p7) v = c(g);
    const std::vector<seg> e5 = wide(g, 100000);
    writefiles(dir, "e5.txt", e5);
    writefiles(dir, "e6.txt", wide(g, 1000000));
    writepoints(dir, "p6.txt", p6);
    writepoints(dir, "p7.txt", p7);
    const std::string in = " " + dir + "/e5.txt ";
    auto zl = [&](const std::string& cpusel, const std::string& args, double* mb = nullptr, double* sys = nullptr) {
        return runcmd("taskset -c " + cpusel + " " + bin + " " + args + " >/dev/null", dir, mb, sys);
    };
    // The reports against the table on an edge file: the row, and a line of the largest
    // resident sizes and the system times (the medians) of both.
    auto reportsvs = [&](const std::string& what, const std::string& ef) {
        row r(what, "s");
        r.othername = "--tsv";
        std::vector<double> rmb, tmb, rsys, tsys;
        for (int k = 0; k < rounds; ++k) {
            double mb = 0, sys = 0;
            r.zok.push_back(zl(one, "--jobs 1 " + ef + " " + dir + "/p6.txt", &mb, &sys));
            rmb.push_back(mb), rsys.push_back(sys);
            r.other.push_back(zl(one, "--tsv --jobs 1 " + ef + " " + dir + "/p6.txt", &mb, &sys));
            tmb.push_back(mb), tsys.push_back(sys);
        }
        r.ratio = med(r.zok) / med(r.other);
        r.target = "1 <= reports / tsv <= 1.5";
        r.met = r.ratio <= 1.5 && r.ratio >= 1;
        rows.push_back(r);
        std::printf("%s: largest resident size reports %.1f MB, tsv %.1f MB; system time reports %.2f s, tsv %.2f s\n",
                    what.c_str(), med(rmb), med(tmb), med(rsys), med(tsys));
        progress(what.c_str());
    };

    if (ncpu >= 8) {
        row r("zok-locate --tsv, 10^7 points, 10^5 edges: 1 job / 8 jobs", "s");
        r.othername = "8 jobs on 8 processors";
        double mb1 = 0, mb8 = 0;
        std::vector<double> file;
        for (int k = 0; k < rounds; ++k) {
            r.zok.push_back(zl(one, "--tsv --jobs 1" + in + dir + "/p7.txt", &mb1));
            r.other.push_back(zl(cpulist(8), "--tsv --jobs 8" + in + dir + "/p7.txt", &mb8));
        }
        file.push_back(runcmd("taskset -c " + cpulist(8) + " " + bin + " --tsv --jobs 8" + in + dir + "/p7.txt >" + dir + "/out.tsv", dir));
        std::filesystem::remove(dir + "/out.tsv");
        r.ratio = med(r.zok) / (8 * med(r.other));
        r.target = "t1 / (8 t8) >= 0.7";
        r.met = r.ratio >= 0.7;
        rows.push_back(r);
        progress("--jobs 8 against one");
        std::printf("zok-locate's largest resident size, 10^7 points: 1 job %.1f MB, 8 jobs %.1f MB; 8 jobs into a file "
                    "(not /dev/null) %.2f s\n", mb1, mb8, file[0]);
    } else {
        std::printf("%d processors: the parallel efficiency on 8 is not measured\n", ncpu);
    }
    reportsvs("zok-locate reports / --tsv, 10^6 points, 10^5 edges, 1 job", dir + "/e5.txt");
    // Where the table once lost to the reports: the larger graphs.
    reportsvs("zok-locate reports / --tsv, 10^6 points, 10^6 edges, 1 job", dir + "/e6.txt");
    {
        row r1("end to end, 10^5 Delaunay-like edges, 10^6 points, 1 job", "s");
        row rn("end to end, the same, " + std::to_string(ncpu) + " jobs", "s");
        r1.othername = rn.othername = "CGAL's best in memory";
        for (int k = 0; k < rounds; ++k) {
            r1.zok.push_back(zl(one, "--tsv --jobs 1" + in + dir + "/p6.txt"));
            rn.zok.push_back(zl(cpulist(ncpu), "--tsv" + in + dir + "/p6.txt"));
            // CGAL takes seconds a run: one in the middle round is enough.
            if (k == rounds / 2) r1.other.push_back(cgalbest(e5, p6));
        }
        rn.other = r1.other;
        r1.ratio = med(r1.other) / med(r1.zok);
        rn.ratio = med(rn.other) / med(rn.zok);
        r1.target = "CGAL / zok >= 10";
        rn.target = ncpu >= 8 ? "CGAL / zok >= 20" : "(fewer than 8 processors)";
        r1.met = r1.ratio >= 10;
        rn.met = ncpu < 8 || rn.ratio >= 20;
        rows.push_back(r1);
        rows.push_back(rn);
        progress("end to end");
    }
    std::filesystem::remove_all(dir);

    std::printf("\nthe targets, %d rounds, on %d processors (zok-locate pinned by taskset; best / median / worst)\n", rounds,
                ncpu);
    std::printf("  %-60s %-28s %-28s %-30s %7s  %-26s %s\n", "", "zok", "against", "", "ratio", "target", "");
    int met = 0, targets = 0;
    for (const row& r : rows) {
        const char* f = r.unit == "s" ? "%.3f / %.3f / %.3f s" : r.unit == "ns" ? "%.1f / %.1f / %.1f ns" : "%.0f / %.0f / %.0f us";
        std::printf("  %-60s %-28s %-28s %-30s %7.2f  %-26s %s\n", r.what.c_str(), fig(r.zok, f).c_str(),
                    fig(r.other, f).c_str(), r.othername.c_str(), r.ratio, r.target.c_str(), r.shown ? "" : r.met ? "met" : "NOT met");
        met += !r.shown && r.met ? 1 : 0;
        targets += r.shown ? 0 : 1;
    }
    std::printf("targets met: %d of %d\n", met, targets);
    return 0;
}
