// zok-locate --jobs: the same output to the byte from 1, 2, 3 and 16 jobs in every output
// mode on random planar graphs of 10^3 and 10^5 edges (the table of 10^6 points, the reports
// of 2 x 10^5, the other modes of 2 x 10^4, the picture of 500); the same refusal,
// exit code and empty output from every job count on every input error; and a job that runs
// out of memory ending the run with the message and exit code 1, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tests/support/edgesets.h"
#include "tests/support/locaterun.h"
#include "tests/support/scenario.h"

namespace {
const int jobcounts[] = {1, 2, 3, 16};

std::string edgefile(const std::vector<seg>& es) {
    std::string s;
    for (const seg& e : es)
        s += std::to_string(e.x0) + " " + std::to_string(e.y0) + " " + std::to_string(e.x1) + " " +
             std::to_string(e.y1) + "\n";
    return s;
}

// Points anywhere, at vertex heights, on edges (their lattice points) and at vertices.
std::string pointfile(std::mt19937& g, const std::vector<seg>& es, long n) {
    std::uniform_int_distribution<int> c(-32767, 32767), pick(0, int(es.size()) - 1);
    std::string s;
    s.reserve(static_cast<std::size_t>(n) * 13);
    for (long k = 0; k < n; ++k) {
        const seg& e = es[pick(g)];
        int dx = e.x1 - e.x0, dy = e.y1 - e.y0, d = std::gcd(std::abs(dx), std::abs(dy));
        int x, y;
        switch (k % 4) {
        case 0: x = c(g), y = c(g); break;
        case 1: x = c(g), y = e.y0; break;
        case 2: { long long t = g() % (d + 1); x = int(e.x0 + t * dx / d), y = int(e.y0 + t * dy / d); break; }
        default: x = e.x1, y = e.y1; break;
        }
        s += std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    return s;
}

// The graph over the whole range, with negative coordinates: long edges of a sweep
// triangulation, or from 10^4 edges on (whose sweep takes long) the short ones of a
// triangulated jittered grid.
std::vector<seg> graph(std::mt19937& g, int n) {
    std::vector<seg> es;
    if (n >= 10000) {
        for (int side = static_cast<int>(std::sqrt(n / 3.0)) + 1; static_cast<int>(es.size()) < n; ++side)
            es = gridmesh(g, side, side, 65000, n);
    } else {
        for (int pts = n / 3 + 6; static_cast<int>(es.size()) < n; pts += 1 + n / 100) es = triangulation(g, pts, 65000, n);
    }
    for (seg& e : es) e = {e.x0 - 32500, e.y0 - 32500, e.x1 - 32500, e.y1 - 32500};
    return es;
}

// zok-locate ARGS in dir, stdout into the file out, stderr and the code back.
// A "<" at the end of args names standard input's file.
locaterun run_to(const std::string& dir, const std::string& args, const std::string& out, const std::string& locale = "C.UTF-8") {
    const std::string in = args.find('<') == std::string::npos ? " </dev/null" : "";
    std::string cmd = "cd '" + dir + "' && LC_ALL=" + locale + " '" ZOK_LOCATE "' " + args + in + " >'" + out + "' 2>.err";
    int st = std::system(cmd.c_str());
    locaterun r;
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = get_file(dir + "/.err");
    return r;
}

// The two files hold the same bytes; their size in *n.
bool same(const std::string& a, const std::string& b, long* n) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::vector<char> ba(1 << 20), bb(1 << 20);
    *n = 0;
    for (;;) {
        fa.read(ba.data(), static_cast<std::streamsize>(ba.size()));
        fb.read(bb.data(), static_cast<std::streamsize>(bb.size()));
        if (fa.gcount() != fb.gcount() || !std::equal(ba.begin(), ba.begin() + fa.gcount(), bb.begin())) return false;
        *n += fa.gcount();
        if (fa.gcount() == 0) return true;
    }
}

// Every job count against one job, for the arguments (the files' names at their end).
void alike(const std::string& dir, const std::string& args, const std::string& what, const std::string& locale = "C.UTF-8") {
    locaterun one = run_to(dir, "--jobs 1 " + args, "j1.out", locale);
    ASSERT_EQ(one.code, 0) << what << ": " << one.err;
    for (int j : jobcounts) {
        if (j == 1) continue;
        locaterun r = run_to(dir, "--jobs " + std::to_string(j) + " " + args, "jn.out", locale);
        EXPECT_EQ(r.code, 0) << what << ", " << j << " jobs: " << r.err;
        EXPECT_EQ(r.err, one.err) << what << ", " << j << " jobs";
        long n = 0;
        EXPECT_TRUE(same(dir + "/j1.out", dir + "/jn.out", &n)) << what << ": " << j << " jobs differ from one";
        EXPECT_GT(n, 0) << what;
    }
}
}  // namespace

