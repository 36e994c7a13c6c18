// The computation as the shell calls it: the preprocessing (reading the values, building
// the graph and the tree, writing its printout), one point query with its report, the
// release of the model. The texts written are task/report.cpp's.
#include "task/math.h"

#include <vector>

#include "console/sound.h"
#include "console/video.h"
#include "geometry/geometry.h"
#include "geometry/located.h"
#include "input/user.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "task/pointdlg.h"
#include "task/report.h"
#include "textmem/stream.h"
#include "textmem/values.h"

namespace {
// The edges of the value string (textmem/values.h: the count trusted only as far as the
// values reach).
void readedges(const std::vector<int>& v) {
    std::vector<float> poi(v.begin(), v.end());
    initrebs(poi.data(), static_cast<int>(poi.size() / 4));
}
}  // namespace

void locreport(float x, float y) {
    list_rebro* lt = nullptr;
    list_rebro* rt = nullptr;
    fastsearch(root_tree, x, y, &lt, &rt);
    foundadd(x, y, lt, rt);
    bell();
    reporttext(x, y, lt, rt);
}

void prgbuild() { prgbuild(valedges(dsyms)); }

void prgbuild(const std::vector<int>& values) {
    readedges(values);
    root_tree = maketree();
}

void prginst() {
    status("Формирование структуры данных"_cp);
    prgbuild();
    if (balfaults() > 0) message(1, " error list "_cp);
    treeprint(root_tree);
    float a = 0, b = 0;
    askpoint(0, &a, &b);
    bell();
}

void prglocal() {
    float x = 0, y = 0;
    if (askpoint(1, &x, &y) == 0) return;
    locreport(x, y);
}

void parkdata() {
    // The record names the graph's edges: it goes with them.
    foundclear();
    deltree(root_tree);
    root_tree = nullptr;
    clearmodel();
}
