// Start-up: the access password, the setting behind it, the fixed layout, the greeting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/keys.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

namespace {
std::vector<int> enter() { return {k_enter}; }

// Row of the first non-blank console line holding `needle`, or -1.
int find_row(const scenario& s, const std::string& needle) {
    for (int x = 0; x < 25; ++x)
        if (s.text(x).find(needle) != std::string::npos) return x;
    return -1;
}
}  // namespace

TEST(Password, AcceptedInEitherLayoutAndCase) {
    struct {
        const char* typed;
        bool accepted;
    } cases[] = {
        {"mib", true}, {"MIB", true}, {"ьши", true}, {"ЬШИ", true}, {"mIб", false},
        {"mi", false}, {"mibx", false}, {"", false}, {"bim", false},
    };
    for (auto& c : cases) {
        // Accepted: the run goes on past the prompt and ends at a later key wait.
        // Refused: "...bad user." and the wait for one key, where the script ends.
        scenario s = run_scenario(0, typed(c.typed) + enter());
        EXPECT_EQ(s.code, script_end) << c.typed;
        bool refused = find_row(s, "...bad user.") >= 0;
        EXPECT_EQ(refused, !c.accepted) << c.typed;
        if (c.accepted)   // the layout has replaced the console text
            EXPECT_EQ(s.text(1, 10, 19), "  Данные  ") << c.typed;
        else
            EXPECT_GE(find_row(s, "Your ID password, please >"), 0) << c.typed;
    }
}

TEST(Password, BannerThenPromptAndRefusalEndsWithOne) {
    scenario s = run_scenario(0, typed("xyz") + enter() + std::vector<int>{'q'});
    EXPECT_EQ(s.code, 1);
    scenario shown = run_scenario(0, typed("xyz") + enter());
    int banner = find_row(shown, " ZURNO / OKSALA <by Ilko>. Exclusive Unit... ");
    int prompt = find_row(shown, "Your ID password, please >");
    ASSERT_GE(banner, 0);
    EXPECT_EQ(banner, 1) << "the banner follows a new line";
    EXPECT_EQ(prompt, banner + 1);
    EXPECT_EQ(find_row(shown, "...bad user."), prompt + 1);
    EXPECT_EQ(shown.text(prompt).find("xyz"), std::string::npos) << "read without echo";
}

TEST(Password, EightCharactersEndTheReading) {
    // No Enter: the eighth character ends the reading; the ninth key is the key after
    // the refusal.
    scenario s = run_scenario(0, typed("abcdefgh") + std::vector<int>{'z'});
    EXPECT_EQ(s.code, 1);
}

TEST(Password, TakenFromTheSetting) {
    setenv("LC_ALL", "C.UTF-8", 1);   // the setting is read in the locale's encoding
    setenv("ZOK_PASSWORD", "тайна", 1);
    scenario good = run_scenario(0, typed("тайна") + enter());
    scenario latin = run_scenario(0, typed("nfqyf") + enter());
    scenario old = run_scenario(0, typed("mib") + enter() + std::vector<int>{'q'});
    unsetenv("ZOK_PASSWORD");
    unsetenv("LC_ALL");
    EXPECT_EQ(find_row(good, "...bad user."), -1);
    EXPECT_EQ(find_row(latin, "...bad user."), -1) << "same keys in the Latin layout";
    EXPECT_EQ(old.code, 1);
}

