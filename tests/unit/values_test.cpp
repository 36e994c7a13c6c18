// The value string's reader and writer: a value's number as the computation reads it, the
// position past each value, the edges of a string whose count claims more or less than
// it holds, and strings written from edges read back as the same edges.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "textmem/values.h"

TEST(Valtoi, DecimalConversion) {
    struct {
        const char* s;
        int v;
    } cases[] = {
        {"42", 42}, {"  7", 7}, {"-5", -5}, {"+3", 3}, {"12ab", 12}, {"ab", 0}, {"", 0},
        {nullptr, 0}, {"0012", 12}, {"99999999999999", INT_MAX}, {"-99999999999999", -INT_MAX},
        {"4\x01" "5", 4}, {"\t\n\v\f\r 9", 9}, {"- 4", 0}, {"+", 0}, {"-", 0}, {"7-", 7},
        {"\t 9 9", 9}, {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483647", -INT_MAX},
        {"-2147483648", -INT_MAX}, {"123456789012345678901234567890", INT_MAX}, {"--1", 0},
        {"+-1", 0}, {"\x01" "5", 0}, {"000000000000000000000000000042", 42},
    };
    for (auto& c : cases) EXPECT_EQ(valtoi(c.s), c.v) << (c.s ? c.s : "none");
}

TEST(Valnext, MovesPastEachValueAndStaysAtTheEnd) {
    struct {
        std::string s;
        std::vector<int> values;   // what valnext reads, the reads at the end included
    } cases[] = {
        {"12\x01\x01" "7\x01", {12, 0, 7, 0, 0}},
        {"5\x01" "31", {5, 31, 0}},                        // a last value without its separator
        {"12\x01\x01" "x9\x01" " 8\x01", {12, 0, 0, 8, 0}},
        {"", {0, 0}},
        {"\x01\x01", {0, 0, 0}},
    };
    for (auto& c : cases) {
        const char* p = c.s.c_str();
        std::vector<int> got;
        for (std::size_t k = 0; k < c.values.size(); ++k) got.push_back(valnext(&p));
        EXPECT_EQ(got, c.values) << c.s;
        EXPECT_EQ(*p, 0) << c.s;
        EXPECT_EQ(p, c.s.c_str() + c.s.size()) << c.s << ": never past the end";
    }
}

TEST(Valnext, GivesValtoiOfEachValueAndStopsAfterItsSeparator) {
    const char* values[] = {"42", "  7", "-5", "+3", "12ab", "ab", "", "0012", "99999999999999",
                            "-99999999999999", "\t 9 9", "- 4", "+", "7-", "1 \x02 2"};
    std::string vs;
    std::vector<std::size_t> after;
    for (const char* v : values) {
        vs += std::string(v) + '\1';
        after.push_back(vs.size());
    }
    vs += "end";
    const char* p = vs.c_str();
    for (std::size_t k = 0; k < std::size(values); ++k) {
        EXPECT_EQ(valend(p), vs.c_str() + after[k] - 1) << "value " << k;
        EXPECT_EQ(valnext(&p), valtoi(values[k])) << "value " << k << " \"" << values[k] << "\"";
        EXPECT_EQ(p, vs.c_str() + after[k]) << "value " << k;
    }
    EXPECT_EQ(std::string(p, valend(p)), "end");
}

// The count is trusted only as far as the values reach, and a last edge short of its four
// values is left out: the preprocessing, the crossing check and the pictures take these.
TEST(Valedges, TheEdgesTheCountAndTheValuesAgreeOn) {
    auto str = [](std::vector<std::string> v) {
        std::string s;
        for (auto& x : v) s += x + '\1';
        return s;
    };
    struct {
        const char* what;
        std::string s;
        std::vector<int> edges;
    } cases[] = {
        {"two edges", str({"2", "1", "2", "3", "4", "5", "6", "7", "8"}), {1, 2, 3, 4, 5, 6, 7, 8}},
        {"more claimed than given", str({"5", "1", "2", "3", "4", "5", "6", "7", "8"}), {1, 2, 3, 4, 5, 6, 7, 8}},
        {"a short last edge", str({"2", "1", "2", "3", "4", "5", "6"}), {1, 2, 3, 4}},
        {"fewer claimed than given", str({"1", "1", "2", "3", "4", "5", "6", "7", "8"}), {1, 2, 3, 4}},
        {"a count of none", str({"0", "1", "2", "3", "4"}), {}},
        {"a negative count", str({"-3", "1", "2", "3", "4"}), {}},
        {"the count alone", str({"4"}), {}},
        {"blanks, signs and tails", str({"2", " 1", "\t2", "-3", "+4", "5x", " 6 ", "", "8"}), {1, 2, -3, 4, 5, 6, 0, 8}},
        {"empty values read as 0", str({"1", "", "", "", ""}), {0, 0, 0, 0}},
        {"the last value without its separator", "1\x01" "9\x01" "8\x01" "7\x01" "6", {9, 8, 7, 6}},
        {"an empty string", "", {}},
    };
    for (auto& c : cases) EXPECT_EQ(valedges(c.s.c_str()), c.edges) << c.what;
    EXPECT_TRUE(valedges(nullptr).empty());
}

TEST(Valstring, WritesTheCountThenEachValueEachWithItsSeparator) {
    EXPECT_EQ(valstring(2, {0, -1, 9999, 12, -32767, 32767, 7, 1}),
              "2\x01" "0\x01" "-1\x01" "9999\x01" "12\x01" "-32767\x01" "32767\x01" "7\x01" "1\x01");
    EXPECT_EQ(valstring(0, {}), std::string("0\x01"));
    EXPECT_EQ(valstring(1L << 40, {INT_MAX, -INT_MAX, INT_MIN}),
              "1099511627776\x01" "2147483647\x01" "-2147483647\x01" "-2147483648\x01");
}

// Written and read back, random edges come back as they were, and the writer's bytes are
// the decimal texts of the values one after another.
TEST(Valstring, ReadBackAsTheSameEdges) {
    std::mt19937 g(27);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> n(0, 40), small(-40000, 40000), any(-INT_MAX, INT_MAX);
        std::vector<int> v(4 * static_cast<std::size_t>(n(g)));
        for (int& x : v) x = round % 2 ? any(g) : small(g);
        std::string s = valstring(static_cast<long>(v.size() / 4), v);
        EXPECT_EQ(valedges(s.c_str()), v) << round;
        std::string expect = std::to_string(v.size() / 4) + '\1';
        for (int x : v) expect += std::to_string(x) + '\1';
        EXPECT_EQ(s, expect) << round;
    }
}
