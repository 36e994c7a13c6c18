// zok-locate against the shell itself: the same edges loaded from the library and the same
// points typed into the point dialog, the shell's results exported to a .res file; the
// export's lines, decoded and without trailing blanks, are zok-locate --tree's output line
// for line, and its plain output is the reports of the export; the picture the shell
// writes is zok-locate --svg's byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/keys.h"
#include "geometry/crossing.h"
#include "tests/support/edgesets.h"
#include "tests/support/inputkit.h"
#include "tests/support/locaterun.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<uchar>(cp866::from_utf8(utf8)[0]); }

keys digits(int v) {
    keys k{k_space};
    for (char c : std::to_string(v)) k.push_back(c);
    return k;
}

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct run {
    std::vector<std::string> shell, tree, plain;
    std::string picture, zpicture;   // the shell's picture and zok-locate --svg's
};

// The edges as library set 1 and as a plain edge file, the points typed one by one.
run both(const std::vector<seg>& es, const std::vector<std::pair<int, int>>& ps) {
    std::string dir = temp_dir();
    std::string values = std::to_string(es.size()) + '\1', plain;
    for (const seg& e : es) {
        for (int v : {e.x0, e.y0, e.x1, e.y1}) values += std::to_string(v) + '\1';
        plain += std::to_string(e.x0) + " " + std::to_string(e.y0) + " " + std::to_string(e.x1) + " " +
                 std::to_string(e.y1) + "\n";
    }
    put_file(dir + "/d_s_2.fls", "1\n1 set\n");
    put_file(dir + "/d_s_2.d1", values + "\n");
    put_file(dir + "/e.txt", plain);
    std::string pf;
    for (auto [x, y] : ps) pf += std::to_string(x) + " " + std::to_string(y) + "\n";
    put_file(dir + "/p.txt", pf);

    // The set loaded and accepted, the calculation, one dialog per point (the first opens
    // by itself), then the results exported and the program left.
    keys k = {k_enter, k_down, k_enter, k_esc, k_enter, k_enter};
    // Edges that meet get a word before the calculation, which Enter takes away.
    if (valuesmeeting(values.c_str()).kind != mk_none) k.push_back(k_enter);
    for (std::size_t i = 0; i < ps.size(); ++i) {
        if (i > 0) k.push_back(k_enter);
        k = k + digits(ps[i].first) + keys{k_enter} + digits(ps[i].second) + keys{k_enter, k_enter};
    }
    k = k + keys{k_esc, hot("З"), hot("Р")} + typed("out") + keys{k_enter, hot("С")} + typed("out") +
        keys{k_enter, k_esc, k_esc, k_enter};
    scenario s = run_scenario(2, k, &dir);
    run r;
    EXPECT_EQ(s.code, 0);
    bool ok = false;
    for (const std::string& l : export_lines(get_file(dir + "/out.res"), &ok)) r.shell.push_back(trimmed(l));
    EXPECT_TRUE(ok);
    r.picture = get_file(dir + "/out.svg");
    locaterun svg = run_locate(dir, "--tsv --svg z.svg e.txt p.txt");
    EXPECT_EQ(svg.code, 0) << svg.err;
    r.zpicture = get_file(dir + "/z.svg");
    for (const char* args : {"--tree e.txt p.txt", "d_s_2.d1 p.txt"}) {
        locaterun z = run_locate(dir, args);
        EXPECT_EQ(z.code, 0) << z.err;
        std::istringstream in(z.out);
        std::vector<std::string>& to = args[0] == '-' ? r.tree : r.plain;
        for (std::string l; std::getline(in, l);) to.push_back(l);
    }
    std::filesystem::remove_all(dir);
    return r;
}

void expect_same(const run& r, const char* what) {
    ASSERT_GT(r.shell.size(), 4u) << what;
    ASSERT_GT(r.picture.size(), 1000u) << what << ": the shell wrote no picture";
    EXPECT_TRUE(r.zpicture == r.picture) << what << ": zok-locate's picture is not the shell's";
    if (r.tree.size() != r.shell.size()) {
        for (std::size_t i = 0; i < r.shell.size() && i < r.tree.size(); ++i)
            if (r.tree[i] != r.shell[i]) {
                ADD_FAILURE() << what << ": line " << i + 1 << " shell \"" << r.shell[i] << "\" zok-locate \""
                              << r.tree[i] << "\"";
                break;
            }
    }
    ASSERT_EQ(r.tree.size(), r.shell.size()) << what;
    for (std::size_t i = 0; i < r.shell.size(); ++i)
        ASSERT_EQ(r.tree[i], r.shell[i]) << what << ": line " << i + 1;
    // The plain output is the text after the printout: the empty line and three reports
    // per point.
    std::size_t reports = r.plain.size();
    ASSERT_LE(reports, r.shell.size()) << what;
    for (std::size_t i = 0; i < reports; ++i)
        EXPECT_EQ(r.plain[i], r.shell[r.shell.size() - reports + i]) << what << ": report line " << i + 1;
}
}  // namespace

TEST(LocateShell, SameTextAsTheShellsExport) {
    std::mt19937 g(5);
    std::vector<seg> large;
    for (int pts = 340; large.size() < 999; pts += 10) large = triangulation(g, pts, 10000, 999);
    struct {
        const char* what;
        std::vector<seg> es;
        std::vector<std::pair<int, int>> ps;
    } cases[] = {
        {"the built-in example", {{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}},
         {{20, 5}, {10, 10}, {0, 0}, {30, 20}, {40, 25}}},
        {"crossing edges", {{0, 0, 10, 10}, {0, 10, 10, 0}, {5, 0, 5, 10}}, {{5, 8}, {5, 5}, {2, 9}, {9, 1}}},
        {"repeats, horizontals, a vertex on an edge", {{0, 0, 0, 9}, {0, 9, 0, 0}, {0, 4, 8, 4}, {4, 2, 9, 9}, {0, 0, 9, 9}, {9, 9, 0, 0}},
         {{0, 4}, {4, 4}, {6, 6}, {9, 9}, {1, 0}}},
        {"999 random edges", large, {{5000, 5000}, {123, 9876}, {9999, 0}, {4321, 1234}}},
        {"300 random short segments", segments(g, 300, 10000, 800), {{100, 200}, {7000, 7000}, {2500, 9000}}},
    };
    for (auto& c : cases) expect_same(both(c.es, c.ps), c.what);
}
