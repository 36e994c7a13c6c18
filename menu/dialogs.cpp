// The modal boxes: a message until Enter, a one-line text entry with a default, and a
// yes/no question. Each saves the area it covers, shadow included, and gives it back.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/keys.h"
#include "console/strings.h"
#include "console/sound.h"
#include "console/video.h"
#include "memory/alloc.h"
#include "menu/layout.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"

namespace {
// The widest box is 78 cells: 80 cells of 10 rows (a box of three text lines and its
// shadow), two bytes each.
constexpr int most_lines = 3;
constexpr int spare_bytes = 80 * 2 * (8 + most_lines - 1);
// A message's line holds at most 72 characters (the box's 78 cells less its frame and
// margins).
constexpr int line_room = 72;

// The save buffer of message and askbin comes from the plain allocator. When that fails,
// a reserve of the largest size takes its place: these boxes also report exhausted
// memory, so they must still show and still give the screen back. The boxes never nest
// (none of them is opened while another waits), so one reserve each is enough.
struct savebuf {
    unsigned char* p;
    bool plain;
};

// The plain buffer of the box that is open: the program can end while the box waits (Alt+X,
// a signal), and the buffer is then still the open box's, in reach, not lost.
void* open_plain = nullptr;

savebuf take(int bytes, unsigned char* spare) {
    // One still there is a box's that an ending left open while the process went on (as
    // the tests' does): it is nobody's any more.
    std::free(open_plain);
    open_plain = nullptr;
    void* p = plat_malloc(static_cast<std::size_t>(bytes));
    if (p) {
        open_plain = p;
        return {static_cast<unsigned char*>(p), true};
    }
    return {spare, false};
}

void give(savebuf b) {
    if (!b.plain) return;
    std::free(b.p);
    open_plain = nullptr;
}

unsigned char message_spare[spare_bytes];
unsigned char askbin_spare[spare_bytes];

int middle_row(int mode) {
    int m = mode == 1 ? vwin.x + 4 : mode == 2 ? dwin.x + 3 : 12;
    if (m < 5) m = 5;
    if (m > 20) m = 20;
    return m;
}

int width(const char* text) {
    int w = static_cast<int>(std::strlen(text)) + 6;
    return w > 78 ? 40 : w;
}

// A click on the cells x, y0..y1 (a button).
bool clicked(int key, int x, int y0, int y1) {
    if (!is_mouse(key)) return false;
    mouse_at m = mouse_of(key);
    return m.kind == m_click && m.x == x && m.y >= y0 && m.y <= y1;
}

// Where the text of an answer of n cells ends: the cells after it are blanks.
int textend(const char* ans, int n) {
    while (n > 0 && ans[n - 1] == ' ') --n;
    return n;
}

void paint(int x, int y0, int y1, int at) {   // attribute bytes only
    for (int y = y0; y <= y1; ++y) vid_mem[x * 160 + y * 2 + 1] = static_cast<unsigned char>(at);
}
// The edit keys both text entries share, on the n cells of ans with the cursor at *p:
// Backspace, Del and the cursor moves left and right. True when key was one of them.
bool editkey(char* ans, int n, int* p, int key) {
    switch (key) {
    case k_bs:
        if (*p > 0) {
            std::memmove(ans + *p - 1, ans + *p, static_cast<std::size_t>(n - *p));
            ans[n - 1] = ' ';
            --*p;
        }
        return true;
    case k_del:
        if (*p < n) {
            std::memmove(ans + *p, ans + *p + 1, static_cast<std::size_t>(n - *p - 1));
            ans[n - 1] = ' ';
        }
        return true;
    case k_left:
        if (*p > 0) --*p;
        return true;
    case k_right:
        if (*p < n) ++*p;
        return true;
    default: return false;
    }
}
}  // namespace

namespace {
// The text of a message in lines of at most line_room characters, broken at blanks where
// a line would run over (within a word too long for a line, at the line's end); at most
// most_lines lines, the last one shortened in the middle should the text not end in them.
// Without the heap: the message also reports exhausted memory.
struct wrapped {
    char line[most_lines][line_room + 1];
    int n = 0, widest = 0;
};

void wrap(const char* st, wrapped* w) {
    const char* rest = st;
    std::size_t left = std::strlen(st);
    w->n = 0;
    w->widest = 0;
    while (w->n < most_lines) {
        char* out = w->line[w->n];
        std::size_t take;
        if (left <= line_room) {
            take = left;
            std::memcpy(out, rest, take);
        } else if (w->n == most_lines - 1) {
            // The end of the text stays: its start and its last characters, "..." between.
            take = line_room;
            std::size_t head = (line_room - 3) / 2, tail = line_room - 3 - head;
            std::memcpy(out, rest, head);
            std::memcpy(out + head, "...", 3);
            std::memcpy(out + head + 3, rest + left - tail, tail);
        } else {
            take = line_room;
            for (std::size_t k = line_room; k >= line_room / 2; --k)
                if (rest[k] == ' ') {
                    take = k;
                    break;
                }
            std::memcpy(out, rest, take);
        }
        out[take] = 0;
        w->widest = std::max(w->widest, static_cast<int>(take));
        ++w->n;
        if (take >= left) break;
        rest += take;
        left -= take;
        if (*rest == ' ') {
            ++rest;
            --left;
        }
        if (left == 0) break;
    }
}
}  // namespace

