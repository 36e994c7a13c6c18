// The form editor's prompt in the comment window: what the field takes and, in an edge
// line, which edge of how many it is.
#include <string>

#include "input/editparts.h"
#include "input/user.h"
#include "platform/cp866.h"

namespace edit {
static const char* prompt(int type) {
    switch (type) {
    case 1: return "Необходимо ввести целое число"_cp;
    case 2: return "Необходимо ввести размерность"_cp;
    case 3: return "Можно ввести целое число     "_cp;
    case 4: return "Необходимо ввести строку     "_cp;
    default: return "Можно ввести строку          "_cp;
    }
}


// The field's prompt; in an edge line of the form it also names the edge, so that a long
// form tells where the cursor is.
std::string fieldprompt() {
    std::string p = prompt(cvar->type);
    if (isstat(cblk)) return p;
    while (!p.empty() && p.back() == ' ') p.pop_back();
    int n = cblk - (hasstat() ? 1 : 0) + 1;
    return p + ", ребро "_cp + std::to_string(n) + " из "_cp + std::to_string(dynblocks());
}
}  // namespace edit
