// The picture's editing mode run in-process with scripted keys and mouse events from the
// results view: a table of edits by keys and by the mouse (each kind, each refusal) against
// the input data they leave once the picture is left with "Да"; the question's other
// answers; a graph whose edges are all deleted; the located points searched again after
// every edit and their reports; the mouse's drag and click in plain viewing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/video.h"
#include "geometry/geometry.h"
#include "geometry/located.h"
#include "input/form.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/scr.h"
#include "task/calcmenu.h"
#include "task/results.h"
#include "picture/viewparts.h"
#include "tests/support/calctext.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

using namespace viewpic;

namespace {
using keys = std::vector<int>;
const int viewkey = static_cast<unsigned char>("С"_cp[0]);
constexpr int k_f4 = 562, k_f8 = 566, ctrlz = 26, ctrly = 25;

// "4/10/" -> "4\x01" "10\x01".
std::string vals(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '/') c = '\x01';
    return r;
}
std::string shown(const char* s) {
    std::string r = s ? s : "(none)";
    for (char& c : r)
        if (c == '\x01') c = '/';
    return r;
}

const std::string example = "4/10/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/";

struct outcome {
    int bells;
    std::vector<std::string> text;   // the results text, characters and attributes
    std::vector<unsigned char> page;
};

class ViewEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        install();
        calcinit();
        default_dsyms = dsyms;
    }
    void SetUp() override {
        dsyms = default_dsyms;
        dsymnum = 17;
        change_flag = 1;
        loc_flag = 1;
        clear_page();
        makescr();
    }
    void TearDown() override { dsyms = default_dsyms; }
    static char* default_dsyms;
};
char* ViewEdit::default_dsyms = nullptr;

outcome run(const keys& k) {
    outcome o{};
    plat_script(k);
    int bells = plat_bells();
    try {
        calc();
    } catch (const plat_exited& e) {
        EXPECT_EQ(e.code, script_end);
    }
    o.bells = plat_bells() - bells;
    for (const list* l = varea0; l; l = l->next) o.text.emplace_back(reinterpret_cast<const char*>(l->dat), sizeof l->dat);
    o.page.assign(vid_mem, vid_mem + page_bytes);
    return o;
}

// The point dialog's keys for (x, y).
keys dialog(int x, int y) {
    keys k = {k_space};
    for (char c : std::to_string(x)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_space});
    for (char c : std::to_string(y)) k.push_back(c);
    k.insert(k.end(), {k_tab, k_enter});
    return k;
}

// The calculation of the example with the point (20, 5), then the picture in its editing
// mode.
const keys first = keys{k_enter} + dialog(20, 5);
const keys editing = first + keys{viewkey, k_f4};
// Out of the editing mode and the picture, "Да" to the question; out of both where no
// question comes.
const keys kept = {k_esc, k_esc, k_enter};
const keys out = {k_esc, k_esc};

// The picture's grid as it opens on the example.
viewer opened() {
    viewer v{dotmode_now() == m_braille ? grid{78, 18, 2, 4} : grid{78, 18, 1, 2}, {}, 0, 0};
    parkdata();
    std::string values = vals(example);
    char* was = dsyms;
    dsyms = values.data();
    prgbuild();
    dsyms = was;
    pic::extent b = pic::makescene(values.c_str()).box;
    parkdata();
    fit(v, b.x0, b.y0, b.x1, b.y1);
    return v;
}

// The mouse at the cell of the graph point (x, y), and the point the cursor takes there.
int at(int kind, const viewer& v, int x, int y) {
    int c = 0, r = 0;
    EXPECT_TRUE(cellof(v, x, y, &c, &r)) << x << "," << y << " off the grid";
    return mouse_code(kind, 2 + r, 1 + c);
}
keys click(const viewer& v, int x, int y) { return {at(m_click, v, x, y), at(m_release, v, x, y)}; }
keys drag(const viewer& v, int x0, int y0, int x1, int y1) {
    return {at(m_click, v, x0, y0), at(m_drag, v, (x0 + x1) / 2, (y0 + y1) / 2), at(m_drag, v, x1, y1),
            at(m_release, v, x1, y1)};
}
std::string pointof(const viewer& v, int x, int y) {
    int c = 0, r = 0;
    cellof(v, x, y, &c, &r);
    viewer t = v;
    jump(t, c, r);
    return whole(cursor(t).x) + "/" + whole(cursor(t).y) + "/";
}

