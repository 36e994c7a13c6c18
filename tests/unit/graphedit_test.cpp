// The editing of the graph: a table of edits of every kind and every refusal against the
// value string each must leave and the note it gives, undo and redo through every state
// byte for byte; values in unusual shapes keep their bytes where no edit touched them and
// are read by the computation as the edits left them; random edits on a small grid against
// a brute-force check of every pair of edges.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "task/graphedit.h"
#include "tests/support/edgesets.h"
#include "textmem/values.h"

namespace {
// "4/10/" -> "4\x01" "10\x01".
std::string vals(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '/') c = '\x01';
    return r;
}

std::string shown(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c == '\x01') c = '/';
    return cp866::to_utf8(r);
}

// The edges as the computation reads the values, value by value: the count, then four
// values an edge while the string lasts, a short last edge left out.
std::vector<gedge> computed(const std::string& values) {
    std::vector<gedge> es;
    const char* p = values.c_str();
    int cnt = valnext(&p);
    for (int i = 0; i < cnt && *p; ++i) {
        int e[4];
        int k = 0;
        for (; k < 4 && *p; ++k) e[k] = valnext(&p);
        if (k < 4) break;
        es.push_back({{e[0], e[1]}, {e[2], e[3]}});
    }
    return es;
}

bool sameedges(const std::vector<gedge>& a, const std::vector<gedge>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k].a.x != b[k].a.x || a[k].a.y != b[k].a.y || a[k].b.x != b[k].b.x || a[k].b.y != b[k].b.y)
            return false;
    return true;
}

enum op { add, del, mv };
struct step {
    op kind;
    gpt p, q;            // add: the ends; move: from, to; delete: p.x the number
    bool made;
    const char* values;  // after the step, '/' for the separator
    const char* note;
};

bool run(graphedit* g, const step& s) {
    switch (s.kind) {
    case add: return editadd(g, s.p, s.q);
    case del: return editdelete(g, s.p.x);
    default: return editmove(g, s.p, s.q);
    }
}

// Two triangles' sides and a horizontal edge, which the computation drops: edges 1 and 2
// meet at (10,20), edge 3 runs along the bottom.
const char* const start = "3/0/0/10/20/10/20/20/0/20/0/0/0/";

