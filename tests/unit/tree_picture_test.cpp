// The tree view's picture: a frame over the whole layout read back as a tree (labels on
// their rows, each child's corner followed along its branch to the parent's junction) and
// held to the printout the calculation wrote, node for node with the edges named by their
// numbers in the form; folding and moving keep the chosen node in the frame; the moves go
// where a reader expects; a descent's nodes and branches are marked and nothing else; the
// map tells where the frame is; the words say where the view is.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/geometry.h"
#include "picture/tree.h"
#include "picture/viewparts.h"
#include "platform/cp866.h"
#include "platform/script.h"
#include "tests/support/edgesets.h"
#include "tests/support/printout.h"
#include "tests/support/calctext.h"

namespace {
using namespace treepic;

// ---- The labels the tree view must show, in the printout's shape: "y=5", or "р3" with
// the edge named by its number in the form (UTF-8).
std::string label(const printed& p, const std::map<std::tuple<int, int, int, int>, int>& number) {
    // A node without an edge is a median node and is named by its split height alone, so a height
    // of 5 gives "y=5" and no lookup is made.
    if (!p.edge) return "y=" + std::to_string(p.y);
    // The key is the edge's four coordinates in the order the printout gives them, so the lookup
    // succeeds only if the number map was built with the ends in that same order.
    auto it = number.find({p.c[0], p.c[1], p.c[2], p.c[3]});
    // An edge that the map lacks becomes "р?", which then shows up as a label mismatch in compare
    // instead of stopping the test here.
    return "р" + (it == number.end() ? std::string("?") : std::to_string(it->second));
}

// ---- A frame read back.
struct framed {
    // The cells lie row by row, so the cell at column c of row r is r * cols + c. ch answers a
    // blank for any place outside the frame, which lets readframe look above a label and run along
    // a branch without bounds checks: a branch that leaves the picture simply ends in a blank and
    // is reported as a fault.
    int cols, rows;
    std::vector<tcell> cells;
    unsigned char ch(int c, int r) const {
        if (c < 0 || c >= cols || r < 0 || r >= rows) return ' ';
        return cells[static_cast<std::size_t>(r * cols + c)].ch;
    }
};

// Code page 866 line characters: the horizontal line, the four corners, and the junction with an
// arm upwards, which stands under a parent with branches on both sides.
const unsigned char h_line = 0xC4, tl = 0xDA, tr = 0xBF, bl = 0xC0, br = 0xD9, up = 0xC1;
bool boxch(unsigned char c) { return c == h_line || c == tl || c == tr || c == bl || c == br || c == up; }

// col and len count cells, not bytes of text: "р3" takes two cells but three bytes in UTF-8, so
// positions must be worked out from len and never from text.size().
struct token {
    int col, len, row;
    std::string text;   // UTF-8
};

// The labels of one row: runs of characters that are neither blanks nor branches.
std::vector<token> tokens(const framed& f, int row) {
    std::vector<token> t;
    // The loop has no step of its own: a blank or a branch character moves c by one, and a label
    // moves it past its last character.
    for (int c = 0; c < f.cols;) {
        unsigned char ch = f.ch(c, row);
        if (ch == ' ' || boxch(ch)) {
            ++c;
            continue;
        }
        int s = c;
        std::string raw;
        while (c < f.cols && f.ch(c, row) != ' ' && !boxch(f.ch(c, row))) raw.push_back(char(f.ch(c++, row)));
        // The conversion comes last, so that c - s is still the width in cells.
        t.push_back({s, c - s, row, cp866::to_utf8(raw)});
    }
    return t;
}

// A node read back from the frame. kid holds indices into the vector that readframe returns, left
// at 0 and right at 1, with -1 for no child.
struct drawn {
    std::string label;
    int kid[2] = {-1, -1};
};

// The tree the frame shows: the root alone on the top row; every other label's corner on
// the row above, followed along the branch to a junction under its parent's middle.
std::vector<drawn> readframe(const framed& f, std::string* fault) {
    std::vector<drawn> d;
    std::vector<std::vector<token>> rows;
    std::vector<std::vector<int>> ids;
    // Labels stand on the even rows and branches on the odd rows between them, hence the step of
    // two. Nodes are numbered level by level from the left, so the root gets index 0, which is
    // where compare is started.
    for (int r = 0; r < f.rows; r += 2) {
        rows.push_back(tokens(f, r));
        ids.emplace_back();
        for (const token& t : rows.back()) {
            ids.back().push_back(static_cast<int>(d.size()));
            d.push_back({t.text, {-1, -1}});
        }
    }
    // An empty tree draws no label and so ends here too; a caller that expects one must not treat
    // this fault as an error.
    if (rows.empty() || rows[0].size() != 1) {
        *fault = "not one root on the top row";
        return d;
    }
    // Each label is tied to the level directly above, so by the end every node but the root has
    // exactly one parent, or a fault has been reported.
    for (std::size_t k = 1; k < rows.size(); ++k)
        for (std::size_t j = 0; j < rows[k].size(); ++j) {
            const token& t = rows[k][j];
            // The middle is rounded down from the width: a label of four cells at column 10 has
            // its middle at column 12. The drawing must place corners and junctions by the same
            // rule, or no branch is found.
            const int c = t.col + t.len / 2, r = t.row - 1;
            const unsigned char corner = f.ch(c, r);
            if (corner != tl && corner != tr) {
                *fault = "no branch over " + t.text;
                return d;
            }
            // A top left corner opens to the right, so the parent lies to the right and this is
            // its left child; a top right corner is the mirror case.
            const int side = corner == tl ? 0 : 1, step = side == 0 ? 1 : -1;
            int x = c + step;
            while (f.ch(x, r) == h_line) x += step;
            // The run stops at the first cell that is not a horizontal line. A parent with both
            // children shows the upward junction there; one with a left child alone shows a bottom
            // right corner, and one with a right child alone a bottom left corner.
            const unsigned char join = f.ch(x, r);
            if (!(join == up || join == (side == 0 ? br : bl))) {
                *fault = "the branch of " + t.text + " ends in no junction";
                return d;
            }
            // The parent's middle must be exactly the column where the branch ended. A side that
            // is already filled is a fault as well, so two labels cannot pass as the same child.
            int parent = -1;
            for (std::size_t i = 0; i < rows[k - 1].size(); ++i) {
                const token& p = rows[k - 1][i];
                if (p.col + p.len / 2 == x) parent = ids[k - 1][i];
            }
            if (parent < 0 || d[static_cast<std::size_t>(parent)].kid[side] >= 0) {
                *fault = "the branch of " + t.text + " reaches no parent, or a taken side";
                return d;
            }
            d[static_cast<std::size_t>(parent)].kid[side] = ids[k][j];
        }
    return d;
}

// The two trees alike, label for label and side for side; the first difference, or "".
std::string compare(const printed* p, const std::map<std::tuple<int, int, int, int>, int>& number,
                    const std::vector<drawn>& d, int i, const std::string& path) {
    // Both sides must run out together: a null printed node matches only index -1, and anything
    // else is a missing or surplus node at this path.
    if (!p || i < 0) return (p || i >= 0) ? path + ": a node on one side only" : "";
    const drawn& n = d[static_cast<std::size_t>(i)];
    if (n.label != label(*p, number)) return path + ": " + n.label + " drawn for " + label(*p, number);
    std::string l = compare(p->kid[0].get(), number, d, n.kid[0], path + "L");
    return l.empty() ? compare(p->kid[1].get(), number, d, n.kid[1], path + "R") : l;
}

// Makes the frame as large as the layout, so that nothing is cut off and no map covers a label.
// Five levels need nine rows, five of labels and four of branches. The view is changed for good,
// and its folds must be opened beforehand, since the size is taken from the present layout.
framed whole(const shape& s, view& v) {
    framed f{v.lay.width, std::max(1, 2 * v.lay.levels - 1), {}};
    v.cols = f.cols;
    v.rows = f.rows;
    v.x0 = v.y0 = 0;
    drawtree(s, v, {}, -1, f.cells);
    return f;
}

// Ends are drawn from side + 1 values on each axis with no check at all, so edges may cross,
// repeat, lie flat or shrink to a point. Use it only where planar input is not required.
std::vector<seg> crowded(std::mt19937& g, int n, int side) {
    std::uniform_int_distribution<int> c(0, side);
    std::vector<seg> es;
    for (int k = 0; k < n; ++k) es.push_back({c(g), c(g), c(g), c(g)});
    return es;
}

// A small set whose tree has nine nodes: the second and third edges are each cut by a split height
// and so appear in two nodes.
const std::vector<seg> second = {{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}};

struct TreePicture : ::testing::Test {
    void SetUp() override { plat_script({}); }
};
}  // namespace

