// The sound mode from the arguments and the ZOK_SOUND setting, seen through the bells the
// whole program rings and through whether the greeting waits for a key.
#include <gtest/gtest.h>

#include <cstdlib>

#include "console/keys.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "tests/support/scenario.h"

TEST(SoundSetting, ArgumentsAndSettingTogether) {
    // Esc, Esc, Enter: where the tune waits it takes the first Esc, the second asks
    // whether to end (two bells) and Enter says "Да" (three more). Where nothing waits,
    // the first Esc asks, the second says no, and Enter opens a menu until the keys run out.
    struct {
        const char* setting;   // nullptr: unset
        int args;
        int code, bells;
    } cases[] = {
        {nullptr, 1, 0, 5},           {"", 1, 0, 5},
        {"device", 1, 0, 5},          {"bell", 1, 0, 5},
        {"off", 1, script_end, 0},    {nullptr, 2, script_end, 0},
        {"device", 2, script_end, 0}, {"bell", 3, script_end, 0},
        {nullptr, 0, 0, 5},           {"off", 0, script_end, 0},
        {"loud", 1, 1, 0},            {"Off", 2, 1, 0},
        {"off ", 0, 1, 0},
    };
    for (auto& c : cases) {
        std::string what = std::string(c.setting ? c.setting : "(unset)") + ", " + std::to_string(c.args) + " args";
        if (c.setting)
            setenv("ZOK_SOUND", c.setting, 1);
        else
            unsetenv("ZOK_SOUND");
        std::vector<int> keys = {k_esc, k_esc, k_enter};
        if (c.args == 0) keys.insert(keys.begin(), {'m', 'i', 'b', k_enter});
        scenario s = run_scenario(c.args, keys);
        EXPECT_EQ(s.code, c.code) << what;
        EXPECT_EQ(s.bells, c.bells) << what;
    }
    unsetenv("ZOK_SOUND");
}
