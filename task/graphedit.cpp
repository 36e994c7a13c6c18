// The edits of the input data's graph: each a few changes of the value string's bytes
// (the count, the values of the edges it touches), checked first by the program's exact
// crossing check over the graph it would leave; undone by the same changes in reverse.
#include "task/graphedit.h"

#include <algorithm>
#include <cmath>

#include "platform/cp866.h"
#include "geometry/crossing.h"
#include "textmem/values.h"

namespace {
constexpr char sep = '\x01';
constexpr std::size_t notewidth = 74;   // the comment window's line

// Where the values of a value string lie: the start of every value, read as the
// computation reads them (a value ends at its separator; an empty end after the last
// separator is no value), and how many edges the computation takes from them: as many as
// the count says, as far as whole edges of four values reach.
struct layout {
    std::vector<std::size_t> at;   // the start of each value
    int edges = 0;
};

layout lay(const std::string& s) {
    layout l;
    for (std::size_t p = 0; p < s.size();) {
        l.at.push_back(p);
        std::size_t e = s.find(sep, p);
        if (e == std::string::npos) break;
        p = e + 1;
    }
    long count = l.at.empty() ? 0 : std::max(0, valtoi(s.c_str()));
    l.edges = static_cast<int>(std::min<long>(count, (static_cast<long>(l.at.size()) - 1) / 4));
    return l;
}

// Value v's bytes without its separator.
std::size_t valend(const std::string& s, const layout& l, std::size_t v) {
    std::size_t e = s.find(sep, l.at[v]);
    return e == std::string::npos ? s.size() : e;
}

// Where the values after value v begin: the next value's start, or the string's end.
std::size_t after(const std::string& s, const layout& l, std::size_t v) {
    return v + 1 < l.at.size() ? l.at[v + 1] : s.size();
}

std::vector<gedge> edgesof(const std::string& s) {
    std::vector<int> c = valedges(s.c_str());
    std::vector<gedge> es;
    for (std::size_t k = 0; k < c.size(); k += 4) es.push_back({{c[k], c[k + 1]}, {c[k + 2], c[k + 3]}});
    return es;
}

void apply(std::string& s, const gsplice& p) { s.replace(p.at, p.out.size(), p.in); }
void unapply(std::string& s, const gsplice& p) { s.replace(p.at, p.in.size(), p.out); }

// Makes the change and records it in e.
void change(std::string& s, gedit& e, std::size_t at, std::size_t n, std::string in) {
    gsplice p{at, s.substr(at, n), std::move(in)};
    apply(s, p);
    e.parts.push_back(std::move(p));
}

// The count's value made n.
void setcount(std::string& s, gedit& e, int n) {
    layout l = lay(s);
    change(s, e, 0, l.at.empty() ? 0 : valend(s, l, 0), std::to_string(n));
}

std::string pt(gpt p) {
    std::string s = "(";   // appended: GCC 12 at -O3 warns falsely at "(" + a temporary string
    s += std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}
std::string edgetext(const gedge& e) { return pt(e.a) + "-" + pt(e.b); }

bool same(gpt p, gpt q) { return p.x == q.x && p.y == q.y; }
bool repeat(const gedge& e, const gedge& f) {
    return (same(e.a, f.a) && same(e.b, f.b)) || (same(e.a, f.b) && same(e.b, f.a));
}
bool flat(const gedge& e) { return e.a.y == e.b.y; }
bool onfield(gpt p) { return p.x >= 0 && p.y >= 0 && p.x <= edit_maxcoord && p.y <= edit_maxcoord; }

bool refuse(graphedit* g, std::string why) {
    g->note = std::move(why);
    return false;
}

// An edit made: the redo list dropped, the edges read again.
void made(graphedit* g, gedit e) {
    g->note = e.note;
    g->done.push_back(std::move(e));
    g->undone.clear();
    g->edges = edgesof(g->values);
}

std::vector<int> flatvalues(const std::vector<gedge>& es) {
    std::vector<int> v;
    v.reserve(4 * es.size());
    for (const gedge& e : es) v.insert(v.end(), {e.a.x, e.a.y, e.b.x, e.b.y});
    return v;
}

// The first meeting of an edge of `changed` (indices into es, ascending) with another
// edge of es, by the program's crossing check. The graph the edit would leave is checked
// whole; a meeting of two edges the edit leaves alone there (the data were no planar graph
// to begin with) may hide one of a changed edge, which each pair with a changed edge is
// then checked for.
meeting firstchanged(const std::vector<gedge>& es, const std::vector<int>& changed) {
    auto ischanged = [&](long number) {
        return std::binary_search(changed.begin(), changed.end(), static_cast<int>(number - 1));
    };
    std::vector<int> v = flatvalues(es);
    meeting m = findmeeting(v.data(), static_cast<long>(es.size()));
    if (m.kind == mk_none || ischanged(m.e1) || ischanged(m.e2)) return m;
    for (int c : changed)
        for (int j = 0; j < static_cast<int>(es.size()); ++j) {
            if (j == c || (ischanged(j + 1) && j < c)) continue;
            int lo = std::min(c, j), hi = std::max(c, j);
            std::vector<int> two = flatvalues({es[static_cast<std::size_t>(lo)], es[static_cast<std::size_t>(hi)]});
            meeting p = findmeeting(two.data(), 2);
            if (p.kind == mk_none) continue;
            p.e1 = lo + 1;
            p.e2 = hi + 1;
            return p;
        }
    return meeting{};
}

// "Ребро [N] пересекло бы ребро M в точке (x,y)": who is the edge of the edit (its
// number when it has one already), M the other one.
std::string meetnote(const meeting& m, const std::vector<int>& changed, bool numbered) {
    bool first = std::binary_search(changed.begin(), changed.end(), static_cast<int>(m.e1 - 1));
    long mine = first ? m.e1 : m.e2, other = first ? m.e2 : m.e1;
    std::string who = numbered ? "Ребро "_cp + std::to_string(mine) : "Ребро"_cp;
    std::string o = std::to_string(other);
    std::string what = m.kind == mk_cross   ? " пересекло бы ребро "_cp + o
                       : m.kind == mk_touch ? " коснулось бы ребра "_cp + o
                                            : " перекрыло бы ребро "_cp + o;
    return who + what + " в точке "_cp + meetpoint(m);
}

// The edges' numbers as a list, or their count where the list would not fit in room.
std::string numbers(const std::vector<int>& changed, std::size_t room) {
    std::string one = changed.size() == 1 ? "ребро "_cp : "рёбра "_cp;
    std::string list;
    for (int c : changed) list += (list.empty() ? "" : ", ") + std::to_string(c + 1);
    if ((one + list).size() <= room) return one + list;
    return "рёбер: "_cp + std::to_string(changed.size());
}

// The longest prefix the undo and redo notes give a note.
constexpr std::size_t prefixroom = 11;
}  // namespace

