// The way in for a graph made elsewhere: a plain edge file read, stored as a new library
// set and laid out in the form; and the way out, the current input as such a file.
#include "input/import.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "console/video.h"
#include "input/edgefile.h"
#include "input/library.h"
#include "memory/alloc.h"
#include "menu/menu.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "textmem/values.h"

namespace {
// An edge file of 999 edges needs some 20 kilobytes; comments may make it longer.
constexpr std::size_t max_edgefile = 1 << 20;
}  // namespace

// A plain edge file as the form's data and a new set of the library: the name asked for,
// the file read, the set stored under the description asked for. A file that cannot be
// read is refused with its name and the reason, and the current data stay; Esc at the
// description leaves the whole import; a store that fails says why, and the edges are
// the form's data all the same, so that a graph read where nothing can be written (a
// course folder, a full disk) can still be used.
int importedges() {
    status("Чтение рёбер из текстового файла"_cp);
    char* name = askfile("Введите имя файла :"_cp, "forprn.txt");
    if (!name) return 0;
    char sysname[4096];
    edgeread r;
    bool ok = name_to_locale(name, sysname, sizeof sysname) == 0;
    if (!ok) {
        r.fault.what = ef_file;
        r.fault.sys = ENOENT;
    } else {
        ok = read_edges(sysname, max_edgefile, form_limits, &r);
    }
    status(" ");
    if (!ok) {
        // The file, the line and the reason (a long text goes on in the box's next line).
        std::string why = edgewhy(r.fault, form_limits, true);
        std::string at = std::to_string(r.fault.line);
        std::string t = std::string(name) + (r.fault.line ? ", строка "_cp + at : "") + ": " + why;
        message(0, t.c_str());
        sfree(name);
        return 0;
    }
    std::string v = valstring(r.count, r.v);
    int k = storeset(v.c_str(), name);
    sfree(name);
    if (k < 0) return 0;
    char* buf = static_cast<char*>(salloc(v.size() + 1, 1));
    std::memcpy(buf, v.data(), v.size());
    takevalues(buf, static_cast<int>(1 + r.v.size()));
    if (k == 0) status_keep("Рёбра загружены в форму, но в библиотеку не записаны"_cp);
    return 1;
}

std::string edgetext(const char* values) {
    if (!values || !*values) return {};
    std::string out = std::to_string(valtoi(values)) + "\n";
    std::vector<int> v = valedges(values);
    for (std::size_t k = 0; k < v.size(); ++k) out += std::to_string(v[k]) + (k % 4 == 3 ? "\n" : " ");
    return out;
}
