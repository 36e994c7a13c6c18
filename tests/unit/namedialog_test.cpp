// The name dialogs of the exports and the library: blanks around a name are no part of it,
// an empty answer means the default, 60 characters in a field that scrolls, Space first
// clears the default without leaving a blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/script.h"
#include "tests/support/page.h"
#include "tests/unit/script_run.h"

namespace {
using keys = std::vector<int>;

// The answer as UTF-8, "<esc>" for none, "<waiting>" when the keys ran out.
std::string named(const keys& k, bool file = true, const char* def = "forprn") {
    char* a = nullptr;
    std::string d = cp866::from_utf8(def);
    int r = with_keys(k, [&] {
        a = file ? askfile(cp866::from_utf8("Введите имя файла :").c_str(), d.c_str())
                 : askdesc(cp866::from_utf8("Введите описание :").c_str(), d.c_str());
        return 0;
    });
    if (r == ran_out) return "<waiting>";
    if (!a) return "<esc>";
    std::string s = cp866::to_utf8(a);
    sfree(a);
    return s;
}

keys text(const std::string& s) {
    keys k;
    for (unsigned char c : cp866::from_utf8(s.c_str())) k.push_back(c);
    return k;
}

keys operator+(keys a, const keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST(NameDialog, BlanksAndTheDefault) {
    struct {
        const char* what;
        keys k;
        const char* want;
    } cases[] = {
        {"the preset", {k_enter}, "forprn"},
        {"Space clears: no blank in front", keys{k_space} + text("grid") + keys{k_enter}, "grid"},
        {"blanks typed around", text("  grid  ") + keys{k_enter}, "grid"},
        {"a blank inside stays", text("a b") + keys{k_enter}, "a b"},
        {"only blanks: the default", text("   ") + keys{k_enter}, "forprn"},
        {"all rubbed out: the default", keys{k_bs, k_bs, k_bs, k_bs, k_bs, k_bs, k_enter}, "forprn"},
        {"typed over from the left", keys{k_left, 'x', k_enter}, "forprx"},
        {"Home, then typed over", keys{k_home, 'F', k_enter}, "Forprn"},
        {"Cyrillic", text("сетка") + keys{k_enter}, "сетка"},
        {"Esc", keys{k_esc}, "<esc>"},
    };
    for (auto& c : cases) EXPECT_EQ(named(c.k), c.want) << c.what;
    EXPECT_EQ(named(text(" два слова ") + keys{k_enter}, false), "два слова") << "a description";
    EXPECT_EQ(named(keys{k_space, k_enter}, false, "d_s_2.d3"), "d_s_2.d3") << "an empty description";
}

TEST(NameDialog, SixtyCharactersInAScrollingField) {
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += static_cast<char>('a' + i % 26);
    int bells = plat_bells();
    EXPECT_EQ(named(text(sixty + "XYZ") + keys{k_enter}), sixty) << "the 61st character is refused";
    EXPECT_EQ(plat_bells() - bells, 3) << "audibly, each";
    EXPECT_EQ(named(text(sixty.substr(0, 45)) + keys{k_enter}, false), sixty.substr(0, 30))
        << "a description holds 30";

    // The field of 30 cells shows the end of a long name, with a mark for what lies left.
    EXPECT_EQ(named(text(sixty.substr(0, 40))), "<waiting>");
    std::string shown;
    int left = -1;
    for (int y = 0; y < 80; ++y)
        if (row_text(13, y, y) == "<") left = y;
    ASSERT_GE(left, 0) << "a mark left of the field";
    shown = row_text(13, left + 1, left + 30);
    EXPECT_EQ(shown, sixty.substr(11, 29) + " ") << "the last 29 characters and the cursor's cell";
    EXPECT_EQ(row_attr(13, left + 1), 30);
    EXPECT_EQ(row_attr(13, left), 127);
    // Home: the start again, a mark right of the field instead.
    EXPECT_EQ(named(text(sixty.substr(0, 40)) + keys{k_home}), "<waiting>");
    EXPECT_EQ(row_text(13, left + 1, left + 30), sixty.substr(0, 30));
    EXPECT_EQ(row_text(13, left + 31, left + 31), ">");
    EXPECT_EQ(row_text(13, left, left), " ");
}

// Del at the end of the name (where the cursor stands when the dialog opens) deletes
// nothing and is no edit: the letter typed after it replaces the whole default, in both
// dialogs, as the first letter typed always does; Del inside the name is an edit.
TEST(NameDialog, DelAtTheEndThenALetterLeavesTheLetterAlone) {
    struct {
        const char* what;
        keys k;
        bool file;
        const char* want;
    } cases[] = {
        {"file name: Del at the end, x", {k_del, 'x', k_enter}, true, "x"},
        {"file name: Del twice at the end, x", {k_del, k_del, 'x', k_enter}, true, "x"},
        {"description: Del at the end, x", {k_del, 'x', k_enter}, false, "x"},
        {"Del inside is an edit (then x types over)", {k_left, k_left, k_del, 'x', k_enter}, true, "forpx"},
        {"Del at the end alone keeps the default", {k_del, k_enter}, true, "forprn"},
    };
    for (auto& c : cases) EXPECT_EQ(named(c.k, c.file), c.want) << c.what;
}
