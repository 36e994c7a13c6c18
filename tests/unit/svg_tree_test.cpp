// The SVG picture of the search tree parsed back and held to the printout: every node once,
// numbered as the printout numbers it and labelled with its split value or its edge's number
// in the form, every branch once from a parent down to its child on the child's side, boxes
// of one depth apart; and a tree too wide for a renderer given a width it can render.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "memory/alloc.h"
#include "picture/svgtree.h"
#include "platform/script.h"
#include "tests/support/edgesets.h"
#include "tests/support/picture.h"
#include "tests/support/printout.h"
#include "tests/support/calctext.h"
#include "tests/support/xml.h"

namespace {
struct box {
    // x and y are the corner with the smallest coordinates and y grows downwards, so y + h is the
    // lower side.
    double x, y, w, h;
    // Branches meet a box at this middle: x 10 and w 45 give 32.5.
    double cx() const { return x + w / 2; }
};

// What the printout alone says of one node, so that the picture is held to a source other than
// itself.
struct want {
    std::string label;
    int depth;
    int kid[2] = {0, 0};   // node numbers, 0 for none
};

// Walks the tree parent first and files each node under its printed number; a null child ends the
// descent.
void collect(const printed* p, int depth, const std::map<std::tuple<int, int, int, int>, int>& number,
             std::map<int, want>& out) {
    if (!p) return;
    want w;
    if (p->edge) {
        auto it = number.find({p->c[0], p->c[1], p->c[2], p->c[3]});
        // An edge whose four coordinates are no key of the map gets number 0, and the walk goes
        // on.
        w.label = "р" + std::to_string(it == number.end() ? 0 : it->second);
    } else {
        w.label = "y=" + std::to_string(p->y);
    }
    w.depth = depth;
    // 0 can stand for a missing child only while no node is numbered 0.
    for (int s = 0; s < 2; ++s) w.kid[s] = p->kid[s] ? p->kid[s]->number : 0;
    out[p->number] = w;
    for (int s = 0; s < 2; ++s) collect(p->kid[s].get(), depth + 1, number, out);
}

std::string document(const std::string& values) {
    long n = 0;
    char* doc = svgtree(values.c_str(), &n);
    // The text is copied by its returned length before the buffer is given back with sfree.
    std::string s(doc, static_cast<std::size_t>(n));
    sfree(doc);
    return s;
}

// The four coordinates are drawn independently, so crossings, shared ends and horizontal edges can
// all turn up; side is included, so 15 gives 16 values.
std::vector<seg> crowded(std::mt19937& g, int n, int side) {
    std::uniform_int_distribution<int> c(0, side);
    std::vector<seg> es;
    for (int k = 0; k < n; ++k) es.push_back({c(g), c(g), c(g), c(g)});
    return es;
}
}  // namespace

