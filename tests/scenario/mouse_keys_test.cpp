// The mouse where the program reads plain keys: the access password, which a click must
// not type into, and the start-up tune, which a click ends as a key does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "tests/support/page.h"
#include "tests/support/scenario.h"

namespace {
const int click = mouse_code(m_click, 10, 10), wheel = mouse_code(m_wheeldn, 3, 3);
}  // namespace

TEST(MouseKeys, PasswordTakesNoMouseEvents) {
    struct {
        std::vector<int> keys;
        bool accepted;
    } cases[] = {
        {std::vector<int>{click} + typed("mib") + std::vector<int>{k_enter}, true},
        {typed("mi") + std::vector<int>{wheel, click, 'b', k_enter}, true},
        {typed("mib") + std::vector<int>{click, k_enter}, true},
        {typed("mi") + std::vector<int>{click, k_enter}, false},
    };
    for (auto& c : cases) {
        scenario s = run_scenario(0, c.keys);
        EXPECT_EQ(s.code, script_end);
        // Accepted: the layout is drawn and the tune waits; refused: "...bad user.".
        EXPECT_EQ(s.text(1, 10, 19) == "  Данные  ", c.accepted) << c.keys.size();
    }
}

TEST(MouseKeys, ClickEndsTheTune) {
    // Sound on: the tune waits for a key; the click ends it and is used up, so the bar
    // takes the next key (Right: "Вычисления" and its note).
    scenario s = run_scenario(1, {click, k_right});
    EXPECT_EQ(s.code, script_end);
    EXPECT_EQ(s.text(22, 4, 46), "Перед вычислениями необходимо ввести данные");
}
