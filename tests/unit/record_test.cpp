// The record of what was found: one entry per report, in report order, with the report's
// point and answers; emptied when the calculation runs again and when the graph goes; and
// the only source of the pictures' points: with the results text overwritten (blank lines,
// and reports of other points written in), the SVG and the view still show the points
// found and their answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/keys.h"
#include "geometry/located.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/script.h"
#include "picture/scene.h"
#include "picture/svg.h"
#include "picture/viewparts.h"
#include "shell/scr.h"
#include "task/calcmenu.h"
#include "task/results.h"
#include "tests/support/calctext.h"
#include "tests/support/edgesets.h"
#include "tests/support/page.h"
#include "tests/support/picture.h"
#include "tests/support/scenario.h"
#include "tests/support/xml.h"

namespace {
const std::vector<seg> hole = {{10, 10, 90, 5},  {90, 5, 95, 60},  {95, 60, 50, 95},  {50, 95, 5, 70}, {5, 70, 10, 10},
                               {50, 30, 65, 50}, {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}};
const std::vector<std::pair<float, float>> points = {{32, 85}, {51, 47}, {20, 40}, {50, 95}, {99, 50}, {70, 20}};

// Each line of the text blank, and every fourth holding the report heading of (40, 40).
void overwrite(list* text) {
    const std::string fake = cp866::from_utf8("  Локализация точки 40  40");
    int k = 0;
    for (list* l = text; l; l = l->next, ++k)
        for (int c = 0; c < 78; ++c) {
            unsigned char ch = k % 4 == 0 && c < static_cast<int>(fake.size()) ? static_cast<unsigned char>(fake[c]) : ' ';
            l->dat[c] = {ch, 18};
        }
}

const list_rebro* searched(float x, float y, bool left) {
    list_rebro* lt = nullptr;
    list_rebro* rt = nullptr;
    treesearch(root_tree, x, y, &lt, &rt);
    return left ? lt : rt;
}
}  // namespace

TEST(Record, OneEntryPerReportWithItsAnswers) {
    plat_script({});
    calculation c(valuestring(hole), points);
    const std::vector<found>& f = foundall();
    ASSERT_EQ(f.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(f[k].x, points[k].first);
        EXPECT_EQ(f[k].y, points[k].second);
        EXPECT_EQ(f[k].lt, searched(points[k].first, points[k].second, true)) << k;
        EXPECT_EQ(f[k].rt, searched(points[k].first, points[k].second, false)) << k;
    }
    parkdata();
    EXPECT_TRUE(foundall().empty()) << "the record goes with the graph whose edges it names";
}

TEST(Record, ThePicturesReadTheRecordNotTheText) {
    plat_script({});
    calculation c(valuestring(hole), points);
    overwrite(c.text.first);

    // The SVG: a disc at each point found, none at (40, 40), the table the points' answers.
    long n = 0;
    char* doc = svgpicture(c.values.c_str(), &n);
    xml_doc d = xml_parse(std::string(doc, static_cast<std::size_t>(n)));
    sfree(doc);
    ASSERT_EQ(d.error, "");
    std::vector<const xml_node*> discs = elements(*d.root, "circle", "query");
    ASSERT_EQ(discs.size(), points.size());
    for (const xml_node* q : discs) EXPECT_FALSE(attr_num(*q, "cx") == 40 && attr_num(*q, "cy") == 40);
    std::vector<std::string> rows;
    d.root->each([&](const xml_node& e) {
        if (e.name == "text" && (e.has_class("tcell") || e.has_class("tnone"))) rows.push_back(e.text);
    });
    ASSERT_EQ(rows.size(), 4 * points.size());
    EXPECT_EQ(rows[1], "(32,85)");
    EXPECT_EQ(rows[2], "отсутствует") << "(32,85) lies on its right boundary";
    EXPECT_EQ(rows[3], "(5,70)–(50,95)");
    EXPECT_EQ(rows[5], "(51,47)");

    // The view: its scene's points are the points found, and each is drawn in its cell.
    pic::scene s = pic::makescene(c.values.c_str());
    ASSERT_EQ(s.pts.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(s.pts[k].x, points[k].first);
        EXPECT_EQ(s.pts[k].lt, foundall()[k].lt);
        EXPECT_EQ(s.pts[k].rt, foundall()[k].rt);
    }
    viewpic::viewer v{{78, 18, 2, 4}, {}, 0, 0};
    viewpic::fit(v, s.box.x0, s.box.y0, s.box.x1, s.box.y1);
    viewpic::plot p;
    p.segs = viewpic::lines(s);
    p.pts = s.pts;
    std::vector<viewpic::cell> cells;
    viewpic::draw(p, v, cells);
    for (const pic::point& q : s.pts) {
        int col, row;
        ASSERT_TRUE(viewpic::cellof(v, q.x, q.y, &col, &row));
        EXPECT_EQ(cells[static_cast<std::size_t>(row * 78 + col)].ink, viewpic::i_point) << q.n;
    }
    int col, row;
    ASSERT_TRUE(viewpic::cellof(v, 40, 40, &col, &row));
    EXPECT_NE(cells[static_cast<std::size_t>(row * 78 + col)].ink, viewpic::i_point) << "no point at (40,40)";
}

// The calculation run again from the calculation menu: a fresh results text, an empty
// record; the dialog's point after it is the record's only one.
TEST(Record, EmptiedWhenTheCalculationRunsAgain) {
    install();
    calcinit();
    makescr();
    std::string values = valuestring(hole);
    char* kept = dsyms;
    dsyms = values.data();
    auto run = [](const std::vector<int>& keys) {
        change_flag = 1;
        loc_flag = 1;
        plat_script(keys);
        try {
            calc();
        } catch (const plat_exited&) {
        }
    };
    const std::vector<int> dialog51 = {k_space, '5', '1', k_tab, k_space, '4', '7', k_tab, k_enter};
    run(std::vector<int>{k_enter} + dialog51 + std::vector<int>{k_enter} + dialog51 + std::vector<int>{k_esc});
    EXPECT_EQ(foundall().size(), 2u);
    run({k_enter, k_esc, k_esc});
    EXPECT_TRUE(foundall().empty()) << "the recalculation empties it with the results text";
    run(std::vector<int>{k_enter} + dialog51 + std::vector<int>{k_esc});
    ASSERT_EQ(foundall().size(), 1u);
    EXPECT_EQ(foundall()[0].x, 51);
    EXPECT_EQ(foundall()[0].y, 47);
    parkdata();
    dsyms = kept;
    change_flag = 1;
}