// Arrow keys, the replica of the cursor moved with them.
keys arrows(viewer& v, int key, int n) {
    keys k;
    for (int i = 0; i < n; ++i) {
        k.push_back(key);
        move(v, key == k_left ? -1 : key == k_right ? 1 : 0, key == k_up ? -1 : key == k_down ? 1 : 0);
    }
    return k;
}
std::string here(const viewer& v) { return whole(cursor(v).x) + "/" + whole(cursor(v).y) + "/"; }

// The example with edges appended, and with the count given.
std::string plus(int count, const std::string& edges, const std::string& base = example) {
    return std::to_string(count) + base.substr(base.find('/')) + edges;
}
}  // namespace

TEST_F(ViewEdit, EditsLeaveTheDataTheyShould) {
    const viewer v0 = opened();
    // The keyboard's points: from the picture's middle (20,10) four units right, then two
    // cells up; the left edge's middle; the lower right vertex's cell.
    viewer k = v0;
    keys right4 = arrows(k, k_right, 4);
    std::string p = here(k);
    keys up2 = arrows(k, k_up, 2);
    std::string q = here(k);
    ASSERT_LT(cursor(k).y, 14) << "the edge by keys stays right of the diagonal";
    viewer d = v0;
    keys toleft = arrows(d, k_left, 10);
    ASSERT_EQ(cursor(d).x, 10) << "on the left edge";
    viewer m = v0;
    keys tocorner = arrows(m, k_right, 10);
    int downs = 0;
    for (int c, r; !(cellof(m, 30, 0, &c, &r) && c == m.col && r == m.row) && downs < 40; ++downs) move(m, 0, 1);
    keys corner = tocorner + keys(static_cast<std::size_t>(downs), k_down);
    viewer mv = m;
    keys left2 = arrows(mv, k_left, 2);
    std::string moved = here(mv);
    // Eight times as far: a cell spans units, and the end put in the cell of (30,0) takes
    // that vertex rather than the cell's own point.
    viewer far = v0;
    for (int z = 0; z < 3; ++z) zoom(far, 0.5);
    ASSERT_NE(pointof(far, 30, 0), "30/0/");

    struct editcase {
        const char* name;
        keys keys_;
        std::string expect;   // the input data afterwards; empty: the example as it was
        int refusals;         // bells beyond the calculation's and the report's
    };
    const viewer& v = v0;
    const editcase cases[] = {
        {"an edge by two clicks, Esc drops the next one", click(v, 2, 3) + click(v, 5, 15) + keys{k_esc} + kept,
         plus(5, pointof(v, 2, 3) + pointof(v, 5, 15)), 0},
        {"a line of three edges, ended where it began",
         click(v, 33, 2) + click(v, 40, 5) + click(v, 35, 12) + click(v, 33, 2) + kept,
         plus(7, pointof(v, 33, 2) + pointof(v, 40, 5) + pointof(v, 40, 5) + pointof(v, 35, 12) +
                     pointof(v, 35, 12) + pointof(v, 33, 2)),
         0},
        {"an end snaps to the vertex in the cursor's cell", keys{'-', '-', '-'} + click(far, 40, 8) + click(far, 30, 0) + kept,
         plus(5, pointof(far, 40, 8) + "30/0/"), 0},
        {"an edge by Enter, the arrows and Enter", right4 + keys{k_enter} + up2 + keys{k_enter, k_esc} + kept,
         plus(5, p + q), 0},
        {"Del deletes the edge under the cursor", toleft + keys{k_del} + kept,
         "3/10/20/30/20/30/0/30/20/10/0/30/20/", 0},
        {"a click of the delete tool", keys{k_tab} + click(v, 30, 10) + kept, "3/10/20/30/20/10/0/10/20/10/0/30/20/", 0},
        {"a vertex taken by Space, moved by the arrows, put by Enter", corner + keys{k_space} + left2 + keys{k_enter} + kept,
         "4/10/20/30/20/10/0/10/20/" + moved + "30/20/10/0/30/20/", 0},
        {"a vertex dragged with both its edges", drag(v, 10, 0, 12, 0) + kept,
         "4/10/20/30/20/" + pointof(v, 12, 0) + "10/20/30/0/30/20/" + pointof(v, 12, 0) + "30/20/", 0},
        {"undo, redo, undo", click(v, 2, 3) + click(v, 5, 15) + keys{k_esc, ctrlz, ctrly, ctrlz} + kept, "", 0},
        {"undo and redo", click(v, 2, 3) + click(v, 5, 15) + keys{k_esc, ctrlz, ctrly} + kept,
         plus(5, pointof(v, 2, 3) + pointof(v, 5, 15)), 0},
        {"F8 drops every edit, each to be redone",
         click(v, 2, 3) + click(v, 5, 15) + keys{k_esc} + keys{k_tab} + click(v, 30, 10) + keys{k_f8, ctrly} + kept,
         plus(5, pointof(v, 2, 3) + pointof(v, 5, 15)), 0},
        {"a crossing edge is refused, nothing changed", click(v, 5, 9) + click(v, 15, 11) + keys{k_esc} + out, "", 1},
        {"a horizontal edge is refused", click(v, 2, 3) + click(v, 8, 3) + keys{k_esc} + out, "", 1},
        {"a drag that would cross is refused, the vertex back", drag(v, 10, 0, 35, 10) + out, "", 1},
        {"a vertex taken and put on its edge's other end is refused", corner + keys{k_space} + click(v, 30, 20) +
             keys{k_esc} + out, "", 1},
        {"Esc drops the half-drawn edge, the next click begins anew",
         click(v, 2, 3) + keys{k_esc} + click(v, 5, 15) + click(v, 6, 18) + keys{k_esc} + kept,
         plus(5, pointof(v, 5, 15) + pointof(v, 6, 18)), 0},
    };
    for (const editcase& c : cases) {
        SCOPED_TRACE(c.name);
        dsyms = default_dsyms;
        change_flag = 1;
        outcome o = run(editing + c.keys_);
        std::string want = c.expect.empty() ? example : c.expect;
        EXPECT_EQ(shown(dsyms), want);
        EXPECT_EQ(o.bells, 2 + c.refusals) << "the calculation's bell, the report's, one a refusal";
        if (c.expect.empty()) {
            EXPECT_EQ(dsyms, default_dsyms) << "no question, the data untouched";
            continue;
        }
        EXPECT_EQ(change_flag, 1);
        EXPECT_STREQ(save_flags, "11000") << "as after an editing in the form";
        char* form = inpdata();
        EXPECT_EQ(shown(form), want) << "the form holds the edges";
        sfree(form);
    }
}