const step table[] = {
    {add, {30, 0}, {30, 20}, true, "4/0/0/10/20/10/20/20/0/20/0/0/0/30/0/30/20/",
     "Ребро 4: (30,0)-(30,20) добавлено"},
    {add, {25, 10}, {35, 10}, false, nullptr, "Ребро (25,10)-(35,10) горизонтально: вычисления его отбросят"},
    {add, {25, 5}, {35, 15}, false, nullptr, "Ребро пересекло бы ребро 4 в точке (30,10)"},
    {add, {30, 10}, {40, 30}, false, nullptr, "Ребро коснулось бы ребра 4 в точке (30,10)"},
    {add, {40, 30}, {30, 10}, false, nullptr, "Ребро коснулось бы ребра 4 в точке (30,10)"},
    {add, {30, 5}, {30, 30}, false, nullptr, "Ребро перекрыло бы ребро 4 в точке (30,5)"},
    {add, {30, 20}, {30, 0}, false, nullptr, "Такое ребро уже есть: ребро 4"},
    {add, {7, 7}, {7, 7}, false, nullptr, "Ребро не добавлено: его концы совпадают (7,7)"},
    {add, {0, 0}, {10000, 5}, false, nullptr, "Точка (10000,5) вне поля: координаты от 0 до 9999"},
    // From two vertices that other edges end at: shared ends are no meeting.
    {add, {10, 20}, {30, 0}, true, "5/0/0/10/20/10/20/20/0/20/0/0/0/30/0/30/20/10/20/30/0/",
     "Ребро 5: (10,20)-(30,0) добавлено"},
    // Edges 2 and 5 are both crossed; the lower crossing is named, in two places.
    {add, {12, 0}, {14, 30}, false, nullptr, "Ребро пересекло бы ребро 2 в точке (12.94,14.12)"},
    // Ending on the horizontal edge: the computation drops that edge, so nothing meets.
    {add, {5, 0}, {5, 5}, true, "6/0/0/10/20/10/20/20/0/20/0/0/0/30/0/30/20/10/20/30/0/5/0/5/5/",
     "Ребро 6: (5,0)-(5,5) добавлено"},
    {del, {1, 0}, {}, true, "5/10/20/20/0/20/0/0/0/30/0/30/20/10/20/30/0/5/0/5/5/", "Ребро 1: (0,0)-(10,20) удалено"},
    {del, {6, 0}, {}, false, nullptr, "Нет ребра с номером 6"},
    {del, {0, 0}, {}, false, nullptr, "Нет ребра с номером 0"},
    // Edges now: 1 (10,20)-(20,0), 2 (20,0)-(0,0), 3 (30,0)-(30,20), 4 (10,20)-(30,0), 5 (5,0)-(5,5).
    {mv, {30, 0}, {40, 0}, true, "5/10/20/20/0/20/0/0/0/40/0/30/20/10/20/40/0/5/0/5/5/",
     "Вершина (30,0) перенесена в (40,0): рёбра 3, 4"},
    {mv, {40, 0}, {30, 20}, false, nullptr, "Ребро 3 стянулось бы в точку (30,20)"},
    {mv, {40, 0}, {50, 20}, false, nullptr, "Ребро 3 стало бы горизонтальным: вычисления его отбросят"},
    {mv, {5, 5}, {25, 5}, false, nullptr, "Ребро 5 пересекло бы ребро 1 в точке (18.33,3.33)"},
    {mv, {5, 5}, {15, 10}, false, nullptr, "Ребро 5 коснулось бы ребра 1 в точке (15,10)"},
    {mv, {9, 9}, {1, 1}, false, nullptr, "В точке (9,9) нет вершины"},
    {mv, {20, 0}, {20, 0}, false, nullptr, "Вершина (20,0) осталась на месте"},
    {mv, {20, 0}, {20, 10000}, false, nullptr, "Точка (20,10000) вне поля: координаты от 0 до 9999"},
    // Onto another vertex: the two become one.
    {mv, {5, 5}, {10, 20}, true, "5/10/20/20/0/20/0/0/0/40/0/30/20/10/20/40/0/5/0/10/20/",
     "Вершина (5,5) перенесена в (10,20): ребро 5"},
    {mv, {10, 20}, {10, 30}, true, "5/10/30/20/0/20/0/0/0/40/0/30/20/10/30/40/0/5/0/10/30/",
     "Вершина (10,20) перенесена в (10,30): рёбра 1, 4, 5"},
    {mv, {30, 20}, {10, 30}, false, nullptr, "Ребро 3 совпало бы с ребром 4"},
    // The horizontal edge stays horizontal, and dropped, as before.
    {mv, {0, 0}, {3, 0}, true, "5/10/30/20/0/20/0/3/0/40/0/30/20/10/30/40/0/5/0/10/30/",
     "Вершина (0,0) перенесена в (3,0): ребро 2"},
    {del, {5, 0}, {}, true, "4/10/30/20/0/20/0/3/0/40/0/30/20/10/30/40/0/", "Ребро 5: (5,0)-(10,30) удалено"},
};