TEST(LocateJobs, TheSameOutputWhateverTheJobs) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
    const long npoints = 60000;   // every job is slow under the sanitizer or unoptimised
#else
    const long npoints = 1000000;
#endif
    std::mt19937 g(31);
    std::string dir = temp_dir();
    for (int n : {1000, 100000}) {
        const std::vector<seg> es = graph(g, n);
        put_file(dir + "/e.txt", edgefile(es));
        put_file(dir + "/p.txt", pointfile(g, es, npoints));
        // The reports of a point are four times its table line: a fifth of the points for them.
        put_file(dir + "/r.txt", pointfile(g, es, npoints / 5));
        const std::string at = std::to_string(n) + " edges";
        alike(dir, "--tsv e.txt p.txt", at + ", the table");
        alike(dir, "e.txt r.txt", at + ", the reports");
        if (n > 1000) continue;
        // The table in the input's order, the reports in English, the whole results text, and
        // the picture beside the reports, on fewer points.
        put_file(dir + "/q.txt", pointfile(g, es, 20000));
        alike(dir, "--tsv --input-order e.txt - <q.txt", at + ", the table in the input's order");
        alike(dir, "e.txt q.txt", at + ", the reports in English", "C");
        alike(dir, "--tree e.txt q.txt", at + ", the results text");
        put_file(dir + "/s.txt", pointfile(g, es, 500));   // the picture draws every point: a few
        locaterun one = run_to(dir, "--jobs 1 --svg one.svg e.txt s.txt", "j1.out");
        locaterun many = run_to(dir, "--jobs 16 --svg many.svg e.txt s.txt", "jn.out");
        long bytes = 0;
        EXPECT_EQ(one.code, 0);
        EXPECT_EQ(many.code, 0);
        EXPECT_TRUE(same(dir + "/j1.out", dir + "/jn.out", &bytes)) << "the reports beside the picture";
        EXPECT_TRUE(same(dir + "/one.svg", dir + "/many.svg", &bytes)) << "the picture";
    }
    std::filesystem::remove_all(dir);
}

