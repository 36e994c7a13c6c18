// The editing mode's words on a full graph (999 edges, four-digit coordinates, three-digit
// edge numbers), where they are longest: whatever the cursor stands on and whatever an
// action does or refuses, the comment window's line and the key-hint line fit their 74
// cells, so that nothing is cut at the frame.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "geometry/located.h"
#include "input/user.h"
#include "picture/viewparts.h"
#include "platform/cp866.h"
#include "platform/script.h"
#include "task/math.h"
#include "task/viewedit.h"
#include "tests/support/edgesets.h"

using namespace viewpic;

namespace {
constexpr std::size_t room = 74;

std::string u8(const std::string& s) { return cp866::to_utf8(s); }
}  // namespace

TEST(ViewEditWords, EveryLineFitsTheWindow) {
    plat_script({});   // a refusal's bell goes to the script
    std::mt19937 rng(28);
    std::vector<seg> es = triangulation(rng, 420, 10000, 999);
    ASSERT_EQ(es.size(), 999u);
    std::string values = valuestring(es);
    char* was = dsyms;
    int flag = change_flag;
    dsyms = values.data();
    change_flag = 1;
    viewedit e;
    ASSERT_TRUE(editbegin(e)) << "the computation runs on the input data";
    foundadd(5000, 5000, nullptr, nullptr);
    viewer v{grid{78, 18, 2, 4}, {}, 0, 0};
    fit(v, 0, 0, 9999, 9999);
    zoom(v, 8);   // cells of about eight units: a vertex and an edge under many of them

    int vertices = 0, edges = 0, made = 0, refused = 0;
    for (int r = 0; r < v.g.rows; ++r)
        for (int c = 0; c < v.g.cols; ++c) {
            jump(v, c, r);
            std::string t = editcursor(e, v);
            EXPECT_LE(t.size(), room) << u8(t);
            vertices += t.find("вершина"_cp) != std::string::npos;
            edges += t.find("ребро"_cp) != std::string::npos;
            for (int tool : {t_draw, t_delete}) {
                e.tool = tool;
                EXPECT_LE(std::string(edithint(e)).size(), room) << u8(edithint(e));
            }
        }
    EXPECT_GT(vertices, 0);
    EXPECT_GT(edges, 0);

    // Every action at a spread of cells, each undone again: what it says fits.
    for (int r = 1; r < v.g.rows; r += 4)
        for (int c = 1; c < v.g.cols; c += 9) {
            jump(v, c, r);
            e.tool = c % 2 ? t_draw : t_delete;   // what Enter does
            for (int act : {ea_delete, ea_take, ea_enter, ea_enter, ea_back, ea_enter, ea_back}) {
                if (act == ea_enter) move(v, 3, 1);
                bool changed = editdo(e, v, act);
                made += changed;
                refused += e.refused;
                EXPECT_LE(e.note.size(), room) << u8(e.note);
                EXPECT_LE(editcursor(e, v).size(), room) << u8(editcursor(e, v));
                EXPECT_LE(std::string(edithint(e)).size(), room);
                if (changed) {
                    editdo(e, v, ea_undo);
                    EXPECT_LE(e.note.size(), room) << u8(e.note);
                }
            }
        }
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
    editdo(e, v, ea_undo);
    EXPECT_LE(e.note.size(), room) << u8(e.note);
    EXPECT_FALSE(editchanged(e)) << "every edit undone";
    parkdata();
    dsyms = was;
    change_flag = flag;
}