void editopen(graphedit* g, const char* values) {
    *g = graphedit{};
    g->opened = values ? values : "";
    g->values = g->opened;
    g->edges = edgesof(g->values);
}

bool editadd(graphedit* g, gpt a, gpt b) {
    const gedge e{a, b};
    for (gpt p : {a, b})
        if (!onfield(p)) return refuse(g, "Точка "_cp + pt(p) + " вне поля: координаты от 0 до 9999"_cp);
    if (static_cast<int>(g->edges.size()) >= edit_maxedges)
        return refuse(g, "Ребро не добавлено: в форме не больше 999 рёбер"_cp);
    if (same(a, b)) return refuse(g, "Ребро не добавлено: его концы совпадают "_cp + pt(a));
    if (flat(e)) return refuse(g, "Ребро "_cp + edgetext(e) + " горизонтально: вычисления его отбросят"_cp);
    for (std::size_t k = 0; k < g->edges.size(); ++k)
        if (repeat(e, g->edges[k])) return refuse(g, "Такое ребро уже есть: ребро "_cp + std::to_string(k + 1));
    std::vector<gedge> es = g->edges;
    es.push_back(e);
    const std::vector<int> mine = {static_cast<int>(es.size()) - 1};
    meeting m = firstchanged(es, mine);
    if (m.kind != mk_none) return refuse(g, meetnote(m, mine, false));

    int n = static_cast<int>(g->edges.size());
    gedit ed;
    std::string& s = g->values;
    setcount(s, ed, n + 1);
    layout l = lay(s);
    // After the last edge the computation reads, before any values past it.
    std::size_t at = n > 0 ? after(s, l, 4 * static_cast<std::size_t>(n)) : l.at.size() > 1 ? l.at[1] : s.size();
    std::string in;
    if (at == s.size() && (s.empty() || s.back() != sep)) in += sep;
    for (int v : {a.x, a.y, b.x, b.y}) in += std::to_string(v) + sep;
    change(s, ed, at, 0, in);
    ed.note = "Ребро "_cp + std::to_string(n + 1) + ": " + edgetext(e) + " добавлено"_cp;
    made(g, std::move(ed));
    return true;
}