TEST(GraphEdit, EachEditLeavesItsGraphAndUndoRedoGoesThroughEveryState) {
    graphedit g;
    editopen(&g, vals(start).c_str());
    std::vector<std::string> states = {vals(start)};
    std::vector<std::string> notes;
    for (const step& s : table) {
        SCOPED_TRACE(s.note);
        std::string before = g.values;
        bool made = run(&g, s);
        EXPECT_EQ(made, s.made);
        EXPECT_EQ(cp866::to_utf8(g.note), s.note);
        if (made) {
            EXPECT_EQ(shown(g.values), s.values);
            states.push_back(g.values);
            notes.push_back(g.note);
        } else {
            EXPECT_EQ(g.values, before) << "a refusal changes nothing";
        }
        EXPECT_TRUE(sameedges(g.edges, computed(g.values))) << shown(g.values);
        EXPECT_TRUE(g.undone.empty());
    }
    ASSERT_EQ(states.size(), g.done.size() + 1);
    EXPECT_TRUE(edited(g));

    // Back to the start, through every state, and forward again.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(editundo(&g));
        EXPECT_EQ(g.values, states[k - 1]) << "undo to state " << k - 1;
        EXPECT_EQ(g.note, "Отменено: "_cp + notes[k - 1]);
        EXPECT_TRUE(sameedges(g.edges, computed(g.values)));
    }
    EXPECT_FALSE(editundo(&g));
    EXPECT_EQ(g.values, vals(start));
    EXPECT_FALSE(edited(g));
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(editredo(&g));
        EXPECT_EQ(g.values, states[k]) << "redo to state " << k;
        EXPECT_EQ(g.note, "Повторено: "_cp + notes[k - 1]);
    }
    EXPECT_FALSE(editredo(&g));
    EXPECT_EQ(cp866::to_utf8(g.note), "Повторять нечего");

    // All dropped at once, each still to be redone; a new edit then drops the redo list.
    ASSERT_TRUE(editdropall(&g));
    EXPECT_EQ(g.values, vals(start));
    EXPECT_FALSE(edited(g));
    EXPECT_EQ(g.undone.size(), states.size() - 1);
    ASSERT_TRUE(editredo(&g));
    EXPECT_EQ(g.values, states[1]);
    ASSERT_TRUE(editadd(&g, {50, 0}, {50, 9}));
    EXPECT_FALSE(editredo(&g));
    ASSERT_TRUE(editundo(&g));
    ASSERT_TRUE(editundo(&g));
    EXPECT_EQ(g.values, vals(start));
    EXPECT_FALSE(editdropall(&g));
}

// Values as a file or the form may hold them: numbers with leading zeros or blanks, a
// count past the values, values past the count, no separator at the end. An edit changes
// only the bytes it must; the computation reads what the edits mean.
TEST(GraphEdit, UnusualValuesKeepTheirBytesAndReadAsEdited) {
    struct shape {
        const char* name;
        const char* values;
        const char* added;     // after adding (30,1)-(31,5)
        const char* moved;     // then moving (0,0) to (6,7)
        const char* deleted;   // then deleting edge 1
    } cases[] = {
        {"leading zeros and blanks", "2/00/0/ 10/020/10/020/020/0/", "3/00/0/ 10/020/10/020/020/0/30/1/31/5/",
         "3/6/7/ 10/020/10/020/020/0/30/1/31/5/", "2/10/020/020/0/30/1/31/5/"},
        {"no separator at the end", "1/0/0/10/20", "2/0/0/10/20/30/1/31/5/", "2/6/7/10/20/30/1/31/5/",
         "1/30/1/31/5/"},
        {"a count past the values", "3/0/0/10/20/5", "2/0/0/10/20/30/1/31/5/5", "2/6/7/10/20/30/1/31/5/5",
         "1/30/1/31/5/5"},
        {"values past the count", "1/0/0/10/20/8/8/9/9/", "2/0/0/10/20/30/1/31/5/8/8/9/9/",
         "2/6/7/10/20/30/1/31/5/8/8/9/9/", "1/30/1/31/5/8/8/9/9/"},
        {"a count of 0", "0/", "1/30/1/31/5/", nullptr, nullptr},
        {"nothing at all", "", "1/30/1/31/5/", nullptr, nullptr},
    };
    for (const shape& c : cases) {
        SCOPED_TRACE(c.name);
        graphedit g;
        editopen(&g, vals(c.values).c_str());
        EXPECT_TRUE(sameedges(g.edges, computed(g.values)));
        ASSERT_TRUE(editadd(&g, {30, 1}, {31, 5})) << cp866::to_utf8(g.note);
        EXPECT_EQ(shown(g.values), c.added);
        EXPECT_TRUE(sameedges(g.edges, computed(g.values)));
        if (c.moved) {
            ASSERT_TRUE(editmove(&g, {0, 0}, {6, 7})) << cp866::to_utf8(g.note);
            EXPECT_EQ(shown(g.values), c.moved);
            EXPECT_TRUE(sameedges(g.edges, computed(g.values)));
            ASSERT_TRUE(editdelete(&g, 1));
            EXPECT_EQ(shown(g.values), c.deleted);
            EXPECT_TRUE(sameedges(g.edges, computed(g.values)));
        }
        editdropall(&g);
        EXPECT_EQ(g.values, vals(c.values)) << "the bytes the editing began with";
    }
}

