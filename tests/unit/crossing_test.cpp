// The check of the input graph: crossing, touching and overlapping edges are named by
// their input numbers with the point where they meet; planar input, the built-in examples
// and random planar sets of up to 999 edges, passes; a brute-force pass over all pairs
// agrees with it on random sets with crossings.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "geometry/crossing.h"
#include "tests/support/edgesets.h"

namespace {
// Lays the edges out as the check reads them, four numbers an edge in the order x0, y0, x1, y1, so
// edge number k (from 1) starts at entry 4(k - 1).
std::vector<int> flat(const std::vector<seg>& es) {
    std::vector<int> v;
    for (const seg& s : es) v.insert(v.end(), {s.x0, s.y0, s.x1, s.y1});
    return v;
}

// Passes the count of edges, not of numbers: two edges make eight values and a count of 2. The
// edge numbers in the result are places in es counted from 1.
meeting check(const std::vector<seg>& es) {
    std::vector<int> v = flat(es);
    return findmeeting(v.data(), static_cast<long>(es.size()));
}

// One graph and the meeting expected of it. The smaller edge number goes in e1, and the point is
// compared as text, after rounding.
struct graphcase {
    const char* name;
    std::vector<seg> edges;
    meetkind kind;
    long e1, e2;
    const char* point;
};

TEST(Crossing, NamesThePairAndThePoint) {
    // For an overlap the expected point is the lowest end inside the common part that the edges do
    // not share: (0,0)-(10,10) with (5,5)-(15,15) gives (5,5), but with (0,0)-(4,4) it gives
    // (4,4), since (0,0) is an end of both. Horizontal edges and repeats take no part in a meeting
    // yet keep their input numbers, so a horizontal edge put first makes the crossing pair 2 and
    // 3.
    const graphcase cases[] = {
        {"cross", {{0, 0, 10, 10}, {0, 10, 10, 0}}, mk_cross, 1, 2, "(5,5)"},
        {"cross, later edges", {{20, 0, 20, 9}, {0, 10, 10, 0}, {30, 0, 31, 5}, {0, 0, 10, 10}},
         mk_cross, 2, 4, "(5,5)"},
        {"cross at a third", {{0, 0, 10, 10}, {0, 10, 20, 0}}, mk_cross, 1, 2, "(6.67,6.67)"},
        {"cross, one unit apart at the top",
         {{0, 0, 9999, 9999}, {1, 0, 9998, 9999}}, mk_cross, 1, 2, "(4999.5,4999.5)"},
        {"cross at the height of another end",
         {{40, 0, 40, 5}, {0, 0, 10, 10}, {10, 0, 0, 10}}, mk_cross, 2, 3, "(5,5)"},
        {"vertical crossed", {{5, 0, 5, 10}, {0, 5, 10, 6}}, mk_cross, 1, 2, "(5,5.5)"},
        {"end inside, from above", {{0, 0, 10, 10}, {5, 5, 0, 9}}, mk_touch, 1, 2, "(5,5)"},
        {"end inside, from below", {{0, 0, 10, 10}, {9, 0, 5, 5}}, mk_touch, 1, 2, "(5,5)"},
        {"end on a vertical", {{0, 0, 0, 10}, {0, 5, 10, 7}}, mk_touch, 1, 2, "(0,5)"},
        {"ends inside both ways", {{0, 0, 4, 8}, {2, 4, 9, 9}}, mk_touch, 1, 2, "(2,4)"},
        {"overlap", {{0, 0, 10, 10}, {15, 15, 5, 5}}, mk_overlap, 1, 2, "(5,5)"},
        {"overlap from a shared end", {{0, 0, 10, 10}, {0, 0, 4, 4}}, mk_overlap, 1, 2, "(4,4)"},
        {"overlap to a shared end", {{0, 0, 10, 10}, {4, 4, 10, 10}}, mk_overlap, 1, 2, "(4,4)"},
        {"one inside the other", {{0, 0, 10, 10}, {2, 2, 3, 3}}, mk_overlap, 1, 2, "(2,2)"},
        {"vertical overlap", {{5, 0, 5, 10}, {5, 3, 5, 20}}, mk_overlap, 1, 2, "(5,3)"},
        {"a repeat takes no part", {{0, 0, 10, 10}, {10, 10, 0, 0}, {0, 10, 10, 0}}, mk_cross,
         1, 3, "(5,5)"},
        {"numbers past the horizontal", {{0, 5, 10, 5}, {0, 0, 10, 10}, {0, 10, 10, 0}},
         mk_cross, 2, 3, "(5,5)"},
    };
    for (const graphcase& c : cases) {
        SCOPED_TRACE(c.name);
        meeting m = check(c.edges);
        EXPECT_EQ(m.kind, c.kind);
        EXPECT_EQ(m.e1, c.e1);
        EXPECT_EQ(m.e2, c.e2);
        EXPECT_EQ(meetpoint(m), c.point);
    }
}

struct planarcase {
    const char* name;
    std::vector<seg> edges;
};

TEST(Crossing, PlanarInputPasses) {
    // Near misses and permitted contacts. Edges may share ends, collinear ones included, and a gap
    // of one unit is enough: at y = 5 the edge (0,0)-(10,10) is at x = 5, one unit left of the end
    // (6,5). The horizontal edges at y = 5 do cross the vertical one, but they are dropped before
    // they can count.
    const planarcase cases[] = {
        {"built-in example", {{10, 20, 30, 20}, {10, 0, 10, 20}, {30, 0, 30, 20}, {10, 0, 30, 20}}},
        {"second example", {{0, 0, 0, 10}, {5, 2, 6, 8}, {6, 3, 7, 9}}},
        {"one unit right all along", {{0, 0, 9999, 9999}, {1, 0, 9999, 9998}}},
        {"an end one unit off", {{0, 0, 10, 10}, {6, 5, 12, 0}}},
        {"shared ends", {{0, 0, 5, 10}, {10, 0, 5, 10}, {5, 10, 5, 20}, {0, 0, 10, 0}}},
        {"collinear end to end", {{0, 0, 5, 5}, {5, 5, 10, 10}, {10, 10, 10, 20}}},
        {"vertical end to end", {{5, 0, 5, 10}, {5, 10, 5, 20}}},
        {"dropped edges that cross", {{5, 0, 5, 10}, {0, 5, 10, 5}, {3, 5, 8, 5}}},
        {"repeats", {{0, 0, 5, 5}, {5, 5, 0, 0}, {0, 0, 5, 5}}},
        {"parallel", {{0, 0, 10, 10}, {1, 0, 11, 10}}},
        {"one edge", {{0, 0, 10, 10}}},
    };
    for (const planarcase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.edges).kind, mk_none);
    }
}

