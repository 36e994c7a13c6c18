// The folders as floors: each includes only itself and the folders below it, system headers
// (POSIX, ncurses, ALSA) only in platform/, no two files that include each other directly
// or round a circle, no comment naming a file that is not there, no file over 400 lines,
// each file opening with a comment on what it holds. Checked over the product's sources,
// and over small trees made to break each rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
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

// A module is a file name without its ending: a.h and a.cpp are one, and a.cpp including
// its own a.h is no circle.
std::string module_of(const std::string& path) {
    std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// Every circle of includes between modules, each once, as "a -> b -> ... -> a": the strongly
// connected parts of the include graph, each shown by one shortest circle through its
// first module.
std::vector<std::string> circles(const std::map<std::string, std::set<std::string>>& uses) {
    std::map<std::string, int> index, low;
    std::vector<std::string> stack;
    std::set<std::string> on;
    std::vector<std::vector<std::string>> parts;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        on.insert(v);
        auto it = uses.find(v);
        if (it != uses.end())
            for (const std::string& w : it->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (on.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::vector<std::string> part;
        for (;;) {
            std::string w = stack.back();
            stack.pop_back();
            on.erase(w);
            part.push_back(w);
            if (w == v) break;
        }
        if (part.size() > 1) parts.push_back(part);
    };
    for (const auto& [v, _] : uses)
        if (!index.count(v)) visit(v);
    std::vector<std::string> out;
    for (auto& part : parts) {
        std::set<std::string> in(part.begin(), part.end());
        const std::string start = *in.begin();
        // Breadth first from start, inside the part, back to start.
        std::map<std::string, std::string> from;
        std::vector<std::string> queue = {start};
        std::string last;
        for (std::size_t q = 0; q < queue.size() && last.empty(); ++q)
            for (const std::string& w : uses.at(queue[q])) {
                if (!in.count(w)) continue;
                if (w == start) {
                    last = queue[q];
                    break;
                }
                if (!from.count(w)) {
                    from[w] = queue[q];
                    queue.push_back(w);
                }
            }
        std::vector<std::string> path = {start};
        for (std::string v = last; v != start; v = from[v]) path.push_back(v);
        std::string text = start;
        for (auto k = path.size(); k-- > 0;) text += " -> " + path[k];
        out.push_back("a circle of includes: " + text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Whether a file name with '*' in its last part names a file under root.
bool exists_glob(const fs::path& root, const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::string dir = slash == std::string::npos ? "" : name.substr(0, slash);
    std::string leaf = name.substr(slash + 1);
    if (leaf.find('*') == std::string::npos) return fs::is_regular_file(root / name);
    std::size_t star = leaf.find('*');
    std::string pre = leaf.substr(0, star), post = leaf.substr(star + 1);
    if (post.find('*') != std::string::npos || !fs::is_directory(root / dir)) return false;
    for (const auto& e : fs::directory_iterator(root / dir)) {
        std::string f = e.path().filename().string();
        if (f.size() >= pre.size() + post.size() && f.compare(0, pre.size(), pre) == 0 &&
            f.compare(f.size() - post.size(), post.size(), post) == 0)
            return true;
    }
    return false;
}

// The source files a comment names that are not there: a name with a folder of the tree
// (platform/script.cpp, picture/view*.cpp) from the top, a bare one (script.cpp) beside
// the file. A system header (<curses.h>, sys/mman.h) is not a file of the tree.
std::vector<std::string> stale_names(const fs::path& root, const std::string& dir, const std::string& comment) {
    std::vector<std::string> out;
    auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '*' || c == '/' || c == '.'; };
    for (std::size_t i = 0; i < comment.size();) {
        if (!part(comment[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < comment.size() && part(comment[j])) ++j;
        std::string t = comment.substr(i, j - i);
        bool system = i > 0 && comment[i - 1] == '<';
        i = j;
        while (!t.empty() && (t.back() == '.' || t.back() == '/')) t.pop_back();
        bool named = (t.size() > 4 && t.compare(t.size() - 4, 4, ".cpp") == 0) ||
                     (t.size() > 2 && t.compare(t.size() - 2, 2, ".h") == 0);
        if (system || !named || t[0] == '/' || t[0] == '.') continue;
        std::size_t slash = t.find('/');
        std::string top = slash == std::string::npos ? "" : t.substr(0, slash);
        if (!top.empty() && floor_of(top) < 0 && !fs::is_directory(root / top)) continue;
        std::string name = top.empty() ? dir + "/" + t : t;
        if (!exists_glob(root, name)) out.push_back(t);
    }
    return out;
}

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
    std::map<std::string, std::set<std::string>> uses;   // module -> the modules it includes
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
        uses[module_of(name)];
        while (std::getline(in, line)) {
            if (++n == 1 && line.rfind("//", 0) != 0)
                out.push_back(name + ": does not open with a comment on what it holds");
            if (std::size_t c = line.find("//"); c != std::string::npos)
                for (const std::string& t : stale_names(root, dir, line.substr(c)))
                    out.push_back(name + ":" + std::to_string(n) + ": names " + t + ", which is not there");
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
            if (up >= 0 && module_of(target) != module_of(name)) uses[module_of(name)].insert(module_of(target));
        }
        if (n > 400) out.push_back(name + ": " + std::to_string(n) + " lines, over 400");
    }
    for (auto& c : circles(uses)) out.push_back(c);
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
        // An include in a comment is none (the name is still checked: not in this tree).
        {"console/a.cpp", "// a\n// #include \"shell/setup.h\" once stood here\n", "console/a.cpp:2: names shell/setup.h"},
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

// Trees of a few files: circles of every length between modules are named once each, by
// their modules in order; a header shared by both sides of what would be a circle is none.
// A comment naming a file that is not there is named with its line; a name that is there,
// as a path, a pattern or beside the file, and a system header are not.
TEST(Floors, CirclesAndMissingNamesAreNamed) {
    struct {
        std::vector<std::pair<const char*, std::string>> files;
        std::vector<std::string> faults;   // parts of the faults expected, one each, in order
    } cases[] = {
        {{{"console/a.cpp", "// a\n#include \"console/a.h\"\n#include \"console/b.h\"\n"},
          {"console/a.h", "// a\n"},
          {"console/b.cpp", "// b\n#include \"console/b.h\"\n#include \"console/a.h\"\n"},
          {"console/b.h", "// b\n"}},
         {"a circle of includes: console/a -> console/b -> console/a"}},
        {{{"input/c.h", "// c\n#include \"input/a.h\"\n"},
          {"input/a.cpp", "// a\n#include \"input/b.h\"\n"},
          {"input/a.h", "// a\n"},
          {"input/b.h", "// b\n#include \"input/c.h\"\n"}},
         {"a circle of includes: input/a -> input/b -> input/c -> input/a"}},
        // Two circles apart, and across floors (a platform header that includes upward).
        {{{"task/x.cpp", "// x\n#include \"task/y.h\"\n"},
          {"task/y.h", "// y\n#include \"task/x.h\"\n"},
          {"task/x.h", "// x\n"},
          {"platform/p.h", "// p\n#include \"memory/m.h\"\n"},
          {"memory/m.h", "// m\n#include \"platform/p.h\"\n"}},
         {"platform/p.h: includes memory/m.h", "a circle of includes: memory/m -> platform/p -> memory/m",
          "a circle of includes: task/x -> task/y -> task/x"}},
        {{{"menu/a.cpp", "// a\n#include \"menu/a.h\"\n#include \"menu/shared.h\"\n"},
          {"menu/a.h", "// a\n#include \"menu/shared.h\"\n"},
          {"menu/b.cpp", "// b\n#include \"menu/shared.h\"\n#include \"menu/a.h\"\n"},
          {"menu/shared.h", "// what both use\n"}},
         {}},
        {{{"geometry/treeparts.h", "// t\nint blocks;   // made by task/treedescent.cpp\n"}},
         {"geometry/treeparts.h:2: names task/treedescent.cpp, which is not there"}},
        {{{"picture/viewparts.h", "// what picture/view*.cpp share; see also viewgone.cpp.\n"},
          {"picture/viewdraw.cpp", "// d\n"}},
         {"picture/viewparts.h:1: names viewgone.cpp, which is not there"}},
        {{{"picture/viewparts.h", "// what task/view*.cpp share\n"}, {"picture/view.cpp", "// v\n"}},
         {"names task/view*.cpp"}},
        {{{"shell/a.cpp", "// a: beside b.cpp, and platform/p.h; <curses.h>, sys/mman.h, /proc/self/smaps\n"
                          "int x;   // (shell/b.cpp), b.h.\n"},
          {"shell/b.cpp", "// b\n"},
          {"shell/b.h", "// b\n"},
          {"platform/p.h", "// p\n"}},
         {}},
    };
    for (auto& c : cases) {
        fs::path root = temp_dir();
        for (auto& [file, text] : c.files) {
            fs::path f = root / file;
            fs::create_directories(f.parent_path());
            std::ofstream(f) << text;
        }
        std::vector<std::string> faults = floor_faults(root);
        fs::remove_all(root);
        const char* first = c.files[0].first;
        ASSERT_EQ(faults.size(), c.faults.size()) << first << joined(faults);
        for (std::size_t k = 0; k < faults.size(); ++k)
            EXPECT_NE(faults[k].find(c.faults[k]), std::string::npos) << first << ": " << faults[k];
    }
}
