// The view's screens of the construction and of the tree: opened by their letters, closed by
// Esc in the order they were opened, given their keys.
#include "task/viewscreens.h"

#include <algorithm>

#include "console/keys.h"
#include "platform/cp866.h"

namespace {
const uchar buildhot = keytohot("П"_cp[0]), treehot = keytohot("Д"_cp[0]);

bool isopen(const viewscreens& s, int k) { return std::find(s.open.begin(), s.open.end(), k) != s.open.end(); }

// Screen k shown: where it was open already, the screens opened from it closed again.
void enter(viewscreens& s, int k) {
    auto it = std::find(s.open.begin(), s.open.end(), k);
    if (it != s.open.end()) s.open.erase(it + 1, s.open.end());
    else s.open.push_back(k);
}
}  // namespace

bool screenstree(viewscreens& s, const viewsource& src) {
    if (!treeopen(s.tree, src.values, src.sc, src.look)) return false;
    s.open = {s_tree};
    return true;
}

bool screenletter(viewscreens& s, int c, const viewsource& src, std::string* note) {
    const uchar hot = c > 0 && c < 256 ? keytohot(static_cast<uchar>(c)) : 0;
    if (!hot || (hot != buildhot && hot != treehot)) return false;
    const int from = shownscreen(s);
    if (hot == buildhot) {
        if (from == s_build) return true;
        if (!buildopen(s.build, from == s_tree ? treenode(s.tree) : 0)) {
            *note = "Рёбер нет: дерево поиска пусто"_cp;
            return true;
        }
        enter(s, s_build);
        return true;
    }
    const int node = from == s_build ? buildnode(s.build) : 0;
    if (!isopen(s, s_tree) && !treeopen(s.tree, src.values, src.sc, src.look)) {
        *note = "Рёбер нет: дерево поиска пусто"_cp;
        return true;
    }
    enter(s, s_tree);
    if (node > 0) treechoose(s.tree, node);
    return true;
}

bool screenback(viewscreens& s, viewwalk& w) {
    if (shownscreen(s) != s_build && w.at >= 0) {
        walkchoose(w, w.chosen);
        return true;
    }
    if (s.open.size() == 1) return false;
    s.open.pop_back();
    return true;
}

void screenkey(viewscreens& s, int c, viewwalk& w, viewpic::viewer& v, const viewsource& src, std::string* note) {
    if (screenletter(s, c, src, note)) return;
    if (shownscreen(s) == s_build) buildkey(s.build, c, v, src.sc);
    else if (!walkkey(w, c, src.sc, v, note)) treekey(s.tree, c);
}
