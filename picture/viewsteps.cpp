// The descent of one point through the search tree, node by node, with the region each
// node stands for and what it decided, and the words the view shows for each step.
#include "platform/cp866.h"
#include "geometry/side.h"
#include "picture/viewparts.h"

namespace viewpic {
// The walk of treesearch (the reference) written out: the same entry test, the same exact
// comparisons, with the region of each node kept beside it (a median node halves its slab,
// an edge node takes the point's side of its edge).
std::vector<step> descent(const list_knots* root, float x, float y, const list_rebro** lt,
                          const list_rebro** rt) {
    std::vector<step> out;
    *lt = *rt = nullptr;
    if (y > bymax || y < bymin || !root) return out;
    pic::region g{bymin, bymax, nullptr, nullptr};
    for (const list_knots* k = root; k;) {
        step s{k, g, false};
        if (!k->reb) {
            s.right = !(y <= k->y);
            if (s.right) g.lo = k->y;
            else g.hi = k->y;
            k = s.right ? k->right : k->left;
        } else {
            s.right = !leftof(k->reb, x, y);
            if (s.right) *lt = g.l = k->reb;
            else *rt = g.r = k->reb;
            k = s.right ? k->right : k->left;
        }
        out.push_back(s);
    }
    return out;
}

std::string edgetext(const list_rebro* e) {
    std::string s = "(";
    s += whole(e->a->x) + "," + whole(e->a->y) + ")-(" + whole(e->b->x) + "," + whole(e->b->y) + ")";
    return s;
}

std::string pointname(const pic::point& p) {
    return "Точка "_cp + std::to_string(p.n) + " (" + whole(p.x) + "," + whole(p.y) + ")";
}

std::string walkstart(const pic::point& p, int steps) {
    if (steps == 0) return pointname(p) + ": вне полосы графа, дерево поиска не проходится"_cp;
    return pointname(p) + ": спуск по дереву поиска, шагов "_cp + std::to_string(steps);
}

std::string steptext(const step& s, int number, int total, float x, float y) {
    const list_knots* k = s.node;
    std::string head = "Шаг "_cp + std::to_string(number) + " из "_cp + std::to_string(total) + ": ";
    if (!k->reb) {
        const char* where = s.right ? "точка выше"_cp : y == k->y ? "точка не выше"_cp : "точка ниже"_cp;
        return head + "медиана y = "_cp + whole(k->y) + ", " + where;
    }
    // On the edge itself the comparison counts the point as left of it.
    const list_rebro* e = k->reb;
    bool on = !s.right && online(e->a->x, e->a->y, static_cast<double>(e->b->x) - e->a->x,
                                 static_cast<double>(e->b->y) - e->a->y, x, y);
    const char* where = s.right ? "точка справа"_cp : on ? "точка на ребре, считается слева"_cp : "точка слева"_cp;
    return head + "ребро "_cp + edgetext(k->reb) + ", " + where;
}

std::string answertext(const list_rebro* lt, const list_rebro* rt) {
    std::string none = "отсутствует"_cp;
    return "левая "_cp + (lt ? edgetext(lt) : none) + ", правая "_cp + (rt ? edgetext(rt) : none);
}
}  // namespace viewpic