std::string shortname(const std::string& name, std::size_t room) {
    if (name.size() <= room) return name;
    if (room < 5) return name.substr(0, room);
    // The end keeps the extension and the last characters, the start the rest of the room.
    std::size_t head = (room - 3) / 2;
    std::size_t tail = room - 3 - head;
    return name.substr(0, head) + "..." + name.substr(name.size() - tail);
}

void message(int mode, const char* st) {
    bell();
    static wrapped text;
    wrap(st, &text);
    int n = text.n, widest = text.widest;
    int m = middle_row(mode);
    if (m > 21 - n) m = 21 - n;   // the box and its shadow above the key-hint line
    int w = widest + 6;
    int top = m - 3, end = m + 2 + n;   // the frame's rows; the Ok button on row m + n
    int left = 40 - w / 2, right = left + w - 1;
    savebuf buf = take((w + 2) * 2 * (end - top + 2), message_spare);
    save_video(top, left, end, right, buf.p, 1);
    clw(top, left, w, end - top + 1, 71);
    draw_border(top, left, end, right, 71);
    for (int k = 0; k < n; ++k) write_string(m - 1 + k, left + 2, text.line[k], 71, w - 6);
    write_string(m + n, 37, " Ok ", 244, 4);
    bottom("       только Enter... "_cp);
    for (int key = getsym(); key != k_enter && !clicked(key, m + n, 37, 42);) key = getsym();
    bottom(" ");
    restore_video(top, left, end, right, buf.p, 1);
    give(buf);
}

char* ask(const char* quest, const char* def, int len1, int len, int fonatr, int ansatr) {
    int w = len1 + 6;
    if (w > 78) w = 40;
    int left = 40 - w / 2, right = left + w - 1;
    int n = len - 1;   // the field; the answer's last character stays a blank
    auto* buf = static_cast<unsigned char*>(salloc((w + 2) * 16, 1));
    auto* ans = static_cast<char*>(salloc(len + 1, 1));
    // A default that does not fit the field is cut to it, so the answer keeps its length.
    int p = static_cast<int>(std::strlen(def));
    if (p > n) p = n;
    std::memcpy(ans, def, static_cast<std::size_t>(p));
    std::memset(ans + p, ' ', static_cast<std::size_t>(len - p));
    ans[len] = 0;
    save_video(9, left, 15, right, buf, 1);
    clw(9, left, w, 7, fonatr);
    draw_border(9, left, 15, right, fonatr);
    int ql = static_cast<int>(std::strlen(quest));
    write_string(11, 39 - ql / 2, quest, fonatr, ql);
    bool touched = false;
    int f = 39 - n / 2;
    for (bool done = false; !done;) {
        write_string(13, f, ans, ansatr, n);
        goto_xy(13, f + 1 + p);
        bottom(" Enter - выбор  Esc - отмена   Space - очистить   Navi - курсор "_cp);
        int key = getsym();
        // Del on the end of the field does not count as an edit of the default.
        if (editkey(ans, n, &p, key)) {
            touched = touched || key != k_del || p < n;
            continue;
        }
        switch (key) {
        case k_enter: done = true; break;
        case k_esc:
            ans[0] = '\n';
            done = true;
            break;
        default:
            if (key >= 32 && key <= 255) {
                if (!touched) {   // the first typed character replaces the whole default
                    std::memset(ans, ' ', static_cast<std::size_t>(p));
                    p = 0;
                    touched = true;
                }
                if (p < n) ans[p++] = static_cast<char>(key);
            }
            break;
        }
    }
    restore_video(9, left, 15, right, buf, 1);
    sfree(buf);
    return ans;
}

