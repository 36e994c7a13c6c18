// The calculation on input that is no planar graph: a message names the pair and the
// point before the preprocessing, the results text is what the computation writes for
// those values all the same, and the picture rings the point; planar input gets no word.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "platform/script.h"
#include "geometry/geometry.h"
#include "task/report.h"
#include "task/math.h"
#include "tests/support/edgesets.h"
#include "tests/support/inputkit.h"
#include "tests/support/calctext.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"
#include "textmem/stream.h"

namespace {
using keys = std::vector<int>;
int hot(const char* utf8) { return static_cast<uchar>(cp866::from_utf8(utf8)[0]); }

// The results text the computation writes for the values and the query (20, 5), line by
// line as the export holds it.
std::vector<std::string> computed(const std::string& values) {
    calculation c(values, {{20, 5}});
    return c.text.texts();
}

struct graphcase {
    const char* name;
    std::vector<seg> edges;
    const char* message;   // null: planar, no message
    const char* ring;      // the ring's centre in the picture
};
}  // namespace

TEST(CrossingCalc, MessageBeforeTheResultsWhichStayAsTheyAre) {
    std::mt19937 g(5);
    const graphcase cases[] = {
        {"crossing", {{0, 0, 10, 10}, {0, 10, 10, 0}},
         "Рёбра 1 и 2 пересекаются в точке (5,5): ответы могут быть неверны", "cx=\"5\" cy=\"5\""},
        {"touching", {{40, 0, 40, 30}, {0, 0, 10, 10}, {5, 5, 0, 9}},
         "Рёбра 2 и 3 касаются в точке (5,5): ответы могут быть неверны", "cx=\"5\" cy=\"5\""},
        {"overlapping, after a dropped edge", {{0, 5, 30, 5}, {0, 0, 10, 10}, {15, 15, 5, 5}},
         "Рёбра 2 и 3 перекрываются в точке (5,5): ответы могут быть неверны", "cx=\"5\" cy=\"5\""},
        {"crossing off the grid", {{0, 0, 10, 10}, {0, 10, 20, 0}},
         "Рёбра 1 и 2 пересекаются в точке (6.67,6.67): ответы могут быть неверны", "cy=\"6.66666"},
        {"the built-in example", {{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}},
         nullptr, nullptr},
        {"999 planar edges", triangulation(g, 420, 10000, 999), nullptr, nullptr},
    };
    for (const graphcase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dir = temp_dir();
        std::string values = valuestring(c.edges);
        put_file(dir + "/d_s_2.d1", values + "\n");
        put_file(dir + "/d_s_2.fls", "1\n1 graph\n");
        // The set loaded and taken as it is; then "Вычисления".
        keys load = {k_enter, k_down, k_enter, k_esc, k_enter, k_enter};
        scenario at = run_scenario(2, load, &dir);
        ASSERT_EQ(at.code, script_end);
        if (c.message) {
            EXPECT_EQ(between_bars(at.text(11)), c.message);
            EXPECT_NE(at.text(13).find(" Ok "), std::string::npos) << "the box waits for Enter";
        } else {
            EXPECT_EQ(at.text(11).find("Рёбра"), std::string::npos) << at.text(11);
        }
        // Enter on the message, the query (20, 5), out of the results; the results text
        // and the picture exported under their default names.
        keys rest = keys{'2', '0', k_enter, '5', k_enter, k_enter, k_esc} +
                    keys{hot("З"), hot("Р"), k_enter, hot("С"), k_enter, k_esc};
        scenario done = run_scenario(2, load + (c.message ? keys{k_enter} : keys{}) + rest, &dir);
        ASSERT_EQ(done.code, script_end);
        bool ok = false;
        std::vector<std::string> got = export_lines(get_file(dir + "/forprn.res"), &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(got, computed(values)) << "the results text as the computation writes it";
        std::string svg = get_file(dir + "/forprn.svg");
        ASSERT_FALSE(svg.empty());
        EXPECT_EQ(svg.find("stroke=\"#c2185b\"") != std::string::npos, c.message != nullptr);
        if (c.ring) {
            EXPECT_NE(svg.find(c.ring), std::string::npos) << c.ring;
        }
        std::filesystem::remove_all(dir);
    }
}