TEST(Layout, FixedScreenAtTheFirstKeyWait) {
    scenario s = run_scenario(2, {});
    ASSERT_EQ(s.code, script_end);
    struct {
        int x, y;
        const char* text;
        int attr;
    } cells[] = {
        {1, 0, "╔", 23}, {1, 10, "  Данные  ", 23}, {1, 79, "╗", 23}, {5, 0, "║", 23},
        {9, 0, "╚", 23}, {9, 79, "╝", 23}, {2, 1, " ", 19}, {8, 78, " ", 19},
        {10, 0, " ", 112}, {10, 1, "░", 112}, {10, 79, "░", 112},
        {11, 0, "╔", 23}, {11, 10, "  Результаты  ", 23}, {20, 79, "╝", 23},
        {12, 1, " ", 19}, {19, 78, " ", 19},
        {21, 0, "┌", 49}, {21, 10, "  Комментарий  ", 49}, {23, 79, "┘", 49},
        {24, 0, " ", 112}, {24, 79, " ", 112},
    };
    for (auto& c : cells) {
        std::string want = c.text;
        int n = static_cast<int>(cp866::from_utf8(c.text).size());
        EXPECT_EQ(s.text(c.x, c.y, c.y + n - 1), want) << c.x << "," << c.y;
        for (int k = 0; k < n; ++k) EXPECT_EQ(s.attr(c.x, c.y + k), c.attr) << c.x << "," << c.y + k;
    }
}

TEST(Layout, GreetingWhileTheTuneWaits) {
    // One argument: sound on; the tune plays until a key, which is read and discarded.
    scenario s = run_scenario(1, {});
    ASSERT_EQ(s.code, script_end);
    EXPECT_EQ(s.text(22, 3, 52), "  Любая (белая) клавиша ждет Вашего прикосновения ");
    EXPECT_EQ(s.text(0), std::string(80, ' ')) << "the bar is not drawn before the key";
}

// A password the prompt can never take is refused before the prompt, with one line on
// stderr that says why (in Russian where the locale has the letters, else in English);
// one it can take (8 characters, Cyrillic in a UTF-8 locale) is not.
TEST(Password, SettingThatCannotBeTypedIsRefused) {
    struct {
        const char* locale;
        const char* setting;
        const char* says;   // null: accepted, the prompt comes
    } cases[] = {
        {"C.UTF-8", "123456789", "zok: ZOK_PASSWORD длиннее 8 знаков, которые читает ввод пароля"},
        {"C.UTF-8", "пароль-длинный", "zok: ZOK_PASSWORD длиннее 8 знаков, которые читает ввод пароля"},
        {"C.UTF-8", "pass€", "zok: в ZOK_PASSWORD есть знак, который нельзя набрать при вводе пароля"},
        {"C.UTF-8", "a\rb", "zok: в ZOK_PASSWORD есть знак, который нельзя набрать при вводе пароля"},
        {"C", "123456789", "zok: ZOK_PASSWORD is longer than the 8 characters the password prompt reads"},
        {"C", "тайна", "zok: ZOK_PASSWORD holds a character that cannot be typed at the password prompt"},
        {"C.UTF-8", "12345678", nullptr},
        {"C.UTF-8", "тайнатай", nullptr},
        {"C.UTF-8", "", nullptr},
    };
    for (auto& c : cases) {
        setenv("LC_ALL", c.locale, 1);
        setenv("ZOK_PASSWORD", c.setting, 1);
        std::FILE* err = std::tmpfile();
        ASSERT_NE(err, nullptr);
        int saved = dup(2);
        dup2(fileno(err), 2);
        scenario s = run_scenario(0, {});
        dup2(saved, 2);
        close(saved);
        unsetenv("ZOK_PASSWORD");
        unsetenv("LC_ALL");
        std::rewind(err);
        char buf[512] = {};
        std::size_t n = std::fread(buf, 1, sizeof buf - 1, err);
        std::fclose(err);
        std::string said(buf, n);
        if (!c.says) {
            EXPECT_EQ(s.code, script_end) << c.setting;
            EXPECT_GE(find_row(s, "Your ID password, please >"), 0) << c.setting;
            EXPECT_EQ(said, "") << c.setting;
            continue;
        }
        EXPECT_EQ(s.code, 1) << c.setting;
        EXPECT_EQ(said, std::string(c.says) + "\n") << c.setting;
        EXPECT_EQ(find_row(s, "Your ID password, please >"), -1) << c.setting << ": before the prompt";
        EXPECT_EQ(find_row(s, "ZURNO"), -1) << c.setting;
    }
}