// Every input error: the same message and exit code from every job count, nothing on
// standard output; errors in later pieces of a large point file keep their line.
TEST(LocateJobs, TheSameRefusalWhateverTheJobs) {
    std::string dir = temp_dir();
    put_file(dir + "/g.txt", "10 0 10 20\n30 0 30 20\n10 0 30 20\n");
    std::string many;
    for (int k = 0; k < 2000000; ++k) many += "1 2\n";
    put_file(dir + "/late.txt", many.substr(0, 300000 * 4) + "1 2 3\n" + many);
    put_file(dir + "/later.txt", many + "1 x\n" + many.substr(0, 4000));
    put_file(dir + "/last.txt", many + "7");
    put_file(dir + "/none.txt", "# no points\n");
    put_file(dir + "/bad.txt", "1 2 3\n");
    struct {
        const char* args;
        int code;
        const char* err;   // the start of stderr
    } cases[] = {
        {"g.txt late.txt", 1, "late.txt:300001: в строке нужно 2 числа (x y), а их 3"},
        {"g.txt later.txt", 1, "later.txt:2000001: значение 2"},
        {"g.txt last.txt", 1, "last.txt:2000001: в строке нужно 2 числа (x y), а их 1"},
        {"g.txt none.txt", 1, "none.txt: в файле нет точек"},
        {"g.txt nofile.txt", 1, "nofile.txt: файл не найден"},
        {"bad.txt late.txt", 1, "bad.txt:1: в строке нужно 4 числа"},
        {"--tsv g.txt later.txt", 1, "later.txt:2000001: значение 2"},
        {"--tree g.txt late.txt", 1, "late.txt:300001"},
    };
    for (auto& c : cases)
        for (int j : jobcounts) {
            locaterun r = run_locate(dir, "--jobs " + std::to_string(j) + " " + c.args);
            EXPECT_EQ(r.code, c.code) << c.args << ", " << j << " jobs";
            EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << c.args << ", " << j << " jobs: " << r.err;
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_EQ(r.out, "") << c.args << ", " << j << " jobs";
        }
    struct {
        const char* args;
        const char* ru;
        const char* en;
    } wrong[] = {
        {"--jobs 0 g.txt", "zok-locate: --jobs: нужно целое число от 1 до 1024, а не \"0\"",
         "zok-locate: --jobs needs a whole number from 1 to 1024, not \"0\""},
        {"--jobs=1025 g.txt", "zok-locate: --jobs: нужно целое число от 1 до 1024, а не \"1025\"",
         "zok-locate: --jobs needs a whole number from 1 to 1024, not \"1025\""},
        {"--jobs -3 g.txt", "zok-locate: --jobs: нужно целое число от 1 до 1024, а не \"-3\"",
         "zok-locate: --jobs needs a whole number from 1 to 1024, not \"-3\""},
        {"--jobs 2x g.txt", "zok-locate: --jobs: нужно целое число от 1 до 1024, а не \"2x\"",
         "zok-locate: --jobs needs a whole number from 1 to 1024, not \"2x\""},
        {"--jobs= g.txt", "zok-locate: после --jobs нужно число потоков", "zok-locate: --jobs needs a number of threads"},
        {"g.txt --jobs", "zok-locate: после --jobs нужно число потоков", "zok-locate: --jobs needs a number of threads"},
    };
    for (auto& c : wrong) {
        locaterun r = run_locate(dir, c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err.rfind(c.ru, 0), 0u) << c.args << ": " << r.err;
        EXPECT_EQ(r.out, "");
        r = run_locate(dir, c.args, "", "C");
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_EQ(r.err.rfind(c.en, 0), 0u) << c.args << ": " << r.err;
    }
    std::filesystem::remove_all(dir);
}

// zok-locate ARGS in dir with the file in on standard input through a pipe (whose size is
// not known ahead), stdout into the file out.
namespace {
locaterun piped(const std::string& dir, const std::string& in, const std::string& args, const std::string& out) {
    std::string cmd = "cd '" + dir + "' && cat '" + in + "' | LC_ALL=C.UTF-8 '" ZOK_LOCATE "' " + args + " >'" + out + "' 2>.err";
    int st = std::system(cmd.c_str());
    locaterun r;
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = get_file(dir + "/" + out);
    r.err = get_file(dir + "/.err");
    return r;
}
}  // namespace

