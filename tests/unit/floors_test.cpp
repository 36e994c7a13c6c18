// The folders as floors: each includes only itself and the folders below it, system headers
// (POSIX, ncurses, ALSA) only in platform/, no file over 400 lines, each file opening with
// a comment on what it holds. Checked over the product's sources, and over small trees made
// to break each rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/rx.h"
#include "tests/support/scenario.h"

namespace {
namespace fs = std::filesystem;

// The floors from the bottom up, as the README's layout table gives them; zok-locate's
// folder is the top one, above the shell (it needs nothing from shell/ today).
const std::vector<std::string> floors = {"platform", "memory",  "console", "textmem",
                                         "menu",     "input",   "geometry", "picture",
                                         "task",     "save",    "shell",   "locate"};
// Folders of the tree that are not the product.
bool outside_product(const std::string& dir) {
    return dir == "tests" || dir == "bench" || dir.rfind("build", 0) == 0 || dir[0] == '.';
}

int floor_of(const std::string& dir) {
    auto it = std::find(floors.begin(), floors.end(), dir);
    return it == floors.end() ? -1 : static_cast<int>(it - floors.begin());
}

bool source(const fs::path& p) { return p.extension() == ".cpp" || p.extension() == ".h"; }

// The faults of the tree under root, one line each, naming the file.
std::vector<std::string> floor_faults(const fs::path& root) {
    std::vector<std::string> out;
    std::vector<fs::path> files;
    for (const auto& d : fs::directory_iterator(root)) {
        std::string dir = d.path().filename().string();
        if (!d.is_directory() || outside_product(dir)) continue;
        for (const auto& f : fs::recursive_directory_iterator(d.path()))
            if (f.is_regular_file() && source(f.path())) files.push_back(f.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string name = fs::relative(f, root).generic_string();
        std::string dir = name.substr(0, name.find('/'));
        int own = floor_of(dir);
        if (own < 0) {
            out.push_back(name + ": folder " + dir + " has no floor in the written order");
            continue;
        }
        std::ifstream in(f);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            if (++n == 1 && line.rfind("//", 0) != 0)
                out.push_back(name + ": does not open with a comment on what it holds");
            rx_groups m = rx_search(line, R"(^\s*#\s*include\s*([<"])([^>"]*)[>"])");
            if (!m.found) continue;
            std::string target = m[2];
            if (m[1] == "<") {
                // The C++ library's own headers have neither an extension nor a folder.
                bool system = target.find('.') != std::string::npos || target.find('/') != std::string::npos;
                if (system && dir != "platform")
                    out.push_back(name + ": includes the system header <" + target + "> outside platform/");
                continue;
            }
            std::size_t slash = target.find('/');
            std::string to = slash == std::string::npos ? "" : target.substr(0, slash);
            int up = floor_of(to);
            if (up < 0)
                out.push_back(name + ": includes " + target + ", which is on no floor");
            else if (up > own)
                out.push_back(name + ": includes " + target + " from " + to + "/, a floor above " + dir + "/");
        }
        if (n > 400) out.push_back(name + ": " + std::to_string(n) + " lines, over 400");
    }
    return out;
}

std::string joined(const std::vector<std::string>& v) {
    std::ostringstream s;
    for (const auto& x : v) s << "\n  " << x;
    return s.str();
}
}  // namespace

TEST(Floors, TheProductKeepsThem) {
    std::vector<std::string> faults = floor_faults(ZOK_SOURCE_DIR);
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(Floors, EachBrokenRuleIsNamed) {
    std::string many(401, '\n');
    std::string enough(400, '\n');
    struct {
        const char* file;
        std::string text;
        const char* fault;   // a part of the one fault expected, null for none
    } cases[] = {
        {"console/a.cpp", "// a\n#include \"menu/menu.h\"\n", "console/a.cpp: includes menu/menu.h from menu/"},
        {"memory/a.cpp", "// a\n#include \"console/keys.h\"\n", "memory/a.cpp: includes console/keys.h"},
        {"platform/a.h", "// a\n#include \"memory/alloc.h\"\n", "platform/a.h: includes memory/alloc.h"},
        {"task/a.cpp", "// a\n  #  include \"shell/main.h\"\n", "task/a.cpp: includes shell/main.h"},
        {"menu/a.cpp", "// a\n#include \"tests/support/page.h\"\n", "which is on no floor"},
        {"shell/a.cpp", "// a\n#include \"shell/main.h\"\n#include \"platform/platform.h\"\n", nullptr},
        {"save/a.cpp", "// a\n#include \"picture/svg.h\"\n#include \"memory/alloc.h\"\n", nullptr},
        {"input/a.cpp", "// a\n#include <unistd.h>\n", "input/a.cpp: includes the system header <unistd.h>"},
        {"shell/a.h", "// a\n#include <sys/wait.h>\n", "<sys/wait.h> outside platform/"},
        {"console/a.cpp", "// a\n#include <curses.h>\n", "<curses.h> outside platform/"},
        {"save/a.cpp", "// a\n#include <alsa/asoundlib.h>\n", "<alsa/asoundlib.h>"},
        {"platform/a.cpp", "// a\n#include <unistd.h>\n#include <curses.h>\n", nullptr},
        {"task/a.cpp", "// a\n#include <vector>\n#include <cstdio>\n", nullptr},
        {"console/a.cpp", "// a\n// #include \"shell/setup.h\" once stood here\n", nullptr},
        {"widgets/a.cpp", "// a\n", "widgets/a.cpp: folder widgets has no floor"},
        {"tests/a.cpp", "#include <unistd.h>\n#include \"shell/main.h\"\n", nullptr},
        {"input/a.cpp", "// a" + many, "input/a.cpp: 401 lines, over 400"},
        {"input/a.cpp", "// a" + enough, nullptr},
        {"menu/a.h", "#pragma once\n", "menu/a.h: does not open with a comment"},
    };
    for (auto& c : cases) {
        fs::path root = temp_dir();
        fs::path f = root / c.file;
        fs::create_directories(f.parent_path());
        std::ofstream(f) << c.text;
        std::vector<std::string> faults = floor_faults(root);
        fs::remove_all(root);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << c.file << joined(faults);
            continue;
        }
        ASSERT_EQ(faults.size(), 1u) << c.file << " " << c.fault << joined(faults);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}