bool editdelete(graphedit* g, int number) {
    int n = static_cast<int>(g->edges.size());
    if (number < 1 || number > n) return refuse(g, "Нет ребра с номером "_cp + std::to_string(number));
    gedge e = g->edges[static_cast<std::size_t>(number - 1)];
    gedit ed;
    std::string& s = g->values;
    layout l = lay(s);
    std::size_t first = 1 + 4 * static_cast<std::size_t>(number - 1);
    std::size_t from = l.at[first], to = after(s, l, first + 3);
    change(s, ed, from, to - from, "");
    setcount(s, ed, n - 1);
    ed.note = "Ребро "_cp + std::to_string(number) + ": " + edgetext(e) + " удалено"_cp;
    made(g, std::move(ed));
    return true;
}

bool editmove(graphedit* g, gpt from, gpt to) {
    std::vector<int> mine;
    std::vector<gedge> es = g->edges;
    for (std::size_t k = 0; k < es.size(); ++k) {
        gedge& e = es[k];
        bool at = false;
        for (gpt* p : {&e.a, &e.b})
            if (same(*p, from)) *p = to, at = true;
        if (at) mine.push_back(static_cast<int>(k));
    }
    if (mine.empty()) return refuse(g, "В точке "_cp + pt(from) + " нет вершины"_cp);
    if (same(from, to)) return refuse(g, "Вершина "_cp + pt(from) + " осталась на месте"_cp);
    if (!onfield(to)) return refuse(g, "Точка "_cp + pt(to) + " вне поля: координаты от 0 до 9999"_cp);
    for (int c : mine) {
        const gedge& was = g->edges[static_cast<std::size_t>(c)];
        const gedge& e = es[static_cast<std::size_t>(c)];
        std::string who = "Ребро "_cp + std::to_string(c + 1);
        if (same(e.a, e.b) && !same(was.a, was.b)) return refuse(g, who + " стянулось бы в точку "_cp + pt(to));
        // An edge the graph dropped already may stay horizontal: it is dropped as before.
        if (flat(e) && !flat(was)) return refuse(g, who + " стало бы горизонтальным: вычисления его отбросят"_cp);
        for (std::size_t k = 0; k < es.size(); ++k)
            if (static_cast<int>(k) != c && repeat(e, es[k]) && !repeat(was, g->edges[k]))
                return refuse(g, who + " совпало бы с ребром "_cp + std::to_string(k + 1));
    }
    meeting m = firstchanged(es, mine);
    if (m.kind != mk_none) return refuse(g, meetnote(m, mine, true));

    // The values at `from` replaced from the string's end backwards, so that each change
    // leaves the offsets of those still to come as they were.
    gedit ed;
    std::string& s = g->values;
    layout l = lay(s);
    for (auto c = mine.rbegin(); c != mine.rend(); ++c) {
        const gedge& was = g->edges[static_cast<std::size_t>(*c)];
        std::size_t first = 1 + 4 * static_cast<std::size_t>(*c);
        for (int end = 1; end >= 0; --end) {
            if (!same(end ? was.b : was.a, from)) continue;
            for (int j = 1; j >= 0; --j) {
                std::size_t v = first + 2 * static_cast<std::size_t>(end) + static_cast<std::size_t>(j);
                change(s, ed, l.at[v], valend(s, l, v) - l.at[v], std::to_string(j ? to.y : to.x));
            }
        }
    }
    std::string head = "Вершина "_cp + pt(from) + " перенесена в "_cp + pt(to) + ": ";
    ed.note = head + numbers(mine, notewidth - prefixroom - head.size());
    made(g, std::move(ed));
    return true;
}

