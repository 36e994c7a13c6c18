// The picture's editing mode: the actions at the cursor turned into edits of the input
// data's value string, the computation run again on every graph an edit leaves (the
// located points searched again on it), the lines and words that show the edit under way,
// and the hand-over of the edits when the picture is left.
#include "task/viewedit.h"

#include <algorithm>
#include <cstring>

#include "console/keys.h"
#include "console/sound.h"
#include "console/video.h"
#include "geometry/geometry.h"
#include "geometry/located.h"
#include "input/editor.h"
#include "input/user.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/platform.h"
#include "task/math.h"

using namespace viewpic;

namespace {
constexpr char sep = '\x01';

std::string pt(gpt p) {
    std::string s = "(";
    s += std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

bool same(gpt p, gpt q) { return p.x == q.x && p.y == q.y; }
bool onfield(gpt p) { return p.x >= 0 && p.y >= 0 && p.x <= edit_maxcoord && p.y <= edit_maxcoord; }

gbox cursorbox(const viewer& v) {
    cellbox b = boxof(v, v.col, v.row);
    return {b.x0, b.y0, b.x1, b.y1};
}

bool isvertex(const graphedit& g, gpt p) {
    for (const gedge& e : g.edges)
        if (same(e.a, p) || same(e.b, p)) return true;
    return false;
}

// The graph and the search tree of the value string `values`, as the preprocessing builds
// them (without the printout), and the record's points searched again on them. A point
// located while the graph was edited stays only with keepextra.
void compute(viewedit& e, std::string& values, bool keepextra) {
    std::vector<found> was = foundall();
    parkdata();
    char* input = dsyms;
    dsyms = values.data();
    try {
        prgbuild();
    } catch (...) {
        dsyms = input;
        throw;
    }
    dsyms = input;
    std::vector<bool> extra;
    for (std::size_t k = 0; k < was.size(); ++k) {
        bool x = k < e.extra.size() && e.extra[k];
        if (x && !keepextra) continue;
        list_rebro* lt = nullptr;
        list_rebro* rt = nullptr;
        fastsearch(root_tree, was[k].x, was[k].y, &lt, &rt);
        foundadd(was[k].x, was[k].y, lt, rt);
        extra.push_back(x);
    }
    e.extra = extra;
}

// An edit's outcome: made, the computation runs again; refused, the bell.
bool outcome(viewedit& e, bool made) {
    e.note = e.g.note;
    e.refused = !made;
    if (made) compute(e, e.g.values, true);
    return made;
}

bool refuse(viewedit& e, std::string why) {
    e.note = std::move(why);
    e.refused = true;
    return false;
}

bool deleteat(viewedit& e, const viewer& v) {
    int k = edgein(e.g, cursorbox(v));
    if (k == 0) return refuse(e, "Под курсором нет ребра"_cp);
    return outcome(e, editdelete(&e.g, k));
}

bool drop(viewedit& e, const viewer& v) {
    gpt to = snapped(e, v);
    if (same(to, e.from)) {
        e.taken = false;
        e.note = "Вершина "_cp + pt(e.from) + " осталась на месте"_cp;
        return false;
    }
    if (!outcome(e, editmove(&e.g, e.from, to))) return false;
    e.taken = false;
    return true;
}

bool take(viewedit& e, const viewer& v) {
    gpt p;
    if (!vertexin(e.g, cursorbox(v), &p)) return refuse(e, "Под курсором нет вершины"_cp);
    e.half = false;
    e.taken = true;
    e.from = p;
    e.note = "Вершина "_cp + pt(p) + " взята: стрелки или мышь - куда, Enter - поставить"_cp;
    return false;
}

// An end at the cursor: the first one is held; with the second the edge is added, and
// where that end is a new vertex the next edge starts there, so that a line is drawn end
// after end until it comes to a vertex the graph had (or Esc).
bool end(viewedit& e, const viewer& v) {
    gpt p = snapped(e, v);
    if (!onfield(p)) return refuse(e, "Точка "_cp + pt(p) + " вне поля: координаты от 0 до 9999"_cp);
    if (!e.half) {
        e.half = true;
        e.first = p;
        e.note = "Ребро от "_cp + pt(p) + ": Enter или щелчок - второй конец, Esc - бросить"_cp;
        return false;
    }
    bool joins = isvertex(e.g, p);
    if (!outcome(e, editadd(&e.g, e.first, p))) return false;
    e.half = !joins;
    e.first = p;
    return true;
}
// The labels of the frame's bottom line.
struct label {
    int col;
    const char* text;
};
constexpr int frameattr = 31, litattr = 0x70;
const label l_edit{3, "[ F4 - правка ]"_cp}, l_draw{3, "[ Рисовать ]"_cp}, l_delete{16, "[ Удалять ]"_cp},
    l_view{28, "[ F4 - просмотр ]"_cp};

int width(const label& l) { return static_cast<int>(std::strlen(l.text)); }

void putlabel(const label& l, int row, bool lit) { write_string(row, l.col, l.text, lit ? litattr : frameattr, width(l)); }

bool onlabel(const label& l, int x, int y, int row) { return x == row && y >= l.col && y < l.col + width(l); }

constexpr int k_f4 = 562, k_f8 = 566;
}  // namespace

int editkeyof(viewedit& e, int key) {
    switch (key) {
    case k_enter: return ea_enter;
    case k_del: return ea_delete;
    case k_space: return ea_take;
    case k_f8: return ea_dropall;
    case k_tab:
    case k_shtab: e.tool = e.tool == t_draw ? t_delete : t_draw; return ek_none;
    case k_f4: return ek_mode;
    case k_esc: return e.half || e.taken ? int{ea_back} : int{ek_mode};
    default: return ek_none;
    }
}

void editframe(const viewedit& e, int row) {
    drawbord(1, 0, row, 79, 2, e.on ? "  Схема: правка  "_cp : "  Схема  "_cp, 10, frameattr);
    if (!e.on) {
        putlabel(l_edit, row, false);
        return;
    }
    putlabel(l_draw, row, e.tool == t_draw);
    putlabel(l_delete, row, e.tool == t_delete);
    putlabel(l_view, row, false);
}

bool editlabel(viewedit& e, int row, int x, int y) {
    if (!e.on) return onlabel(l_edit, x, y, row);
    if (onlabel(l_draw, x, y, row)) e.tool = t_draw;
    if (onlabel(l_delete, x, y, row)) e.tool = t_delete;
    return onlabel(l_view, x, y, row);
}

bool editbegin(viewedit& e) {
    if (e.begun) return false;
    e.begun = true;
    editopen(&e.g, dsyms);
    e.extra.assign(foundall().size(), false);
    // Since the input changed, the picture has shown the last calculation's graph.
    if (!change_flag) return false;
    compute(e, e.g.values, true);
    return true;
}

bool editchanged(const viewedit& e) { return e.begun && edited(e.g); }

bool vertexat(const viewedit& e, const viewer& v, gpt* p) { return vertexin(e.g, cursorbox(v), p); }

gpt snapped(const viewedit& e, const viewer& v) {
    gpt p;
    if (vertexat(e, v, &p)) return p;
    gpoint c = cursor(v);
    return {static_cast<int>(c.x), static_cast<int>(c.y)};
}

bool editdo(viewedit& e, const viewer& v, int act) {
    e.note.clear();
    e.refused = false;
    switch (act) {
    case ea_enter:
        if (e.taken) return drop(e, v);
        if (e.tool == t_delete) return deleteat(e, v);
        return end(e, v);
    case ea_delete: return deleteat(e, v);
    case ea_take: return e.taken ? drop(e, v) : take(e, v);
    case ea_back:
        if (e.taken) e.note = "Вершина "_cp + pt(e.from) + " осталась на месте"_cp;
        else if (e.half) e.note = "Ребро от "_cp + pt(e.first) + " не проведено"_cp;
        e.half = e.taken = false;
        return false;
    case ea_undo:
    case ea_redo:
    case ea_dropall:
        e.half = e.taken = false;
        return outcome(e, act == ea_undo ? editundo(&e.g) : act == ea_redo ? editredo(&e.g) : editdropall(&e.g));
    default: return false;
    }
}

void editdraft(const viewedit& e, const viewer& v, std::vector<segment>& segs) {
    if (!e.half && !e.taken) return;
    gpt to = snapped(e, v);
    auto draft = [&](gpt a) {
        segs.push_back({double(a.x), double(a.y), double(to.x), double(to.y), i_draft, d_dashed});
    };
    if (e.half) draft(e.first);
    if (e.taken)
        for (const gedge& g : e.g.edges) {
            if (same(g.a, e.from)) draft(g.b);
            if (same(g.b, e.from)) draft(g.a);
        }
}

std::string editcursor(const viewedit& e, const viewer& v) {
    gpt to = snapped(e, v);
    if (e.half) return "Ребро "_cp + pt(e.first) + "-" + pt(to) + ": Enter - провести"_cp;
    if (e.taken) return "Вершина "_cp + pt(e.from) + " -> "_cp + pt(to) + ": Enter - поставить"_cp;
    gpoint c = cursor(v);
    std::string t = "Правка. Курсор: x = "_cp + whole(c.x) + ", y = " + whole(c.y);
    gpt p;
    if (vertexin(e.g, cursorbox(v), &p)) t += "   вершина "_cp + pt(p);
    if (int k = edgein(e.g, cursorbox(v))) t += "   ребро "_cp + std::to_string(k);
    return t;
}

const char* edithint(const viewedit& e) {
    if (e.half) return " Esc - бросить ребро  Enter - второй конец  Navi - курсор  ^Z - отмена"_cp;
    if (e.taken) return " Esc - вернуть на место  Enter - поставить  Navi - перенести вершину"_cp;
    if (e.tool == t_delete) return " Esc - назад  Enter - удалить ребро  Tab - рисовать  ^Z - отмена"_cp;
    return " Esc - назад  Enter - ребро  Del - удалить  Space - вершина  ^Z - отмена"_cp;
}

void editfind(viewedit& e, float x, float y) {
    list_rebro* lt = nullptr;
    list_rebro* rt = nullptr;
    fastsearch(root_tree, x, y, &lt, &rt);
    foundadd(x, y, lt, rt);
    e.extra.resize(foundall().size() - 1, false);
    e.extra.push_back(true);
    bell();
}

bool editleave(viewedit& e, unsigned char* under, bool* handed, std::string* note) {
    *handed = false;
    note->clear();
    if (!editchanged(e)) return true;
    int n = static_cast<int>(e.g.edges.size());
    if (n > 0) {
        status("Все данные введены..."_cp);
        int a = askbin(1, "Запомнить новые данные ?"_cp, 0, 1);
        if (a != 0 && a != 1) return false;
        if (a == 0) {
            // The form's own shape: the count, then four values an edge.
            std::string v = std::to_string(n) + sep;
            for (const gedge& g : e.g.edges)
                for (int c : {g.a.x, g.a.y, g.b.x, g.b.y}) v += std::to_string(c) + sep;
            char* buf = static_cast<char*>(salloc(v.size() + 1, 1));
            std::memcpy(buf, v.data(), v.size());
            unsigned char* page = vid_mem;
            vid_mem = under;
            takeedited(buf, 1 + 4 * n);
            vid_mem = page;
            *handed = true;
            *note = "Рёбра схемы ("_cp + std::to_string(n) + ") - входные данные: Вычисления построят дерево заново"_cp;
            return true;
        }
        *note = "Правки схемы отброшены: входные данные прежние"_cp;
    } else {
        *note = "Граф без рёбер не передан в форму: в ней нужно хоть одно ребро"_cp;
    }
    compute(e, e.g.opened, false);
    return true;
}
