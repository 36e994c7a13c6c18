// The picture's editing in a stock xterm under a virtual X server, the mouse moved, pressed
// and released by xdotool through the X test extension as a hand would: xterm reports the
// clicks, the drag and the release in the modes the picture asks for, an edge is drawn by
// two clicks and a vertex dragged, and the edges exported afterwards are those edits.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "picture/viewparts.h"
#include "tests/support/needs.h"
#include "tests/support/scenario.h"
#include "tests/support/workdir.h"
#include "tests/support/xterm.h"

namespace {
std::string output(const std::string& cmd, const std::string& display) {
    std::string full = "DISPLAY=" + display + " " + cmd;
    std::string out;
    if (FILE* p = popen(full.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// The window's cells in pixels: 80 x 25 of them inside xterm's border of two pixels.
struct cells {
    std::string win;
    double cw = 0, ch = 0;
    std::string at(int row, int col) const {
        return std::to_string(static_cast<int>(2 + (col + 0.5) * cw)) + " " +
               std::to_string(static_cast<int>(2 + (row + 0.5) * ch));
    }
};

cells measure(const std::string& display) {
    cells c;
    c.win = output("xdotool search --class xterm | head -1", display);
    c.win = c.win.substr(0, c.win.find('\n'));
    std::string g = output("xdotool getwindowgeometry " + c.win, display);
    std::size_t at = g.find("Geometry: ");
    if (at == std::string::npos) return c;
    int w = 0, h = 0;
    std::sscanf(g.c_str() + at + 10, "%dx%d", &w, &h);
    c.cw = (w - 4) / 80.0;
    c.ch = (h - 4) / 25.0;
    return c;
}

void mouse(const std::string& display, const std::string& what) {
    output("xdotool " + what + " >/dev/null 2>&1", display);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}
std::string move_to(const cells& c, int row, int col) { return "mousemove --window " + c.win + " " + c.at(row, col); }

// The picture as it opens on the example in braille.
struct replica {
    viewpic::viewer v{viewpic::grid{78, 18, 2, 4}, {}, 0, 0};
    replica() { viewpic::fit(v, 10, 0, 30, 20); }
    void cell(int x, int y, int* row, int* col) const {
        int c = 0, r = 0;
        EXPECT_TRUE(viewpic::cellof(v, x, y, &c, &r));
        *row = 2 + r;
        *col = 1 + c;
    }
    std::string point(int row, int col) const {
        viewpic::viewer t = v;
        viewpic::jump(t, col - 1, row - 2);
        return viewpic::whole(viewpic::cursor(t).x) + " " + viewpic::whole(viewpic::cursor(t).y);
    }
};
}  // namespace

TEST(XtermView, ClicksAndADragEditTheGraph) {
    NEEDS_OR_SKIP(xterm_tools(), "Xvfb, xterm and xdotool are needed");
    std::string dir = temp_dir();
    std::string file = dir + "/forprn.txt", exported;
    const replica r;
    int r0, c0, r1, c1, rv, cv;
    r.cell(2, 3, &r0, &c0);
    r.cell(5, 15, &r1, &c1);
    r.cell(30, 0, &rv, &cv);
    {
        xterm_session x(dir, ZOK_BINARY, "1 2");
        ASSERT_TRUE(x.up) << "xterm did not come up";
        // The default data, "Вычисления", the point dialog left: the results view; С (the
        // key c), the picture.
        x.keys({"Return", "Return", "Escape", "Return", "Return", "Escape", "c"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cells c = measure(x.display);
        ASSERT_GT(c.cw, 0) << "no window geometry";
        // "[ F4 - правка ]" on the frame, an edge by two clicks (Esc ends the line), the
        // lower right vertex dragged four cells right.
        mouse(x.display, move_to(c, 20, 6) + " click 1");
        mouse(x.display, move_to(c, r0, c0) + " click 1");
        mouse(x.display, move_to(c, r1, c1) + " click 1");
        x.keys({"Escape"});
        mouse(x.display, move_to(c, rv, cv) + " mousedown 1");
        mouse(x.display, move_to(c, rv, cv + 2));
        mouse(x.display, move_to(c, rv, cv + 4));
        mouse(x.display, "mouseup 1");
        // Out of the editing and the picture, "Да"; the menu closed, "Запись" (p), "Граф"
        // (u), the preset name; Alt+x.
        x.keys({"Escape", "Escape", "Return"});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        x.keys({"Escape", "p", "u", "Return"});
        wait_for_file(file, 3000);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        exported = get_file(file);
        x.keys({"alt+x"});
        EXPECT_TRUE(wait_for_file(dir + "/rc", 5000));
    }
    std::string moved = r.point(rv, cv + 4);
    EXPECT_EQ(exported, "5\n10 20 30 20\n10 0 10 20\n" + moved + " 30 20\n10 0 30 20\n" + r.point(r0, c0) + " " +
                            r.point(r1, c1) + "\n");
    std::filesystem::remove_all(dir);
}