// "Нет" drops the edits: the data, the record's answers and the results text as before;
// Esc at the question goes on editing, and the edits made then are kept too.
TEST_F(ViewEdit, TheQuestionsAnswers) {
    const viewer v = opened();
    const keys add = click(v, 2, 3) + click(v, 5, 15) + keys{k_esc};
    outcome before = run(first);
    // The boundaries' edges by their lower ends (the model they point into is built anew).
    const float left = foundall().at(0).lt->a->x, right = foundall().at(0).rt->a->x;
    dsyms = default_dsyms;
    change_flag = 1;
    outcome no = run(editing + add + keys{k_esc, k_esc, k_right, k_enter});
    EXPECT_EQ(dsyms, default_dsyms);
    EXPECT_EQ(change_flag, 0) << "the results are still those of the data";
    EXPECT_EQ(no.text, before.text);
    ASSERT_EQ(foundall().size(), 1u);
    EXPECT_EQ(foundall()[0].lt->a->x, left);
    EXPECT_EQ(foundall()[0].rt->a->x, right);
    EXPECT_NE(page_text(no.page.data(), 22).find("Правки схемы отброшены"), std::string::npos)
        << page_text(no.page.data(), 22);

    dsyms = default_dsyms;
    change_flag = 1;
    run(editing + add + keys{k_esc, k_esc, k_esc, k_f4} + keys{k_tab} + click(v, 30, 10) + kept);
    EXPECT_EQ(shown(dsyms), "4/10/20/30/20/10/0/10/20/10/0/30/20/" + pointof(v, 2, 3) + pointof(v, 5, 15));
}

// Every edge deleted: the picture goes on drawing; left so, the data stay as they were and
// the comment window says why; a graph drawn anew on the empty one is handed over alone.
TEST_F(ViewEdit, AllEdgesDeletedAndDrawnAnew) {
    const viewer v = opened();
    const keys none = keys{k_tab} + click(v, 20, 20) + click(v, 10, 10) + click(v, 30, 10) + click(v, 20, 10);
    outcome o = run(editing + none + out);
    EXPECT_EQ(dsyms, default_dsyms);
    EXPECT_EQ(o.bells, 2) << "four deletions, none refused";
    std::string note = page_text(o.page.data(), 22);
    EXPECT_NE(note.find("Граф без рёбер не передан в форму"), std::string::npos) << note;

    dsyms = default_dsyms;
    change_flag = 1;
    const keys triangle = keys{k_tab} + click(v, 2, 2) + click(v, 8, 17) + click(v, 4, 12) + click(v, 2, 2);
    run(editing + none + triangle + kept);
    EXPECT_EQ(shown(dsyms), "3/" + pointof(v, 2, 2) + pointof(v, 8, 17) + pointof(v, 8, 17) + pointof(v, 4, 12) +
                                pointof(v, 4, 12) + pointof(v, 2, 2));
}

