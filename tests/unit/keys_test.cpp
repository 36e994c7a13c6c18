// Hot keys in both layouts, string comparison and the string builders.
#include <gtest/gtest.h>

#include <cstring>

#include "console/keys.h"
#include "console/strings.h"
#include "memory/alloc.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace {
uchar hot(const char* utf8) { return keytohot(static_cast<uchar>(cp866::from_utf8(utf8)[0])); }
}  // namespace

TEST(Keytohot, BothLayoutsAndCases) {
    struct {
        const char* key;
        char hot;
    } cases[] = {
        {"Q", 'Q'}, {"q", 'Q'}, {"Й", 'Q'}, {"й", 'Q'}, {"[", '['}, {"Х", '['}, {"х", '['},
        {"Б", ','}, {"ю", '.'}, {",", ','}, {"<", '<'}, {"З", 'P'}, {"Д", 'L'}, {"В", 'D'},
        {"О", 'J'}, {"Р", 'H'}, {"А", 'F'}, {"m", 'M'}, {"1", '1'},
    };
    for (auto& c : cases) EXPECT_EQ(hot(c.key), static_cast<uchar>(c.hot)) << c.key;
    // Ё and ё were once left out of the hot keys while the key decoder put them on the key
    // left of 1; one layout table now serves both, so they take that key's hot form.
    EXPECT_EQ(hot("Ё"), '`');
    EXPECT_EQ(hot("ё"), '`');
}

// The hot keys and the decoder's Alt codes read one layout table: characters on one key
// share both their hot form and their Alt code, characters on two keys share neither.
TEST(Keytohot, AgreesWithTheAltCodes) {
    struct {
        const char32_t *a, *b;
        bool same;
    } cases[] = {
        {U"ё", U"`", true},  {U"Ё", U"ё", true},  {U"Ё", U"`", true}, {U"й", U"q", true},
        {U"Ч", U"x", true},  {U"х", U"[", true},  {U"ю", U".", true}, {U"Э", U"'", true},
        {U"ё", U"е", false}, {U"Ё", U"Е", false}, {U"ж", U"з", false}, {U"`", U"q", false},
    };
    for (auto& c : cases) {
        auto cp = [](const char32_t* u) { return static_cast<uchar>(cp866::from_unicode(*u)); };
        EXPECT_EQ(keytohot(cp(c.a)) == keytohot(cp(c.b)), c.same)
            << static_cast<int>(cp(c.a)) << " " << static_cast<int>(cp(c.b));
        EXPECT_EQ(kbd_alt(*c.a) == kbd_alt(*c.b), c.same)
            << static_cast<int>(cp(c.a)) << " " << static_cast<int>(cp(c.b));
    }
}

TEST(Equalhot, LengthsAndLayouts) {
    struct {
        const char* a;
        const char* b;
        int eq;
    } cases[] = {
        {"mib", "mib", 1}, {"MIB", "mib", 1}, {"ьши", "mib", 1}, {"ЬШИ", "mib", 1},
        {"mi", "mib", 0}, {"mibb", "mib", 0}, {"", "", 1}, {"mia", "mib", 0}, {"Б", ",", 1},
    };
    for (auto& c : cases)
        EXPECT_EQ(equalhot(cp866::from_utf8(c.a).c_str(), cp866::from_utf8(c.b).c_str()), c.eq)
            << c.a << " " << c.b;
}

TEST(IsIn, FirstPositionOrZero) {
    EXPECT_EQ(is_in("abcb", 'b'), 2);
    EXPECT_EQ(is_in("abc", 'z'), 0);
    EXPECT_EQ(is_in("abc", 0), 0);
    EXPECT_EQ(is_in("Запись"_cp, static_cast<uchar>("З"_cp[0])), 1);
}

TEST(Builders, TrackedResults) {
    int before = alloc_count();
    char* a = makeitoa(0);
    char* b = makeitoa(32767);
    char* c = makestr("", "xy");
    char* d = makefln(7);
    char* e = makenote(12, "abc");
    EXPECT_STREQ(a, "0");
    EXPECT_STREQ(b, "32767");
    EXPECT_STREQ(c, "xy");
    EXPECT_STREQ(d, "d_s_2.d7");
    EXPECT_STREQ(e, "12 abc\n");
    EXPECT_EQ(alloc_count(), before + 5) << "intermediate strings released";
    for (char* p : {a, b, c, d, e}) sfree(p);
    EXPECT_EQ(alloc_count(), before);
}

TEST(Getsym, CodesPassThroughAndCursorHides) {
    plat_script({'a', 500, 501, 572, 8, 10});
    plat_cursor(3, 4);
    for (int k : {97, 500, 501, 572, 8, 10}) EXPECT_EQ(getsym(), k);
    EXPECT_EQ(plat_cursor_x(), 50);
    EXPECT_EQ(plat_cursor_y(), 50);
}

TEST(Getbyte, ExtendedKeyLeavesItsScanCode) {
    plat_script({572, 'a'});
    EXPECT_EQ(plat_getbyte(), 0);
    EXPECT_EQ(getsym(), 72) << "the scan code of Up arrives as a character";
    EXPECT_EQ(getsym(), 'a');
}
