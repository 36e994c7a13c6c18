// Page reading helpers for tests.
#include "tests/support/page.h"

#include "platform/cp866.h"
#include "platform/platform.h"

std::string page_text(const unsigned char* page, int x, int y0, int y1) {
    std::string s;
    // A row is 160 bytes, a character and its attribute for each of 80 columns: row 2, column 5
    // has its character at byte 330 and its attribute at 331.
    for (int y = y0; y <= y1; ++y) s.push_back(static_cast<char>(page[x * 160 + y * 2]));
    return cp866::to_utf8(s);
}

int page_attr(const unsigned char* page, int x, int y) { return page[x * 160 + y * 2 + 1]; }

std::string row_text(int x, int y0, int y1) { return page_text(vid_mem, x, y0, y1); }
int row_attr(int x, int y) { return page_attr(vid_mem, x, y); }

std::vector<int> typed(const char* utf8) {
    std::vector<int> keys;
    // The unsigned type keeps CP866 letters above 127 as positive key codes.
    for (unsigned char c : cp866::from_utf8(utf8)) keys.push_back(c);
    return keys;
}

void clear_page() {
    for (int i = 0; i < page_bytes; i += 2) {
        vid_mem[i] = ' ';
        vid_mem[i + 1] = 7;
    }
}

std::string box_text(int x) { return between_bars(row_text(x)); }

namespace {
std::string joined(const unsigned char* page, int x) {
    std::string all;
    for (int r = x; r < 24; ++r) {
        std::string line = between_bars(page_text(page, r));
        // Ends the message at the Ok row, at a blank row inside the frame, or at a row without two
        // bars, since between_bars gives an empty text for both.
        if (line.empty() || line == "Ok") break;
        all += (all.empty() ? "" : " ") + line;
    }
    return all;
}
}  // namespace

std::string box_message(int x) { return joined(vid_mem, x); }
std::string page_message(const unsigned char* page, int x) { return joined(page, x); }

std::string between_bars(std::string s) {
    const std::string bar = "│";
    std::size_t a = s.find(bar), b = s.rfind(bar);
    // A single bar is found at the same place from both ends and encloses nothing.
    if (a == std::string::npos || b == a) return "";
    // The bar takes three bytes in UTF-8, so offsets count bytes, not columns.
    s = s.substr(a + bar.size(), b - a - bar.size());
    std::size_t f = s.find_first_not_of(' '), l = s.find_last_not_of(' ');
    return f == std::string::npos ? "" : s.substr(f, l - f + 1);
}
