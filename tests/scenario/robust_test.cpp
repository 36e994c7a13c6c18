// The whole program under load: repeated calculations on the same data hold no more
// memory after the fifth than after the first; each query costs the same few lines; a
// pasted burst of 10,000 keys into the export-name dialog and into the form is taken key
// by key, nothing lost or misread.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "tests/support/askmodel.h"
#include "tests/support/robust_files.h"
#include "tests/support/scenario.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<unsigned char>(cp866::from_utf8(utf8)[0]); }

keys times(const keys& k, int n) {
    keys r;
    for (int i = 0; i < n; ++i) r = r + k;
    return r;
}

// From the bar on "входные Данные": keyboard source, the default form accepted, the
// calculation with the point 20, 5; the results view left with Esc (the bar waits on
// "Вычисления").
const keys first_calc = {k_enter, k_enter, k_esc, k_enter, k_enter, '2', '0', k_enter, '5', k_enter, k_enter, k_esc};
// From the bar on "Вычисления": set 1 of the library loaded and accepted (the data count
// as changed, so the calculation builds everything anew), the last point confirmed again.
const keys reload_calc = {k_left, k_enter, k_down, k_enter, k_esc, k_enter, k_enter,
                          k_enter, k_enter, k_enter, k_esc};
// From the bar on "Вычисления": the calculation on unchanged data, one more query.
const keys again_calc = {k_enter, k_enter, k_enter, k_enter, k_enter, k_esc};

int tracked_after(const keys& k, robust::library lib) {
    std::string dir = temp_dir();
    robust::prepare(dir, lib);
    scenario s = run_scenario(2, k, &dir);
    EXPECT_EQ(s.code, script_end);
    EXPECT_EQ(s.text(0, 42, 53), " Вычисления ") << "ends on the bar";
    std::filesystem::remove_all(dir);
    return s.tracked;
}
}  // namespace

TEST(Memory, RepeatedCalculationsOnTheSameDataHoldTheSame) {
    std::vector<int> counts;
    for (int n = 1; n <= 5; ++n)
        counts.push_back(tracked_after(first_calc + times(reload_calc, n), robust::library::sound));
    for (int n = 1; n < 5; ++n) EXPECT_EQ(counts[n], counts[0]) << "after " << n + 1 << " rebuilds";
}

TEST(Memory, EachQueryOnUnchangedDataCostsTheSame) {
    std::vector<int> counts;
    for (int n = 0; n <= 4; ++n) counts.push_back(tracked_after(first_calc + times(again_calc, n), robust::library::none));
    int step = counts[1] - counts[0];
    EXPECT_GE(step, 1) << "a report adds lines";
    EXPECT_LE(step, 4) << "four report lines, a few runs";
    for (int n = 1; n < 4; ++n) EXPECT_EQ(counts[n + 1] - counts[n], step) << "query " << n + 2;
}


TEST(Paste, TenThousandKeysIntoTheExportName) {
    std::mt19937 g(11);
    const std::string chars = "abcxyz0123456789_-." + cp866::from_utf8("жЯф");
    keys burst;
    while (burst.size() < 10000) {
        unsigned r = static_cast<unsigned>(g() % 10);
        if (r < 6)
            burst.push_back(static_cast<unsigned char>(chars[g() % chars.size()]));
        else
            burst.push_back(r == 6 ? k_left : r == 7 ? k_right : r == 8 ? k_bs : k_del);
    }
    std::string name = name_model(burst, "forprn");
    ASSERT_FALSE(name.empty());
    // The data entered, then "Запись", "Аргументы", the burst, Enter.
    keys k = keys{k_enter, k_enter, k_esc, k_enter, k_esc, hot("З"), hot("А")} + burst + keys{k_enter};
    std::string dir;
    scenario s = run_scenario(2, k, &dir);
    ASSERT_EQ(s.code, script_end);
    std::vector<std::string> res;
    for (const auto& [f, body] : robust::snapshot(dir)) res.push_back(f);
    ASSERT_EQ(res.size(), 1u) << "one export";
    // The name on disk is in the locale's encoding (UTF-8 here).
    EXPECT_EQ(res[0], cp866::to_utf8(name + ".res"));
    EXPECT_EQ(robust::check_res(robust::readfile(dir + "/" + res[0])), "");
    std::filesystem::remove_all(dir);
}

TEST(Paste, TenThousandKeysIntoTheForm) {
    // Rounds over the 16 edge fields: a few digits into each (past four they are
    // ignored, the field being full), Tab to the next, Home back to the count.
    std::mt19937 g(5);
    keys burst;
    std::vector<std::string> last(16);
    while (burst.size() < 10000 - 80) {
        burst.push_back(k_tab);
        for (int f = 0; f < 16; ++f) {
            int nd = 1 + static_cast<int>(g() % 6);
            std::string typed;
            for (int d = 0; d < nd; ++d) {
                char c = static_cast<char>('0' + g() % 10);
                burst.push_back(c);
                if (typed.size() < 4) typed += c;
            }
            last[f] = typed;
            if (f < 15) burst.push_back(k_tab);
        }
        burst.push_back(k_home);
    }
    // Accept, leave the calculation menu, export the arguments under the preset name.
    keys k = keys{k_enter, k_enter} + burst + keys{k_esc, k_enter, k_esc, hot("З"), hot("А"), k_enter};
    std::string dir;
    scenario s = run_scenario(2, k, &dir);
    ASSERT_EQ(s.code, script_end);
    std::string bytes = robust::readfile(dir + "/forprn.res");
    ASSERT_EQ(bytes.size(), 5u * 80);
    auto cell = [](const std::string& v) { return std::string(4 - v.size(), '.') + v; };
    for (int e = 0; e < 4; ++e) {
        std::string row = cp866::to_utf8(bytes.substr(80 * (1 + e), 78));
        std::string want = "       начало :  X > " + cell(last[4 * e]) + "   Y > " + cell(last[4 * e + 1]) +
                           "       конец :  X > " + cell(last[4 * e + 2]) + "   Y > " + cell(last[4 * e + 3]);
        EXPECT_EQ(row.substr(0, want.size()), want) << "edge " << e;
    }
    std::filesystem::remove_all(dir);
}