bool editundo(graphedit* g) {
    if (g->done.empty()) return refuse(g, "Отменять нечего: данные как при открытии схемы"_cp);
    gedit e = std::move(g->done.back());
    g->done.pop_back();
    for (auto p = e.parts.rbegin(); p != e.parts.rend(); ++p) unapply(g->values, *p);
    g->edges = edgesof(g->values);
    g->note = "Отменено: "_cp + e.note;
    g->undone.push_back(std::move(e));
    return true;
}

bool editredo(graphedit* g) {
    if (g->undone.empty()) return refuse(g, "Повторять нечего"_cp);
    gedit e = std::move(g->undone.back());
    g->undone.pop_back();
    for (const gsplice& p : e.parts) apply(g->values, p);
    g->edges = edgesof(g->values);
    g->note = "Повторено: "_cp + e.note;
    g->done.push_back(std::move(e));
    return true;
}

bool editdropall(graphedit* g) {
    if (g->done.empty()) return refuse(g, "Правок нет: данные как при открытии схемы"_cp);
    std::size_t n = g->done.size();
    while (!g->done.empty()) editundo(g);
    g->note = "Отменены все правки ("_cp + std::to_string(n) + "): данные как при открытии схемы"_cp;
    return true;
}

bool edited(const graphedit& g) { return g.values != g.opened; }

bool vertexin(const graphedit& g, const gbox& b, gpt* v) {
    double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, best = INFINITY;
    for (const gedge& e : g.edges)
        for (gpt p : {e.a, e.b}) {
            if (p.x < b.x0 || p.x > b.x1 || p.y < b.y0 || p.y > b.y1) continue;
            double d = std::hypot(p.x - cx, p.y - cy);
            if (d < best) best = d, *v = p;
        }
    return best < INFINITY;
}

int edgein(const graphedit& g, const gbox& b) {
    double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, best = INFINITY;
    int found = 0;
    for (std::size_t k = 0; k < g.edges.size(); ++k) {
        const gedge& e = g.edges[k];
        double ax = e.a.x, ay = e.a.y, dx = e.b.x - ax, dy = e.b.y - ay;
        // The part of the edge within the box (Liang-Barsky), and its point nearest the centre.
        double t0 = 0, t1 = 1;
        const double d[2] = {dx, dy}, o[2] = {ax, ay}, lo[2] = {b.x0, b.y0}, hi[2] = {b.x1, b.y1};
        bool in = true;
        for (int j = 0; j < 2 && in; ++j) {
            if (d[j] == 0) {
                in = o[j] >= lo[j] && o[j] <= hi[j];
                continue;
            }
            double p = (lo[j] - o[j]) / d[j], q = (hi[j] - o[j]) / d[j];
            if (p > q) std::swap(p, q);
            t0 = std::max(t0, p);
            t1 = std::min(t1, q);
            in = t0 <= t1;
        }
        if (!in) continue;
        double len = dx * dx + dy * dy;
        double t = len > 0 ? std::clamp(((cx - ax) * dx + (cy - ay) * dy) / len, t0, t1) : 0;
        double dist = std::hypot(ax + t * dx - cx, ay + t * dy - cy);
        if (dist < best) best = dist, found = static_cast<int>(k) + 1;
    }
    return found;
}