namespace {
// A one-line entry of maxlen cells, edited as the text entry edits its field, shown through
// a window of vis cells that scrolls to keep the cursor in view. The first typed character
// replaces the default, Space first clears it. The answer without leading and trailing
// blanks, the default when nothing is left; null on Esc.
char* askline(const char* quest, const char* def, int maxlen, int vis) {
    int ql = static_cast<int>(std::strlen(quest));
    int w = std::max(vis + 8, ql + 6);
    if (w > 78) w = 78;
    if (vis > w - 8) vis = w - 8;
    int left = 40 - w / 2, right = left + w - 1;
    const int n = maxlen;
    auto* buf = static_cast<unsigned char*>(salloc((w + 2) * 16, 1));
    auto* ans = static_cast<char*>(salloc(n + 2, 1));
    int p = std::min(static_cast<int>(std::strlen(def)), n);
    std::memset(ans, ' ', static_cast<std::size_t>(n + 1));
    std::memcpy(ans, def, static_cast<std::size_t>(p));
    int off = 0;
    save_video(9, left, 15, right, buf, 1);
    clw(9, left, w, 7, 127);
    draw_border(9, left, 15, right, 127);
    write_string(11, left + (w - ql) / 2, quest, 127, ql);
    bool touched = false, esc = false;
    int f = 40 - vis / 2;
    for (bool done = false; !done;) {
        if (p < off) off = p;
        if (p > off + vis - 1) off = p - vis + 1;
        int used = n;
        while (used > 0 && ans[used - 1] == ' ') --used;
        // The field's cells f .. f + vis - 1; marks beside them tell that more of the name
        // lies to either side.
        char seg[80];
        seg[0] = off > 0 ? '<' : ' ';
        std::memcpy(seg + 1, ans + off, static_cast<std::size_t>(vis));
        seg[vis + 1] = off + vis < used ? '>' : ' ';
        seg[vis + 2] = 0;
        write_string(13, f - 2, seg, 30, vis + 2);
        paint(13, f - 2, f - 1, 127);
        paint(13, f + vis, f + vis + 1, 127);
        goto_xy(13, f + p - off);
        bottom(" Enter - выбор  Esc - отмена   Space - очистить   Navi - курсор "_cp);
        int key = getsym();
        // Del at the end of the text, where it deletes nothing, does not count as an edit
        // of the default: the next letter still replaces the whole default.
        int end = textend(ans, n);
        if (editkey(ans, n, &p, key)) {
            touched = touched || key != k_del || p < end;
            continue;
        }
        switch (key) {
        case k_home: touched = true; p = 0; break;
        case k_end: touched = true; p = used; break;
        case k_enter: done = true; break;
        case k_esc: esc = done = true; break;
        default:
            if (key >= 32 && key <= 255) {
                if (!touched) {   // the first typed character replaces the whole default
                    std::memset(ans, ' ', static_cast<std::size_t>(n));
                    p = 0;
                    touched = true;
                    if (key == k_space) break;
                }
                if (p < n)
                    ans[p++] = static_cast<char>(key);
                else
                    bell();
            }
            break;
        }
    }
    restore_video(9, left, 15, right, buf, 1);
    sfree(buf);
    if (esc) {
        sfree(ans);
        return nullptr;
    }
    int a = 0, e = n;
    while (a < e && ans[a] == ' ') ++a;
    while (e > a && ans[e - 1] == ' ') --e;
    if (e == a) {
        sfree(ans);
        return makestr(def, "");
    }
    std::memmove(ans, ans + a, static_cast<std::size_t>(e - a));
    ans[e - a] = 0;
    return ans;
}
}  // namespace

char* askfile(const char* quest, const char* def) { return askline(quest, def, 60, 30); }

char* askdesc(const char* quest, const char* def) { return askline(quest, def, 30, 30); }

int askbin(int mode, const char* quest, int pos1, int escf) {
    int m = middle_row(mode);
    int w = width(quest);
    if (w < 12) w = 12;
    int left = 40 - w / 2, right = left + w - 1;
    savebuf buf = take((w + 2) * 16, askbin_spare);
    save_video(m - 3, left, m + 3, right, buf.p, 1);
    clw(m - 3, left, w, 7, 112);
    drawbord(m - 3, left, m + 3, right, 1, " ", 0, 112);
    write_string(m - 1, left + 2, quest, 112, w - 6);
    int choice = pos1 == 0 ? 0 : 1;
    bottom(escf ? " Enter - выбор      Esc - отмена     Navi - курсор "_cp
                : "        Enter - выбор          Navi - курсор "_cp);
    int result = -2;
    while (result == -2) {
        write_string(m + 1, 34, " Да     Нет "_cp, 112, 12);
        if (choice == 0)
            paint(m + 1, 34, 39, 32);
        else
            paint(m + 1, 41, 47, 32);
        int key = getsym();
        // A click on a button answers with it, as moving there and Enter would.
        if (clicked(key, m + 1, 34, 39)) result = 0;
        if (clicked(key, m + 1, 41, 47)) result = 1;
        switch (key) {
        case k_space:
        case k_right: ++choice; break;
        case k_left: --choice; break;
        case k_enter: result = choice; break;
        case k_esc:
            if (escf) result = -1;
            break;
        default: break;
        }
        if (choice > 1) choice = 0;
        if (choice < 0) choice = 1;
    }
    bottom(" ");
    restore_video(m - 3, left, m + 3, right, buf.p, 1);
    give(buf);
    return result;
}
