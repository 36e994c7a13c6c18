// The SVG picture of the search tree: every node a box with its label ("y=10" for a median
// node, "р3" for an edge node: the edge's number in the form), a row per depth, the
// branches as lines from a parent's box down to its children's, laid out as the tree view
// lays it out (picture/treelayout.cpp); a title with the counts and a legend that says what
// the two branches of each kind of node mean. Each node is a group g.node with the id nN
// (N its number in the printout) and a title saying what it is and its region; each branch
// a line.branch with the id bP-C. Page pixels throughout, UTF-8.
#include "picture/svgtree.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "geometry/geometry.h"
#include "picture/svgparts.h"
#include "picture/tree.h"

using namespace svgpic;

namespace {
const double font = 12, boxh = 30, levelh = 68, margin = 24, minwidth = 600;
const double titlesize = 18, legendsize = 13;
// A viewer opens a document at its own size, and a renderer may refuse more than 32,767
// pixels: a wider tree is given this width, the drawing scaled with it.
const double widest = 32000;

const char* const css = R"(
text{font-family:'DejaVu Sans',Verdana,Arial,sans-serif;fill:#26313b}
.paper{fill:#ffffff}
.branch{stroke:#7f8c99;stroke-width:1.2}
.median rect,.kmedian{fill:#fdf0dd;stroke:#c98a2b;stroke-width:1.2}
.edge rect,.kedge{fill:#e6f0fb;stroke:#1f3a93;stroke-width:1.2}
.median text{fill:#7a4a00}
.edge text{fill:#1f3a93}
.node text{font-size:12px}
.node text.num{font-size:9px;fill:#6b7884}
.title{font-size:18px;font-weight:bold}
.legend{font-size:13px}
.side{font-size:10px;fill:#6b7884}
)";

std::string utf(const std::string& cp) { return cp866::to_utf8(cp); }

std::string whole(float v) { return num(static_cast<double>(v)); }

// The edge's name as the form knows it: its number and its ends.
std::string edgeword(const std::map<const list_rebro*, int>& num, const list_rebro* e) {
    auto it = num.find(e);
    std::string n = it != num.end() && it->second > 0 ? std::to_string(it->second) + " " : "";
    return "ребро " + n + edgename(e);
}

std::string regiontext(const treepic::node& n, const std::map<const list_rebro*, int>& num) {
    std::string t = "область: y от " + whole(n.lo) + " до " + whole(n.hi);
    if (n.l) t += ", правее: " + edgeword(num, n.l);
    if (n.r) t += ", левее: " + edgeword(num, n.r);
    return t;
}

std::string nodetitle(const treepic::shape& s, int i, const std::map<const list_rebro*, int>& num) {
    const treepic::node& n = s.nodes[static_cast<std::size_t>(i)];
    std::string t = "Узел " + std::to_string(i + 1) + ": ";
    if (n.k->reb)
        t += edgeword(num, n.k->reb) + "; левое поддерево — левее ребра, правое — правее";
    else
        t += "медиана y = " + whole(n.k->y) + "; левое поддерево — ниже, правое — выше";
    return t + "; " + regiontext(n, num);
}
}  // namespace

char* svgtree(const char* values, long* len) {
    treepic::shape s = treepic::makeshape(root_tree, values);
    std::map<const list_rebro*, int> numbers;
    for (const treepic::node& n : s.nodes)
        if (n.k->reb) numbers[n.k->reb] = n.edge;

    // The boxes in whole pixels, laid out as the tree view lays out its labels; a large
    // tree's a little closer.
    const bool large = s.nodes.size() > 500;
    const double padx = large ? 3 : 5;
    const int gap = large ? 5 : s.nodes.size() < 40 ? 24 : 8;
    std::vector<int> w(s.nodes.size());
    std::vector<std::string> labels(s.nodes.size());
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        labels[i] = utf(s.nodes[i].label);
        w[i] = static_cast<int>(std::ceil(std::max(textwidth(labels[i], font), textwidth(std::to_string(i + 1), 9)) + 2 * padx));
    }
    treepic::layout lay = treepic::makelayout(s, {}, w, gap);

    const std::size_t edges = s.nodes.size() - static_cast<std::size_t>(s.medians);
    std::string title = s.nodes.empty() ? std::string("Дерево поиска пусто: в графе нет рёбер")
                                        : "Дерево поиска — узлов: " + std::to_string(s.nodes.size()) +
                                              ", из них с ребром: " + std::to_string(edges) +
                                              ", медиан: " + std::to_string(s.medians) +
                                              "; глубина: " + std::to_string(s.levels);
    const char* const legend[] = {
        "y=10 — медиана: разрез полосы на высоте 10; левая ветвь — нижняя полоса (y ≤ 10), правая — верхняя",
        "р3 — ребро 3 формы; левая ветвь — что левее ребра (и на нём), правая — что правее",
        "Число под меткой — номер узла: его место в распечатке дерева. Нет ветви — там пусто («пусто...» в распечатке)",
    };
    const double top = margin + titlesize + 14, treeh = s.levels > 0 ? (s.levels - 1) * levelh + boxh : 0;
    double width = std::max(static_cast<double>(lay.width), textwidth(title, titlesize, true));
    for (const char* l : legend) width = std::max(width, textwidth(l, legendsize));
    width = std::max(width, minwidth);
    const double legendy = top + treeh + 30;
    const double pw = std::ceil(width + 2 * margin), ph = std::ceil(legendy + 3 * 1.5 * legendsize + margin);
    const double shrink = std::min(1.0, widest / pw);
    const double x0 = margin + (width - lay.width) / 2;   // a narrow tree in the middle
    auto bx = [&](int i) { return x0 + lay.x[static_cast<std::size_t>(i)]; };
    auto by = [&](int i) { return top + s.nodes[static_cast<std::size_t>(i)].depth * levelh; };
    auto cx = [&](int i) { return bx(i) + w[static_cast<std::size_t>(i)] / 2.0; };

    doc_start();
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    put("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\"");
    attr("width", std::floor(pw * shrink));
    attr("height", std::ceil(ph * shrink));
    put(" viewBox=\"0 0 " + num(pw) + " " + num(ph) + "\">\n");
    put("<title>Дерево поиска метода трапеций</title>\n<desc>" + title + "</desc>\n");
    put("<style type=\"text/css\"><![CDATA[");
    put(css);
    put("]]></style>\n");
    rect("paper", 0, 0, pw, ph);
    puttext(margin, margin + titlesize, title, "title");

    // The branches first, under the boxes: from the middle of a parent's lower side to the
    // middle of its child's upper side; the first two levels say which side is which.
    put("<g class=\"branches\">\n");
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        const treepic::node& n = s.nodes[i];
        const int kids[2] = {n.left, n.right};
        for (int side = 0; side < 2; ++side) {
            int k = kids[side];
            if (k < 0) continue;
            const int p = static_cast<int>(i);
            const std::string id = "b" + std::to_string(p + 1) + "-" + std::to_string(k + 1);
            const char* what = n.k->reb ? (side ? "правее ребра" : "левее ребра") : (side ? "выше" : "ниже");
            put("<line class=\"branch\" id=\"" + id + "\"");
            attr("x1", cx(p));
            attr("y1", by(p) + boxh);
            attr("x2", cx(k));
            attr("y2", by(k));
            put("><title>Узел " + std::to_string(p + 1) + " → узел " + std::to_string(k + 1) + ": " + what +
                "</title></line>\n");
        }
    }
    put("</g>\n");
    put("<g class=\"sides\">\n");
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        const treepic::node& n = s.nodes[i];
        if (n.depth > 1) continue;
        const int kids[2] = {n.left, n.right};
        for (int side = 0; side < 2; ++side) {
            int k = kids[side];
            if (k < 0) continue;
            const int p = static_cast<int>(i);
            const char* what = n.k->reb ? (side ? "правее" : "левее") : (side ? "выше" : "ниже");
            // Beside the branch, a third of the way down, on its outer side.
            double mx = cx(p) + (cx(k) - cx(p)) / 3, my = by(p) + boxh + (by(k) - by(p) - boxh) / 3;
            puttext(mx + (side ? 4 : -4), my, what, "side", side ? "start" : "end");
        }
    }
    put("</g>\n");

    put("<g class=\"nodes\">\n");
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        const int k = static_cast<int>(i);
        const bool edge = s.nodes[i].k->reb != nullptr;
        put("<g class=\"node " + std::string(edge ? "edge" : "median") + "\" id=\"n" + std::to_string(k + 1) +
            "\"><title>" + nodetitle(s, k, numbers) + "</title>\n");
        put("<rect");
        attr("x", bx(k));
        attr("y", by(k));
        attr("width", w[i]);
        attr("height", boxh);
        attr("rx", edge ? 2 : 9);
        put("/>\n");
        puttext(cx(k), by(k) + 14, labels[i], "label", "middle");
        puttext(cx(k), by(k) + boxh - 5, std::to_string(k + 1), "num", "middle");
        put("</g>\n");
    }
    put("</g>\n");

    put("<g class=\"legend\">\n");
    for (int k = 0; k < 3; ++k) {
        double y = legendy + k * 1.5 * legendsize;
        if (k < 2) {
            put("<rect class=\"" + std::string(k == 0 ? "kmedian" : "kedge") + "\"");
            attr("x", margin);
            attr("y", y - legendsize + 1);
            attr("width", 22);
            attr("height", legendsize + 2);
            attr("rx", k == 0 ? 7 : 2);
            put("/>\n");
        }
        puttext(margin + 30, y, legend[k], "legend");
    }
    put("</g>\n</svg>\n");
    return doc_take(len);
}