// The located points are searched again after every edit: the point (20, 5) of the
// calculation gets the new edge as its right boundary, a point located while the graph is
// edited has no report in the text (which is of the data before), and after "Да" both
// are in the record with their answers on the new graph; the next calculation's text is
// the one the computation writes for the new data.
TEST_F(ViewEdit, TheLocatedPointsFollowTheEdits) {
    const viewer v = opened();
    const keys wall = click(v, 25, 1) + click(v, 25, 13) + keys{k_esc, k_esc};   // a wall between (20,5) and x=30
    outcome before = run(first);
    dsyms = default_dsyms;
    change_flag = 1;
    // (23, 9): right of the diagonal, left of the wall
    outcome o = run(editing + wall + click(v, 23, 9) + keys{k_esc, k_enter});
    const std::string x = pointof(v, 25, 1), top = pointof(v, 25, 13);
    ASSERT_EQ(foundall().size(), 2u);
    for (const found& f : foundall()) {
        ASSERT_TRUE(f.rt);
        EXPECT_EQ(whole(f.rt->a->x) + "/" + whole(f.rt->a->y) + "/", x) << f.x << "," << f.y;
        EXPECT_EQ(whole(f.rt->b->x) + "/" + whole(f.rt->b->y) + "/", top);
    }
    EXPECT_EQ(o.text, before.text) << "no report of the point located on the edited graph";
    EXPECT_EQ(o.bells, 3) << "the calculation's, the report's, the point's";

    // Calculated again on the data handed over: the computation's own text.
    std::string now = dsyms;
    outcome again = run(keys{k_enter} + dialog(20, 5));
    calculation want(now, {{20, 5}});
    std::vector<std::string> got;
    for (const std::string& l : again.text) {
        std::string t;
        for (std::size_t k = 0; k < l.size(); k += 2) t.push_back(l[k]);
        got.push_back(cp866::to_utf8(t));
    }
    EXPECT_EQ(got, want.text.texts());
}

// Plain viewing: a drag moves the picture (the cursor's point under the pointer), a click
// then locates the point of its cell, a press and its release alike.
TEST_F(ViewEdit, ADragPansAClickLocates) {
    viewer v = opened();
    jump(v, 30, 5);
    pan(v, 40, 7);
    int c = 0, r = 0;
    ASSERT_TRUE(cellof(v, 25, 5, &c, &r));
    viewer w = v;
    jump(w, c, r);
    gpoint p = cursor(w);
    run(first + keys{viewkey, mouse_code(m_click, 2 + 5, 1 + 30), mouse_code(m_drag, 2 + 6, 1 + 35),
                     mouse_code(m_drag, 2 + 7, 1 + 40), mouse_code(m_release, 2 + 7, 1 + 40),
                     mouse_code(m_click, 2 + r, 1 + c), mouse_code(m_release, 2 + r, 1 + c), k_esc});
    ASSERT_EQ(foundall().size(), 2u) << "the drag located nothing, the click one point";
    EXPECT_EQ(foundall()[1].x, p.x);
    EXPECT_EQ(foundall()[1].y, p.y);
    viewer unpanned = opened();
    jump(unpanned, c, r);
    EXPECT_NE(cursor(unpanned).x, p.x) << "the click's cell shows another point once panned";
}

// From the calculation menu after the form changed the data: the picture shows the last
// calculation's graph until the editing begins, which runs the computation on the input
// data and edits those.
TEST_F(ViewEdit, FromTheMenuTheEditingIsOfTheInputData) {
    const viewer v = opened();
    run(first + keys{k_esc, k_esc});   // calculated, the results view left, the menu left
    std::string other = vals("2/10/0/10/20/30/0/30/20/");   // the example's two verticals
    char* was = dsyms;
    dsyms = other.data();
    dsymnum = 9;
    change_flag = 1;
    run(keys{viewkey, k_f4} + out);
    ASSERT_EQ(foundall().size(), 1u);
    ASSERT_TRUE(foundall()[0].lt);
    EXPECT_EQ(foundall()[0].lt->b->x, 10) << "(20,5) searched on the input data: the left vertical, not the diagonal";
    EXPECT_EQ(dsyms, other.data()) << "nothing edited, nothing handed over";
    run(keys{viewkey, k_f4, k_tab} + click(v, 10, 10) + kept);
    EXPECT_EQ(shown(dsyms), "1/30/0/30/20/");
    EXPECT_NE(dsyms, other.data());
    dsyms = was;
}