TEST_F(TreePicture, EveryNodeOfThePrintoutDrawnOnceWithItsBranches) {
    // One generator feeds the random cases in the order they are listed, so adding or moving one
    // changes the edges of those after it.
    std::mt19937 g(11);
    struct {
        std::vector<seg> es;
        const char* what;
    } cases[] = {
        {{{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}}, "the built-in example"},
        {second, "three edges, lone children on both sides"},
        {{{0, 5, 9, 5}, {0, 0, 0, 10}, {0, 10, 0, 0}, {5, 0, 5, 10}}, "a horizontal edge and a repeat dropped"},
        {{{10, 10, 90, 5}, {90, 5, 95, 60}, {95, 60, 50, 95}, {50, 95, 5, 70}, {5, 70, 10, 10},
          {50, 30, 65, 50}, {65, 50, 50, 70}, {50, 70, 35, 50}, {35, 50, 50, 30}},
         "a pentagon with a diamond hole"},
        {segments(g, 150, 3000, 400), "150 short edges apart"},
        {crowded(g, 60, 15), "60 edges crowded on a grid (trapezium alone)"},
        {triangulation(g, 400, 10000, 999), "999 edges of a triangulation"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string values = valuestring(c.es);
        // The calculation leaves its tree in root_tree and its printout in text, so it has to come
        // before both readprintout and makeshape.
        calculation calc(values);
        printout p = readprintout(calc.text.first);
        ASSERT_EQ(p.fault, "");
        shape s = makeshape(root_tree, values.c_str());
        ASSERT_EQ(static_cast<int>(s.nodes.size()), p.nodes);
        view v;
        openview(v, s, 78, 18);
        // openview folds a wide tree to what fits in 78 columns; without unfolding, the deeper
        // nodes would be missing from the frame.
        unfoldall(v, s);
        framed f = whole(s, v);
        std::string fault;
        std::vector<drawn> d = readframe(f, &fault);
        ASSERT_EQ(fault, "");
        EXPECT_EQ(static_cast<int>(d.size()), p.nodes) << "every node drawn once";
        EXPECT_EQ(compare(p.root.get(), formnumbers(c.es), d, d.empty() ? -1 : 0, "root"), "");
    }
}

TEST_F(TreePicture, FoldingAndMovingKeepTheChosenNodeInTheFrame) {
    std::mt19937 g(5);
    std::vector<seg> es = triangulation(g, 400, 10000, 999);
    std::string values = valuestring(es);
    calculation calc(values);
    shape s = makeshape(root_tree, values.c_str());
    view v;
    openview(v, s, 78, 18);
    EXPECT_LE(v.lay.width, 78) << "opened folded to the levels that fit";
    EXPECT_GE(v.lay.levels, 3);
    int col, row;
    ASSERT_TRUE(cellof(v, s, 0, &col, &row)) << "the root chosen and shown";
    EXPECT_EQ(row, 0);

    // Values 0 to 4 are moves and 5 is a fold. As 4 is turned into move 1 below, that move comes
    // up twice as often as the others. About 100 of the 600 steps should be folds, well over the
    // 50 demanded at the end.
    std::uniform_int_distribution<int> m(0, 5);
    int folds = 0, kept = 0;
    for (int k = 0; k < 600; ++k) {
        int what = m(g);
        int before = v.chosen, c0 = 0, r0 = 0;
        cellof(v, s, v.chosen, &c0, &r0);
        // A copy, taken before the step, since folding lays the tree out anew.
        std::vector<int> xs = v.lay.x;
        if (what == 5) {
            fold(v, s);
            ++folds;
            // Counts only folds after which the tree is still more than two frames wide and the
            // chosen node stands in the very same cell.
            if (v.lay.width > v.cols + v.cols && cellof(v, s, v.chosen, &col, &row) && col == c0 && row == r0) ++kept;
            // Folded and unfolded again: the layout as it was.
            if (k % 7 == 0) {
                // fold works as a switch, so a second call on the same node must bring back every
                // column. The node's own column in the frame is held to only while the layout is
                // wider than 156 columns.
                fold(v, s);
                EXPECT_EQ(v.lay.x, xs) << "step " << k;
                ASSERT_TRUE(cellof(v, s, v.chosen, &col, &row));
                if (v.lay.width > 2 * v.cols) {
                    EXPECT_EQ(col, c0);
                }
            }
        } else {
            go(v, s, dir(what == 4 ? 1 : what));
        }
        ASSERT_TRUE(cellof(v, s, v.chosen, &col, &row)) << "step " << k << " from node " << before + 1;
    }
    EXPECT_GT(folds, 50);
    EXPECT_GT(kept, 0) << "a fold in a wide tree keeps the chosen node's cell";

    // Choosing a node hidden under folds opens them and shows it.
    openview(v, s, 78, 18);
    // Nodes are stored in printed order, so the last index is the end of the rightmost path.
    int deep = static_cast<int>(s.nodes.size()) - 1;
    choose(v, s, deep);
    EXPECT_EQ(v.chosen, deep);
    EXPECT_TRUE(cellof(v, s, deep, &col, &row));
}

TEST_F(TreePicture, MovesGoWhereTheReaderLooks) {
    // The tree of three edges: 1 р1 [-; 2 y=8 [3 y=3 [4 y=2 [-; 5 р2]; 6 р2 [-; 7 р3]]; 8 y=9 [9 р3; -]]].
    calculation calc(valuestring(second));
    // Moves depend only on the tree's shape, so no value string is given and the edges stay
    // without numbers.
    shape s = makeshape(root_tree, nullptr);
    ASSERT_EQ(s.nodes.size(), 9u);
    struct {
        // Printed numbers start at 1 and indices at 0, hence the c.from - 1 and v.chosen + 1
        // below. Sideways moves go to the neighbour at the same depth even under another parent,
        // as from 5 to 7; down takes the left child first, as from 3 to 4; a move with nowhere to
        // go stays put, as down from 5.
        int from;
        dir m;
        int to;   // node numbers as printed
    } cases[] = {
        {1, go_down, 2},  {1, go_up, 1},     {1, go_left, 1},  {2, go_down, 3}, {3, go_right, 8},
        {8, go_left, 3},  {8, go_right, 8},  {3, go_down, 4},  {4, go_down, 5}, {5, go_right, 7},
        {6, go_right, 9}, {9, go_left, 6},   {6, go_down, 7},  {7, go_up, 6},   {6, go_up, 3},
        {9, go_up, 8},    {5, go_down, 5},
    };
    view v;
    openview(v, s, 78, 18);
    for (auto& c : cases) {
        choose(v, s, c.from - 1);
        go(v, s, c.m);
        EXPECT_EQ(v.chosen + 1, c.to) << "from " << c.from << " move " << c.m;
    }
    // Down into a folded node opens it.
    choose(v, s, 2);
    // Index 2 is node 3 and index 3 its left child, node 4; a column of -1 in the layout means
    // hidden.
    fold(v, s);
    EXPECT_EQ(v.lay.x[3], -1) << "node 4 hidden under node 3";
    go(v, s, go_down);
    EXPECT_EQ(v.chosen, 3);
    EXPECT_GE(v.lay.x[3], 0);
}

TEST_F(TreePicture, ADescentMarksItsNodesAndBranchesAndNothingElse) {
    std::mt19937 g(8);
    std::vector<seg> es = triangulation(g, 60, 1000, 120);
    std::string values = valuestring(es);
    calculation calc(values);
    for (bool literal : {false, true}) {
        SCOPED_TRACE(literal ? "the tree of trapezium" : "the tree from ranks");
        // The literal tree is built here and must be freed at the end of the round, after the last
        // use of the shape made from it; root_tree must not be freed here.
        list_knots* tree = literal ? maketree_literal() : root_tree;
        shape s = makeshape(tree, values.c_str());
        std::uniform_int_distribution<int> c(0, 999);
        for (int k = 0; k < 40; ++k) {
            float x = float(c(g)), y = float(c(g));
            const list_rebro *lt, *rt;
            std::vector<viewpic::step> steps = viewpic::descent(tree, x, y, &lt, &rt);
            std::vector<const list_knots*> visited;
            for (const viewpic::step& st : steps) visited.push_back(st.node);
            // Turns the nodes visited into indices of the shape. Equal sizes show that none was
            // lost, and the parent check that each step goes down by one level.
            std::vector<int> path = pathof(s, visited);
            ASSERT_EQ(path.size(), steps.size());
            for (std::size_t i = 1; i < path.size(); ++i)
                ASSERT_EQ(s.nodes[static_cast<std::size_t>(path[i])].parent, path[i - 1]) << "a path down the tree";
            view v;
            openview(v, s, 78, 18);
            unfoldall(v, s);
            // openview chooses the root; with no node chosen, the descent is the only thing left
            // to mark.
            v.chosen = -1;
            framed f{v.lay.width, 2 * v.lay.levels - 1, {}};
            v.cols = f.cols, v.rows = f.rows, v.x0 = v.y0 = 0;
            // The current step wanders along the path as k grows: on a path of five nodes, k = 7
            // marks index 2. An empty path gets -1, which also avoids a remainder by zero.
            int step = path.empty() ? -1 : int(k % path.size());
            drawtree(s, v, path, step, f.cells);
            // The marked cells: each path node's label, the branches between them.
            std::vector<char> on(s.nodes.size(), 0);
            for (int i : path) on[static_cast<std::size_t>(i)] = 1;
            for (std::size_t i = 0; i < s.nodes.size(); ++i) {
                // Only the first cell of each label is looked at. The column is valid for every
                // node because the view is fully unfolded.
                int col = v.lay.x[i], row = 2 * s.nodes[i].depth;
                const tcell& t = f.cells[static_cast<std::size_t>(row * f.cols + col)];
                EXPECT_EQ((t.mark & m_path) != 0, on[i] != 0) << "node " << i + 1;
                EXPECT_EQ((t.mark & m_step) != 0, step >= 0 && int(i) == path[static_cast<std::size_t>(step)]);
            }
            for (std::size_t i = 1; i < path.size(); ++i) {
                int kid = path[i];
                // The row just above the child's label, at its middle, is where the corner of its
                // branch stands.
                int col = centre(v.lay, kid), row = 2 * s.nodes[static_cast<std::size_t>(kid)].depth - 1;
                EXPECT_TRUE(f.cells[static_cast<std::size_t>(row * f.cols + col)].mark & m_path) << "the branch into " << kid + 1;
            }
            int branchmarks = 0;
            for (int r = 1; r < f.rows; r += 2)
                for (int cc = 0; cc < f.cols; ++cc)
                    if (f.cells[static_cast<std::size_t>(r * f.cols + cc)].mark & m_path) ++branchmarks;
            // Each branch of the path from its child's corner to its parent's junction.
            int expected = 0;
            // Both ends count, hence the + 1: middles at columns 12 and 20 make nine cells. Each
            // branch of the path has a row to itself, so the sum counts no cell twice, and an
            // equal total means no other branch cell is marked.
            for (std::size_t i = 1; i < path.size(); ++i)
                expected += std::abs(centre(v.lay, path[i]) - centre(v.lay, path[i - 1])) + 1;
            EXPECT_EQ(branchmarks, expected);
        }
        if (literal) deltree(tree);
    }
}

TEST_F(TreePicture, TheMapShowsWhereTheFrameIs) {
    std::mt19937 g(3);
    std::vector<seg> es = triangulation(g, 200, 10000, 500);
    std::string values = valuestring(es);
    calculation calc(values);
    shape s = makeshape(root_tree, values.c_str());
    view v;
    openview(v, s, 78, 18);
    std::vector<tcell> out;
    drawtree(s, v, {}, -1, out);
    // Reads out at the time of the call, so it must follow a drawing.
    auto count = [&](unsigned char ink) {
        int n = 0;
        for (const tcell& t : out) n += t.ink == ink;
        return n;
    };
    EXPECT_EQ(count(t_map) + count(t_mapview), 0) << "a tree that fits has no map";
    unfoldall(v, s);
    ASSERT_GT(v.lay.width, 3 * 78);
    // The frame's part among the map's columns, at the tree's far left and far right.
    auto viewcols = [&] {
        drawtree(s, v, {}, -1, out);
        // Starting values outside the 78 columns: if no cell of the map shows the frame, hi stays
        // -1 and the checks on l1 and r1 fail.
        int lo = 99, hi = -1;
        for (int r = 0; r < v.rows; ++r)
            for (int c = 0; c < v.cols; ++c)
                if (out[static_cast<std::size_t>(r * v.cols + c)].ink == t_mapview) lo = std::min(lo, c), hi = std::max(hi, c);
        return std::make_pair(lo, hi);
    };
    // Far more than the tree's width, so the scroll has to stop at the tree's edge by itself.
    scroll(v, -100000, 0);
    auto [l0, l1] = viewcols();
    scroll(v, 100000, 0);
    auto [r0, r1] = viewcols();
    ASSERT_GE(l1, 0);
    ASSERT_GE(r1, 0);
    EXPECT_LT(l1, r0) << "the frame's mark moves across the map with the scroll";
    // Columns run from 0 to 77 and the map's box takes the last one, which leaves 76 as the last
    // column inside it.
    EXPECT_EQ(r1, 76) << "at the far right, against the map's right side";
    // The last cell of the 18 by 78 frame, in the drawing made at the far right.
    EXPECT_EQ(out[static_cast<std::size_t>(17 * 78 + 77)].ch, 0xD9) << "the map's box in the lower right corner";
}

TEST_F(TreePicture, TheWordsSayWhereTheViewIs) {
    calculation calc(valuestring(second));
    shape s = makeshape(root_tree, nullptr);
    view v;
    openview(v, s, 78, 18);
    EXPECT_EQ(cp866::to_utf8(wheretext(s, v)), "узел 1 из 9, глубина 1 из 5, видны глубины 1-5");
    choose(v, s, 6);
    EXPECT_EQ(cp866::to_utf8(wheretext(s, v)), "узел 7 из 9, глубина 5 из 5, видны глубины 1-5");
    // Of four rows, two at most can hold labels, so with node 7 on the lowest level the depths in
    // view are 4 and 5. Depths in the words count from 1.
    openview(v, s, 78, 4);
    choose(v, s, 6);
    EXPECT_EQ(cp866::to_utf8(wheretext(s, v)), "узел 7 из 9, глубина 5 из 5, видны глубины 4-5");
    EXPECT_EQ(cp866::to_utf8(s.nodes[0].label), "р?") << "no value string: no numbers";
}
