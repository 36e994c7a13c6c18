// The view's frame on the page: the double border with the screen's title above and its
// caption below, and the grid of dot cells the terminal's encoding allows.
#include "task/viewframe.h"

#include <algorithm>

#include "console/video.h"

namespace viewframe {
namespace {
constexpr int border = 31;    // white on blue, as the windows it covers
constexpr int caption_attr = 30;   // yellow on blue: the words of the step stand out
}  // namespace

void frame(const char* title, const std::string& caption) {
    drawbord(top - 1, left - 1, top + rows, left + cols, 2, title, 10, border);
    if (caption.empty()) return;
    const int n = std::min(static_cast<int>(caption.size()), cols - 6);
    write_string(top + rows, left + 1, caption.substr(0, static_cast<std::size_t>(n)).c_str(), caption_attr, n + 1);
}

viewpic::grid gridof(const look& k, int c, int r) {
    return k.mode == viewpic::m_braille ? viewpic::grid{c, r, 2, 4} : viewpic::grid{c, r, 1, 2};
}
}  // namespace viewframe