// Lines longer than the pieces the point file is read in (a comment of 3 MB), a first piece
// far denser than the rest, from a file and through a pipe: the output of one job from every
// job count; and a refusal after the long line keeps its line number.
TEST(LocateJobs, LinesLongerThanAPiece) {
    std::mt19937 g(11);
    std::string dir = temp_dir();
    const std::vector<seg> es = graph(g, 1000);
    put_file(dir + "/e.txt", edgefile(es));
    const std::string before = pointfile(g, es, 60000), after = pointfile(g, es, 60000);
    const std::string comment = "# " + std::string(3 << 20, 'x') + "\n";
    put_file(dir + "/long.txt", before + comment + after);
    put_file(dir + "/dense.txt", before.substr(0, 4000) + std::string(2 << 20, '\n') + after);
    alike(dir, "--tsv e.txt long.txt", "a long comment");
    alike(dir, "--tsv e.txt dense.txt", "a first piece denser than the rest");
    locaterun one = run_to(dir, "--jobs 1 --tsv e.txt long.txt", "j1.out");
    ASSERT_EQ(one.code, 0) << one.err;
    const std::string whole = get_file(dir + "/j1.out");
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), 120000);
    for (int j : jobcounts) {
        locaterun r = piped(dir, "long.txt", "--jobs " + std::to_string(j) + " --tsv e.txt -", "jn.out");
        EXPECT_EQ(r.code, 0) << j << " jobs: " << r.err;
        EXPECT_TRUE(r.out == whole) << j << " jobs through a pipe differ from one from the file";
    }
    const std::size_t cut = after.find('\n', 13 * 1000) + 1;
    put_file(dir + "/bad.txt", before + comment + after.substr(0, cut) + "1 2 3\n" + after.substr(cut));
    const long line = std::count(before.begin(), before.end(), '\n') + 1 +
                      std::count(after.begin(), after.begin() + static_cast<long>(cut), '\n') + 1;
    const std::string want = ":" + std::to_string(line) + ": ";
    for (int j : jobcounts) {
        locaterun r = run_locate(dir, "--jobs " + std::to_string(j) + " e.txt bad.txt");
        EXPECT_EQ(r.code, 1) << j << " jobs";
        EXPECT_EQ(r.err.rfind("bad.txt" + want, 0), 0u) << j << " jobs: " << r.err;
        EXPECT_EQ(r.out, "") << j << " jobs";
        r = piped(dir, "bad.txt", "--jobs " + std::to_string(j) + " e.txt -", "jn.out");
        EXPECT_EQ(r.code, 1) << j << " jobs, a pipe";
        EXPECT_EQ(r.err.rfind("-" + want, 0), 0u) << j << " jobs, a pipe: " << r.err;
        EXPECT_EQ(r.out, "") << j << " jobs, a pipe";
    }
    std::filesystem::remove_all(dir);
}

// Memory: in address spaces from too small for anything to enough, with jobs, a run either
// gives the output of an unlimited one or ends with the message and exit code 1, its output
// then a beginning of the whole; never a crash. Not in the sanitizer build, whose own reserve
// of address space leaves no room to limit.
#if !defined(__SANITIZE_ADDRESS__)
TEST(LocateJobs, OutOfMemoryInAJobEndsTheRun) {
    std::mt19937 g(5);
    std::string dir = temp_dir();
    const std::vector<seg> es = graph(g, 20000);
    put_file(dir + "/e.txt", edgefile(es));
    put_file(dir + "/p.txt", pointfile(g, es, 150000));
    locaterun free = run_to(dir, "--jobs 1 --tsv e.txt p.txt", "free.out");
    ASSERT_EQ(free.code, 0) << free.err;
    const std::string whole = get_file(dir + "/free.out");
    int ended = 0, answered = 0;
    for (long kb = 40000; kb <= 1000000; kb += kb * 2 / 3) {
        std::string cmd = "cd '" + dir + "' && ulimit -v " + std::to_string(kb) + " && LC_ALL=C.UTF-8 '" ZOK_LOCATE
                          "' --jobs 6 --tsv e.txt p.txt >lim.out 2>.err";
        int st = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(st)) << kb << " KB: ended by a signal";
        const std::string out = get_file(dir + "/lim.out"), err = get_file(dir + "/.err");
        if (WEXITSTATUS(st) == 0) {
            EXPECT_TRUE(out == whole) << kb << " KB: the output differs";
            ++answered;
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(st), 1) << kb << " KB";
        EXPECT_EQ(err, "zok-locate: не хватает памяти\n") << kb << " KB";
        EXPECT_EQ(whole.compare(0, out.size(), out), 0) << kb << " KB: the output is not a beginning of the whole";
        ++ended;
    }
    EXPECT_GT(ended, 0);
    EXPECT_GT(answered, 0);
    std::filesystem::remove_all(dir);
}
#endif