TEST(GraphEdit, TheFormsLastEdgeIsThe999th) {
    std::vector<seg> es;
    for (int k = 0; k < 999; ++k) es.push_back({k * 10, 0, k * 10, 5});
    graphedit g;
    editopen(&g, valuestring(es).c_str());
    ASSERT_EQ(g.edges.size(), 999u);
    EXPECT_FALSE(editadd(&g, {5, 100}, {6, 200}));
    EXPECT_EQ(cp866::to_utf8(g.note), "Ребро не добавлено: в форме не больше 999 рёбер");
    ASSERT_TRUE(editdelete(&g, 999));
    ASSERT_TRUE(editadd(&g, {5, 100}, {6, 200}));
    EXPECT_EQ(cp866::to_utf8(g.note), "Ребро 999: (5,100)-(6,200) добавлено");
}

// A data set that is no planar graph (edges 1 and 2 cross low down, where the check of the
// whole graph finds them first): an edit is judged by what it meets itself, neither refused
// for the old crossing nor let through behind it.
TEST(GraphEdit, AnOldCrossingNeitherRefusesNorHidesAnEdit) {
    graphedit g;
    editopen(&g, vals("2/0/0/10/10/0/10/10/0/").c_str());
    EXPECT_TRUE(editadd(&g, {20, 20}, {20, 30})) << cp866::to_utf8(g.note);
    EXPECT_FALSE(editadd(&g, {15, 21}, {25, 29}));
    EXPECT_EQ(cp866::to_utf8(g.note), "Ребро пересекло бы ребро 3 в точке (20,25)");
    EXPECT_TRUE(editadd(&g, {15, 40}, {25, 50})) << cp866::to_utf8(g.note);
    EXPECT_FALSE(editmove(&g, {25, 50}, {20, 25}));
    EXPECT_EQ(cp866::to_utf8(g.note), "Ребро 4 коснулось бы ребра 3 в точке (20,25)");
    EXPECT_EQ(g.edges.size(), 4u);
}

// The ends a user points at: the vertex nearest the cell's centre, the edge that passes
// nearest it.
TEST(GraphEdit, WhatACellPointsAt) {
    graphedit g;
    editopen(&g, vals("3/0/0/10/20/10/20/20/0/10/21/10/40/").c_str());
    struct {
        gbox b;
        bool vertex;
        gpt v;
        int edge;
    } cases[] = {
        {{9.5, 19.5, 10.5, 20.5}, true, {10, 20}, 1},   // edges 1 and 2 end there: the lower number
        {{9.5, 19.6, 10.5, 21.6}, true, {10, 21}, 3},   // two vertices: the nearer
        {{4.5, 9.5, 5.5, 10.5}, false, {}, 1},
        {{14.9, 9.9, 15.1, 10.1}, false, {}, 2},
        {{9.9, 29, 10.1, 31}, false, {}, 3},
        {{30, 30, 31, 31}, false, {}, 0},
        {{5.3, 9.5, 6, 10.4}, false, {}, 0},           // right of edge 1 at those heights
    };
    for (auto& c : cases) {
        gpt v{-1, -1};
        EXPECT_EQ(vertexin(g, c.b, &v), c.vertex) << c.b.x0 << "," << c.b.y0;
        if (c.vertex) {
            EXPECT_EQ(v.x, c.v.x);
            EXPECT_EQ(v.y, c.v.y);
        }
        EXPECT_EQ(edgein(g, c.b), c.edge) << c.b.x0 << "," << c.b.y0;
    }
}

// The number of the edge a refusal names: the last number before " в точке ".
int named(const std::string& note) {
    std::size_t at = note.find(" в точке "_cp);
    if (at == std::string::npos) return 0;
    std::size_t d = note.find_last_not_of("0123456789", at - 1);
    return std::stoi(note.substr(d + 1, at - d - 1));
}

seg segof(const gedge& e) { return {e.a.x, e.a.y, e.b.x, e.b.y}; }