TEST(Crossing, TheMessageFitsTheBox) {
    meeting m = check({{0, 0, 10, 10}, {0, 10, 10, 0}});
    EXPECT_EQ(cp866::to_utf8(meetmessage(m)),
              "Рёбра 1 и 2 пересекаются в точке (5,5): ответы могут быть неверны");
    m = check({{0, 0, 10, 10}, {5, 5, 0, 9}});
    EXPECT_EQ(cp866::to_utf8(meetmessage(m)),
              "Рёбра 1 и 2 касаются в точке (5,5): ответы могут быть неверны");
    m = check({{0, 0, 10, 10}, {15, 15, 5, 5}});
    EXPECT_EQ(cp866::to_utf8(meetmessage(m)),
              "Рёбра 1 и 2 перекрываются в точке (5,5): ответы могут быть неверны");
    // Edge numbers of three digits and a far point of thirds still fit one line.
    m = meeting{mk_cross, 998, 999, 29995, 29998, 3};
    // The text is in CP866, one byte a character, so its size is its width on the screen. This
    // message takes 70 characters; with the longer ending of the messages above it would take 79
    // and break the limit, hence the shorter ending and the single decimal place.
    std::string t = meetmessage(m);
    EXPECT_LE(t.size(), 72u);
    EXPECT_EQ(cp866::to_utf8(t), "Рёбра 998 и 999 пересекаются в точке (9998.3,9999.3): ответы ненадёжны");
    // An empty meeting gives no text at all rather than a sentence without a pair.
    EXPECT_EQ(meetmessage(meeting{}), "");
}

