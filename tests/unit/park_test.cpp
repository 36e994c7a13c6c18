// The exit the shell runs for an ending thrown below it: exhausted memory's message, park,
// and an Alt+X pressed at that message.
#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"
#include "memory/alloc.h"
#include "platform/platform.h"
#include "platform/script.h"
#include "shell/park.h"

// Feeds end_run scripted keys row by row and judges it by the code carried in plat_exited, the
// bells rung since the call and the blocks left allocated.
TEST(EndRun, EachEndingEndsAsAsked) {
    struct {
        const char* what;
        ending e;
        std::vector<int> keys;
        int code, bells;
        bool released;
    } cases[] = {
        {"exhausted memory, plain exit", {1, true, false}, {k_enter}, 1, 1, false},
        {"exhausted memory, then park", {1, true, true}, {k_enter}, 1, 1 + 3, true},
        {"Alt+X at the memory message parks with 0", {1, true, false}, {k_altx}, 0, 1 + 3, true},
        {"Alt+X", {0}, {}, 0, 3, true},
        {"a signal's code", {128 + 15}, {}, 143, 3, true},
    };
    for (auto& c : cases) {
        // Gives the exit something to release: a parking exit must bring alloc_count to 0, this
        // block included, so sfree below runs only for the exit that left it alone.
        void* held = salloc(16, 1);
        int live = alloc_count();
        int bells = plat_bells();
        plat_script(c.keys);
        // No row expects -1, so an end_run that returned without throwing fails the check.
        int code = -1;
        try {
            end_run(c.e);
        } catch (const plat_exited& x) {
            code = x.code;
        }
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(plat_bells() - bells, c.bells) << c.what;
        EXPECT_EQ(alloc_count(), c.released ? 0 : live) << c.what;
        if (!c.released) sfree(held);
    }
}
