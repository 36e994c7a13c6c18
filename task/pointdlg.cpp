// The point-entry dialog: a small fixed window with the x and y fields and a confirmation
// button. The field texts outlive the dialog, so each query offers the last point typed.
#include "task/pointdlg.h"

#include "console/keys.h"
#include "console/video.h"
#include "platform/cp866.h"
#include "platform/mouse.h"

namespace {
constexpr int x1 = 5, y1 = 33, x2 = 14, y2 = 48;
constexpr int atr0 = 112, atr1 = 48, atr2 = 63;
constexpr int cnt = 3;

const char* const pict[8] = {
    "            ", "   x> ....  ", "            ", "   y> ....  ",
    "            ", "            ", "     Ok.    ", "            ",
};

char xstr[5] = "    ";
char ystr[5] = "    ";
char okstr[5] = " Ok.";

struct field {
    int x, y, len;
    char* str;
};
const field fld[cnt] = {{7, 40, 4, xstr}, {9, 40, 4, ystr}, {12, 38, 4, okstr}};

// The screen under the window and its shadow; it lives as long as the program, so a
// dialog never depends on an earlier preparation having allocated it.
unsigned char p[(y2 - y1 + 3) * (x2 - x1 + 2) * 2];

void showfld(int k, int atr) { write_string(fld[k].x, fld[k].y, fld[k].str, atr, fld[k].len); }

int value(const char* s) {
    int v = 0;
    for (; *s == ' '; ++s) {}
    for (; *s >= '0' && *s <= '9'; ++s) v = v * 10 + (*s - '0');
    return v;
}

void digit(char* s, int c) {
    if (s[0] != ' ') return;   // four digits already
    for (int k = 0; k < 3; ++k) s[k] = s[k + 1];
    s[3] = static_cast<char>(c);
}

void delete_last(char* s) {
    for (int k = 3; k > 0; --k) s[k] = s[k - 1];
    s[0] = ' ';
}

// The key a mouse event stands for, cur moved to the field it hits: a click on a value
// field (its label included) puts the cursor there, on "Ok." it is Enter there, outside
// the window it is Esc; 0 for anything else.
int pointer(int code, int* cur) {
    mouse_at m = mouse_of(code);
    if (m.kind != m_click) return 0;
    if (m.x < x1 || m.x > x2 || m.y < y1 || m.y > y2) return k_esc;
    for (int k = 0; k < cnt; ++k) {
        int from = k == cnt - 1 ? fld[k].y : fld[k].y - 3;
        if (m.x == fld[k].x && m.y >= from && m.y <= fld[k].y + fld[k].len) {
            *cur = k;
            return k == cnt - 1 ? k_enter : 0;
        }
    }
    return 0;
}
}  // namespace

int numeq(const char* str) {
    if (!str) return 0;
    for (; *str; ++str)
        if (*str != ' ') return 1;
    return 0;
}

int askpoint(int mode, float* a, float* b) {
    if (mode == 0) return 1;
    save_video(x1, y1, x2, y2, p, 1);
    clw(x1, y1, y2 - y1 + 1, x2 - x1 + 1, atr0);
    draw_border(x1, y1, x2, y2, atr2);
    for (int r = 0; r < 8; ++r) write_string(x1 + 1 + r, y1 + 1, pict[r], atr0, 12);
    for (int k = 0; k < cnt; ++k) showfld(k, atr1);

    int cur = 0;
    int outcome = -1;   // -1 undecided, 0 cancelled, 1 confirmed
    while (outcome < 0) {
        showfld(cur, atr2);
        goto_xy(fld[cur].x, fld[cur].y + fld[cur].len);
        bottom(" Enter - выбор  Esc - отмена   Space - очистить   Navi - курсор "_cp);
        status(cur == cnt - 1 ? "Подтверждение ввода"_cp : "Необходимо ввести число"_cp);
        int c = getsym();
        showfld(cur, atr1);
        if (is_mouse(c)) c = pointer(c, &cur);
        if (c == k_esc) {
            outcome = 0;
            continue;
        }
        if (cur == cnt - 1) {
            switch (c) {
            case k_tab: case k_right: case k_down: cur = 0; break;
            case k_shtab: case k_up: case k_left: cur = 1; break;
            case k_enter:
                // Up from a filled x field passes over y; a value never typed is not
                // confirmed: the cursor goes to the blank field instead.
                if (!numeq(xstr)) cur = 0;
                else if (!numeq(ystr)) cur = 1;
                else outcome = 1;
                break;
            default: break;
            }
            continue;
        }
        char* s = fld[cur].str;
        switch (c) {
        case k_tab: case k_right: case k_down: case k_enter:
            if (numeq(s)) ++cur;
            break;
        case k_shtab: case k_up: case k_left:
            if (numeq(s)) cur = cur == 0 ? cnt - 1 : cur - 1;
            break;
        case k_space:
            for (int k = 0; k < 4; ++k) s[k] = ' ';
            break;
        case k_del: delete_last(s); break;
        default:
            if (c >= '0' && c <= '9') digit(s, c);
            break;
        }
    }
    restore_video(x1, y1, x2, y2, p, 1);
    if (outcome == 0) return 0;
    *a = static_cast<float>(value(xstr));
    *b = static_cast<float>(value(ystr));
    return 1;
}