TEST(Crossing, CoordinatesAsText) {
    // Each row is n/d rounded to at most `places` decimals. A half goes away from zero (1/200 =
    // 0.005 gives 0.01), trailing zeros are dropped, a carry may reach the whole part (299999/30 =
    // 9999.97 gives 10000 at one place), and a negative value that rounds to zero loses its sign.
    struct c { long long n, d; int places; const char* want; } cases[] = {
        {5, 1, 2, "5"}, {5, 2, 2, "2.5"}, {20, 3, 2, "6.67"}, {-10, 3, 2, "-3.33"},
        {1, 200, 2, "0.01"}, {1, 201, 2, "0"}, {-1, 201, 2, "0"}, {299999, 30, 1, "10000"},
        {101, 10, 2, "10.1"}, {-5, 2, 2, "-2.5"},
    };
    for (const c& k : cases) EXPECT_EQ(meetcoord(k.n, k.d, k.places), k.want) << k.n << "/" << k.d;
}

TEST(Crossing, ValueStringsAreReadAsThePreprocessingReadsThem) {
    // Spaces before or after a number do not change it.
    meeting m = valuesmeeting("2\1 0\1 0 \1 10\1 10\1 0\1 10\1  10\1 0\1");
    EXPECT_EQ(m.kind, mk_cross);
    EXPECT_EQ(meetpoint(m), "(5,5)");
    // The literals are split after each separator because an octal escape takes up to three
    // digits: "\1" run together with 10 would be read as the single character "\110".
    EXPECT_EQ(valuesmeeting("4\1" "10\1" "20\1" "30\1" "20\1" "10\1" "0\1" "10\1" "20\1" "30\1" "0\1"
                            "30\1" "20\1" "10\1" "0\1" "30\1" "20\1").kind,
              mk_none);
    // A string shorter than its count is checked as far as it goes.
    EXPECT_EQ(valuesmeeting("5\1" "0\1" "0\1" "10\1" "10\1" "0\1" "10\1" "10\1" "0\1").kind, mk_cross);
    EXPECT_EQ(valuesmeeting("").kind, mk_none);
}

// Random planar sets pass whole; with random extra edges the check finds a pair exactly
// when a brute-force pass over all pairs of the kept edges finds one, and the pair it
// names does meet.
TEST(Crossing, AgreesWithAllPairsOnRandomSets) {
    std::mt19937 g(17);
    int found = 0, clean = 0;
    for (int round = 0; round < 40; ++round) {
        // The first four rounds use the full size of 999 and test only that planar input passes;
        // the later ones take 5 to 204 as the size and go on to the comparison.
        int n = round < 4 ? 999 : 5 + static_cast<int>(g() % 200);
        std::vector<seg> es = round % 2 ? triangulation(g, n / 2 + 6, 10000, n)
                                        : segments(g, n, round % 4 == 0 ? 10000 : 60, 20);
        SCOPED_TRACE(round);
        ASSERT_EQ(check(es).kind, mk_none);
        if (round < 4) continue;
        std::uniform_int_distribution<int> c(0, round % 4 == 0 ? 9999 : 59);
        for (int k = 0; k < 3; ++k) es.push_back({c(g), c(g), c(g), c(g)});
        // Mixes the added edges among the planar ones, so that a meeting may fall on any input
        // numbers.
        std::shuffle(es.begin(), es.end(), g);
        bool any = false;
        for (std::size_t i = 0; i < es.size() && !any; ++i)
            for (std::size_t j = i + 1; j < es.size() && !any; ++j) {
                const seg &s = es[i], &t = es[j];
                // The brute-force pass must leave out what the check drops, horizontal edges here
                // and repeats in either direction below, or the two would disagree on input that
                // is accepted.
                if (s.y0 == s.y1 || t.y0 == t.y1) continue;
                bool same = (s.x0 == t.x0 && s.y0 == t.y0 && s.x1 == t.x1 && s.y1 == t.y1) ||
                            (s.x0 == t.x1 && s.y0 == t.y1 && s.x1 == t.x0 && s.y1 == t.y0);
                any = !same && !planar_pair(s, t);
            }
        meeting m = check(es);
        // Only the existence of a meeting is compared. With several crossing pairs the check may
        // name a different one from the first this loop reaches, so the named pair is tested by
        // itself below.
        ASSERT_EQ(m.kind != mk_none, any);
        ++(any ? found : clean);
        if (!any) continue;
        ASSERT_LT(m.e1, m.e2);
        const seg &s = es[m.e1 - 1], &t = es[m.e2 - 1];
        EXPECT_FALSE(planar_pair(s, t));
        // The point lies on both edges.
        for (const seg* e : {&s, &t}) {
            // The point is the fraction (xn/d, yn/d), and multiplying through by d keeps the test
            // exact in integers. For (0,10)-(20,0) and the point (20/3, 20/3), 20 * (20 - 30) + 10
            // * (20 - 0) = 0.
            long long dx = e->x1 - e->x0, dy = e->y1 - e->y0;
            EXPECT_EQ(dx * (m.yn - e->y0 * m.d) - dy * (m.xn - e->x0 * m.d), 0);
            // Being on the line and between the end heights puts the point on the edge, with no
            // need to test x, because neither edge is horizontal. The inequalities keep their
            // direction only for a positive d.
            EXPECT_LE(std::min(e->y0, e->y1) * m.d, m.yn);
            EXPECT_LE(m.yn, std::max(e->y0, e->y1) * m.d);
        }
    }
    // Both outcomes were tried.
    EXPECT_GT(found, 10);
    EXPECT_GT(clean, 3);
}

