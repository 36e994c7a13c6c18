// Alt + a hot letter in a stock xterm under a virtual X server, typed as a keyboard types
// it, in the Latin and in the Russian layout: it opens that menu-bar entry from the bar
// and from an open menu. The entry opened shows by what its next keys write: the save
// menu's "Аргументы" writes the file named in its dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/needs.h"
#include "tests/support/scenario.h"
#include "tests/support/xterm.h"

TEST(XtermHotkey, AltAndAHotLetterOpensTheEntry) {
    NEEDS_OR_SKIP(xterm_tools(), "Xvfb, xterm and xdotool are needed");
    struct {
        const char* what;
        std::vector<std::string> before;   // after the default data are taken, on the bar
        const char* alt;                   // Alt + the save menu's hot letter З
        const char* name;
    } cases[] = {
        {"alt+p on the bar", {}, "alt+p", "bar"},
        {"alt+Cyrillic_ze on the bar", {}, "alt+Cyrillic_ze", "cyr"},
        {"alt+p from the open topic menu", {"j"}, "alt+p", "menu"},
        {"alt+Cyrillic_ze from the open topic menu", {"j"}, "alt+Cyrillic_ze", "cyrmenu"},
    };
    for (auto& c : cases) {
        std::string dir = temp_dir();
        {
            xterm_session x(dir, ZOK_BINARY, "1 2");
            ASSERT_TRUE(x.up) << "xterm did not come up";
            // The default data taken: the input sources, the form, Esc, "Да", the bar.
            x.keys({"Return", "Return", "Escape", "Return", "Escape"});
            if (!c.before.empty()) x.keys(c.before);
            x.keys({c.alt, "f"});   // the save menu, then "Аргументы": the name dialog
            x.type(c.name);
            x.keys({"Return"});
            EXPECT_TRUE(wait_for_file(dir + "/" + c.name + ".res", 3000)) << c.what;
            x.keys({"alt+x"});
            EXPECT_TRUE(wait_for_file(dir + "/rc", 5000)) << c.what << ": Alt+X did not end the program";
        }
        std::filesystem::remove_all(dir);
    }
}
