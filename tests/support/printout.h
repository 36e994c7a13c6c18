// The printout of the search tree read back out of a results text, as a reader of it sees
// the tree: every node's first line (its edge or split value), its left subtree, its line
// with the star, its right subtree; "пусто..." for an empty one. Nodes are numbered in the
// order of their first lines, from 1.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "console/types.h"
#include "tests/support/edgesets.h"
#include "tests/support/lines.h"

struct printed {
    int number = 0;
    bool edge = false;
    int c[4] = {0, 0, 0, 0};   // an edge node's edge as printed: lower end, upper end
    long y = 0;                // a median node's split value
    std::unique_ptr<printed> kid[2];
};

struct printout {
    std::unique_ptr<printed> root;   // none for an empty tree
    int nodes = 0;
    std::string fault;               // where the text is not a printout, "" when it is
};

namespace printout_detail {
struct reader {
    std::vector<std::string> lines;
    std::size_t at = 0;
    int nodes = 0;
    std::string fault;

    bool take(const std::string& head, std::string* rest) {
        if (at >= lines.size() || lines[at].rfind(head, 0) != 0) {
            if (fault.empty())
                fault = "line " + std::to_string(at + 3) + ": \"" + (at < lines.size() ? lines[at] : "") +
                        "\", expected \"" + head + "\"";
            return false;
        }
        if (rest) *rest = lines[at].substr(head.size());
        ++at;
        return true;
    }
    static std::vector<long> numbers(const std::string& s) {
        std::vector<long> v;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') continue;
            bool neg = i > 0 && s[i - 1] == '-';
            long x = 0;
            for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) x = x * 10 + (s[i] - '0');
            v.push_back(neg ? -x : x);
        }
        return v;
    }
    std::unique_ptr<printed> tree() {
        if (at < lines.size() && lines[at].rfind(" пусто...", 0) == 0) {
            ++at;
            return nullptr;
        }
        auto n = std::make_unique<printed>();
        std::string rest;
        if (at < lines.size() && lines[at].rfind(" Ребро : ", 0) == 0) {
            take(" Ребро : ", &rest);
            std::vector<long> v = numbers(rest);
            if (v.size() != 4 && fault.empty()) fault = "line " + std::to_string(at + 2) + ": not four coordinates";
            for (std::size_t k = 0; k < 4 && k < v.size(); ++k) n->c[k] = static_cast<int>(v[k]);
            n->edge = true;
        } else {
            if (!take(" Медиана : ", &rest)) return nullptr;
            std::vector<long> v = numbers(rest);
            if (v.size() != 1 && fault.empty()) fault = "line " + std::to_string(at + 2) + ": not one split value";
            n->y = v.empty() ? 0 : v[0];
        }
        n->number = ++nodes;
        if (!take(" Левое поддерево :", nullptr)) return nullptr;
        n->kid[0] = tree();
        if (!fault.empty()) return nullptr;
        if (!take(n->edge ? " *  Ребро : " : " * Медиана : ", nullptr)) return nullptr;
        if (!take(" Правое поддерево :", nullptr)) return nullptr;
        n->kid[1] = tree();
        return n;
    }
};
}  // namespace printout_detail

// The printout in the results text from `first`: its first two lines are the preprocessing's
// message and an empty one, the tree follows to the end.
inline printout readprintout(const list* first) {
    printout_detail::reader r;
    int row = 0;
    for (const list* l = first; l; l = l->next, ++row)
        if (row >= 2) r.lines.push_back(line_trim(l->dat).substr(1));   // the text from column 1
    printout p;
    p.root = r.tree();
    p.nodes = r.nodes;
    p.fault = r.fault;
    if (p.fault.empty() && r.at != r.lines.size()) p.fault = "text after the printout";
    return p;
}

// The numbers the form gives the edges of its entries, by their ends, lower end first: the
// number of the first entry (the one the graph keeps); horizontal ones left out.
inline std::map<std::tuple<int, int, int, int>, int> formnumbers(const std::vector<seg>& entries) {
    std::map<std::tuple<int, int, int, int>, int> m;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const seg& e = entries[i];
        if (e.y0 == e.y1) continue;
        bool up = e.y0 < e.y1;
        m.emplace(up ? std::make_tuple(e.x0, e.y0, e.x1, e.y1) : std::make_tuple(e.x1, e.y1, e.x0, e.y0),
                  static_cast<int>(i) + 1);
    }
    return m;
}