TEST(Crossing, OutOfRangeCoordinatesAreNotChecked) {
    // These two edges do cross, near (10,0), but 40000 is out of range and the result is no
    // meeting. The next line takes the largest accepted size in both signs, where products of the
    // spans no longer fit 32 bits.
    EXPECT_EQ(check({{0, 0, 40000, 10}, {0, 10, 10, 0}}).kind, mk_none);
    EXPECT_EQ(check({{-32767, -32767, 32767, 32767}, {-32767, 32767, 32767, -32767}}).kind, mk_cross);
}
}  // namespace

// Values past the count are no edges: the calculation takes the count's edges only, so
// an edge that would cross them, written after the count's last one, is not checked;
// within the count the same values are, and values after a crossing pair change nothing.
TEST(Crossing, ValuesPastTheCountAreNoEdges) {
    // Each string is the count followed by four values an edge. The first two rows hold the same
    // eight values and differ in the count alone, which turns no meeting into a crossing.
    struct {
        const char* what;
        const char* values;
        meetkind kind;
    } cases[] = {
        {"count 1, a crossing edge after it", "1\1" "0\1" "0\1" "10\1" "10\1" "0\1" "10\1" "10\1" "0\1", mk_none},
        {"count 2, the same values", "2\1" "0\1" "0\1" "10\1" "10\1" "0\1" "10\1" "10\1" "0\1", mk_cross},
        {"count 2, a third edge after them", "2\1" "0\1" "0\1" "10\1" "10\1" "0\1" "10\1" "10\1" "0\1" "5\1" "0\1" "5\1" "10\1",
         mk_cross},
        {"count 2 planar, a crossing third after them", "2\1" "0\1" "0\1" "10\1" "0\1" "0\1" "5\1" "10\1" "5\1" "5\1" "-1\1" "5\1" "9\1",
         mk_none},
    };
    for (auto& c : cases) {
        meeting m = valuesmeeting(c.values);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        // The pair is tested as well as the kind: in the third row the extra edge (5,0)-(5,10)
        // also runs through (5,5), and edges 1 and 2 must still be the ones named.
        if (c.kind == mk_cross) {
            EXPECT_EQ(m.e1, 1) << c.what;
            EXPECT_EQ(m.e2, 2) << c.what;
            EXPECT_EQ(meetpoint(m), "(5,5)") << c.what;
        }
    }
}