TEST(SvgTree, EveryNodeAndEveryBranchOfThePrintout) {
    plat_script({});
    // One fixed seed feeds the generated cases in turn, so changing how much crowded draws also
    // changes the set made after it.
    std::mt19937 g(17);
    struct {
        std::vector<seg> es;
        const char* what;
    } cases[] = {
        {{{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}}, "the built-in example"},
        {{{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}}, "three edges, two of them inner"},
        {{{0, 5, 9, 5}, {0, 0, 0, 10}, {0, 10, 0, 0}, {5, 0, 5, 10}}, "a horizontal edge and a repeat"},
        {segments(g, 120, 3000, 400), "120 short edges apart"},
        {crowded(g, 50, 15), "50 edges crowded on a grid"},
        {triangulation(g, 400, 10000, 999), "999 edges"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string values = valuestring(c.es);
        calculation calc(values);
        printout p = readprintout(calc.text.first);
        ASSERT_EQ(p.fault, "");
        std::map<int, want> wanted;
        collect(p.root.get(), 0, formnumbers(c.es), wanted);

        // The picture is made from the same string as the calculation, so both describe one tree.
        xml_doc d = xml_parse(document(values));
        ASSERT_EQ(d.error, "");
        const double width = attr_num(*d.root, "width");
        EXPECT_LE(width, 32767) << "a width a renderer takes";
        std::vector<double> vb = num_list(d.root->attrs.at("viewBox"));
        ASSERT_EQ(vb.size(), 4u);
        // The tolerance is on the ratio itself: a viewBox 4000 by 1000 shown 2000 wide needs a
        // height near 500, and 521 (0.2605 against 0.25) fails.
        EXPECT_NEAR(attr_num(*d.root, "height") / width, vb[3] / vb[2], 0.01) << "scaled alike both ways";

        std::map<int, box> boxes;
        for (const xml_node* n : elements(*d.root, "g", "node")) {
            std::string id = n->attrs.at("id");
            ASSERT_EQ(id[0], 'n');
            int k = std::stoi(id.substr(1));
            // Must stop here for an unknown number: wanted[k] below would insert an empty entry
            // and upset the count of nodes.
            ASSERT_TRUE(wanted.count(k)) << id;
            // A repeat would only overwrite its entry in the map, so the final count could not
            // show it.
            EXPECT_FALSE(boxes.count(k)) << id << " twice";
            const xml_node* r = n->child("rect");
            ASSERT_TRUE(r);
            boxes[k] = {attr_num(*r, "x"), attr_num(*r, "y"), attr_num(*r, "width"), attr_num(*r, "height")};
            std::string label, number;
            // The text of class num is the number and any other text the label; the last of each
            // kind is kept.
            for (auto& t : n->kids)
                if (t->name == "text") (t->has_class("num") ? number : label) = t->text;
            EXPECT_EQ(label, wanted[k].label) << id;
            EXPECT_EQ(number, std::to_string(k)) << id;
            // Split labels begin with y and edge labels with a Cyrillic letter, so the first byte
            // tells them apart.
            EXPECT_EQ(n->has_class("edge"), wanted[k].label[0] != 'y') << id;
            // The colon keeps node 1 from being found in the title of node 12.
            EXPECT_NE(title_of(*n).find("Узел " + std::to_string(k) + ": "), std::string::npos) << id;
        }
        // Drawn nodes are already known to be wanted, so equal counts mean that none is missing.
        EXPECT_EQ(boxes.size(), wanted.size()) << "every node";

        std::set<std::pair<int, int>> branches;
        for (const xml_node* l : elements(*d.root, "line", "branch")) {
            int a = 0, b = 0;
            // An id such as b3-7 reads as parent 3 and child 7.
            ASSERT_EQ(std::sscanf(l->attrs.at("id").c_str(), "b%d-%d", &a, &b), 2);
            EXPECT_TRUE(branches.insert({a, b}).second) << "branch " << a << "-" << b << " twice";
            ASSERT_TRUE(boxes.count(a) && boxes.count(b));
            const box &pa = boxes[a], &ch = boxes[b];
            EXPECT_DOUBLE_EQ(attr_num(*l, "x1"), pa.cx());
            EXPECT_DOUBLE_EQ(attr_num(*l, "y1"), pa.y + pa.h) << "from the parent's lower side";
            EXPECT_DOUBLE_EQ(attr_num(*l, "x2"), ch.cx());
            EXPECT_DOUBLE_EQ(attr_num(*l, "y2"), ch.y) << "to the child's upper side";
        }
        // Counted from the printout's children; with each of them found among the branches, equal
        // totals rule out extra ones.
        std::size_t expected = 0;
        for (auto& [k, w] : wanted)
            for (int s = 0; s < 2; ++s) {
                if (!w.kid[s]) continue;
                ++expected;
                EXPECT_TRUE(branches.count({k, w.kid[s]})) << "branch " << k << "-" << w.kid[s];
                // Below its parent, on its side of the parent's middle.
                const box &pa = boxes[k], &ch = boxes[w.kid[s]];
                EXPECT_GT(ch.y, pa.y + pa.h);
                if (s == 0) {
                    EXPECT_LT(ch.cx(), pa.cx()) << k << " left " << w.kid[s];
                } else {
                    EXPECT_GT(ch.cx(), pa.cx()) << k << " right " << w.kid[s];
                }
            }
        EXPECT_EQ(branches.size(), expected) << "no branch the printout has not";

        // Boxes of one depth stand apart, in a row.
        std::map<int, std::vector<box>> rows;
        // The depth comes from the printout and not from y, so a box drawn in the wrong row is
        // caught.
        for (auto& [k, b] : boxes) rows[wanted[k].depth].push_back(b);
        for (auto& [depth, r] : rows) {
            // Once sorted by left side, comparing neighbours is enough to keep all boxes of the
            // row apart.
            std::sort(r.begin(), r.end(), [](const box& a, const box& b) { return a.x < b.x; });
            for (std::size_t i = 1; i < r.size(); ++i) {
                EXPECT_EQ(r[i].y, r[0].y);
                // Touching fails too: after a box at 0 of width 40 the next must start beyond 40.
                EXPECT_GT(r[i].x, r[i - 1].x + r[i - 1].w) << "depth " << depth;
            }
        }
        // EXPECT failures do not end the loop by themselves; this stops before the next set.
        if (testing::Test::HasFailure()) return;
    }
}

TEST(SvgTree, AnEmptyTreeSaysSo) {
    plat_script({});
    // The only edge is horizontal, both ends at height 1, and such edges are not stored, so the
    // tree has no nodes.
    calculation calc(valuestring({{1, 1, 9, 1}}));
    xml_doc d = xml_parse(document(calc.values));
    ASSERT_EQ(d.error, "");
    EXPECT_TRUE(elements(*d.root, "g", "node").empty());
    bool said = false;
    // One text anywhere in the picture containing the word is enough.
    d.root->each([&](const xml_node& n) { said |= n.name == "text" && n.text.find("пусто") != std::string::npos; });
    EXPECT_TRUE(said);
}