// The edges form a planar straight-line graph as the edits keep it: no edge horizontal or
// of no length, none given twice, every pair meeting at most in a shared end.
bool planar(const std::vector<gedge>& es) {
    for (std::size_t i = 0; i < es.size(); ++i) {
        if (es[i].a.y == es[i].b.y) return false;
        for (std::size_t j = i + 1; j < es.size(); ++j) {
            seg s = segof(es[i]), t = segof(es[j]);
            bool twice = (s.x0 == t.x0 && s.y0 == t.y0 && s.x1 == t.x1 && s.y1 == t.y1) ||
                         (s.x0 == t.x1 && s.y0 == t.y1 && s.x1 == t.x0 && s.y1 == t.y0);
            if (twice || !planar_pair(s, t)) return false;
        }
    }
    return true;
}

// Random edits on a 7 x 7 grid, where meetings of every kind are frequent: an edit is made
// exactly when the graph it leaves is planar by the brute force above; a refusal for a
// meeting names an edge that the edit's edge really meets; undo and redo give back the
// recorded states byte for byte.
TEST(GraphEdit, RandomEditsAgreeWithABruteForceCheck) {
    std::mt19937 rng(28);
    std::uniform_int_distribution<int> c(0, 6), pick(0, 99);
    int made = 0, refused = 0, meetings = 0;
    for (int run = 0; run < 20; ++run) {
        graphedit g;
        editopen(&g, vals("0/").c_str());
        std::vector<std::string> states = {g.values};
        std::size_t at = 0;   // states[at] is the current one; those after it can be redone
        for (int k = 0; k < 150; ++k) {
            int r = pick(rng);
            std::vector<gedge> want = g.edges;
            std::vector<int> mine;
            bool ok;
            if (r < 10) {
                ok = editundo(&g);
                ASSERT_EQ(ok, at > 0);
                if (ok) --at;
                ASSERT_EQ(g.values, states[at]);
                continue;
            }
            if (r < 18) {
                ok = editredo(&g);
                ASSERT_EQ(ok, at + 1 < states.size());
                if (ok) ++at;
                ASSERT_EQ(g.values, states[at]);
                continue;
            }
            bool deleting = false;
            if (r < 70 || g.edges.empty()) {
                gpt a{c(rng), c(rng)}, b{c(rng), c(rng)};
                want.push_back({a, b});
                mine = {static_cast<int>(want.size()) - 1};
                ok = editadd(&g, a, b);
            } else if (r < 85) {
                const gedge& e = g.edges[std::uniform_int_distribution<std::size_t>(0, g.edges.size() - 1)(rng)];
                gpt from = pick(rng) < 50 ? e.a : e.b, to{c(rng), c(rng)};
                for (std::size_t j = 0; j < want.size(); ++j) {
                    bool moved = false;
                    for (gpt* p : {&want[j].a, &want[j].b})
                        if (p->x == from.x && p->y == from.y) *p = to, moved = true;
                    if (moved) mine.push_back(static_cast<int>(j));
                }
                ok = editmove(&g, from, to);
                if (from.x == to.x && from.y == to.y) {
                    ASSERT_FALSE(ok);
                    continue;
                }
            } else {
                int n = std::uniform_int_distribution<int>(1, static_cast<int>(g.edges.size()))(rng);
                want.erase(want.begin() + (n - 1));
                ok = editdelete(&g, n);
                deleting = true;
            }
            bool expect = deleting || planar(want);
            ASSERT_EQ(ok, expect) << cp866::to_utf8(g.note) << " on " << shown(states[at]);
            if (ok) {
                ++made;
                ASSERT_TRUE(sameedges(g.edges, want));
                states.resize(at + 1);
                states.push_back(g.values);
                ++at;
            } else {
                ++refused;
                ASSERT_EQ(g.values, states[at]);
                int other = named(g.note);
                if (other > 0) {
                    ++meetings;
                    ASSERT_LE(static_cast<std::size_t>(other), want.size());
                    bool real = false;
                    for (int m : mine)
                        real = real || (m != other - 1 && !planar_pair(segof(want[static_cast<std::size_t>(m)]),
                                                                        segof(want[static_cast<std::size_t>(other - 1)])));
                    EXPECT_TRUE(real) << cp866::to_utf8(g.note);
                }
            }
            ASSERT_TRUE(sameedges(g.edges, computed(g.values)));
        }
    }
    EXPECT_GT(made, 300);
    EXPECT_GT(meetings, 300);
    EXPECT_GT(refused, made / 4);
}
}  // namespace
