// The task description (the input form of the point-location task, its default data and
// library name) and install, which turns it into the shell's working state.
#include "input/user.h"

#include <cstring>
#include <iterator>

#include "memory/alloc.h"
#include "platform/cp866.h"
#include "textmem/blocks.h"

int dstatrow, ddynrow, dstatelem, ddynelem;
char* dsyms;
int dsymnum;
line* dstatblk;
vars* dstatvars;
line* ddynblk;
vars* ddynvars;
char* main_flags;
char* save_flags;
int change_flag = 1;
int step2_flag = 0;

namespace {
// The task description.
const char* const lib_name = "d_s_2";
const char* const stat_mask[] = {" Количество ребер  > ///"_cp};
constexpr int stat_elem = 1;
const char* const dyn_mask[] = {
    " начало :  X > ////   Y > ////       конец :  X > ////   Y > ////"_cp};
constexpr int dyn_elem = 4;
const char* const types = "21111";
constexpr int lim_blk = 4;
constexpr char info[] = "4/10/20/30/20/10/0/10/20/30/0/30/20/10/0/30/20/";
constexpr int info_num = 17;

// The default value string lives for the whole run and is no heap block.
char info_values[sizeof info];

char* newflags(const char* s) {
    std::size_t n = std::strlen(s);
    char* f = static_cast<char*>(salloc(n + 1, 1));
    std::memcpy(f, s, n);
    return f;
}
}  // namespace

void install() {
    dstatrow = static_cast<int>(std::size(stat_mask));
    ddynrow = static_cast<int>(std::size(dyn_mask));
    dstatelem = stat_elem;
    ddynelem = dyn_elem;
    limdblk = lim_blk;
    flname = lib_name;
    dsymnum = info_num;
    fulldata(dstatrow, dstatelem, stat_mask, types, &dstatblk, &dstatvars, 78, 30, 19);
    fulldata(ddynrow, ddynelem, dyn_mask, nullptr, &ddynblk, &ddynvars, 78, 30, 23);
    std::memcpy(info_values, info, sizeof info);
    for (char& c : info_values)
        if (c == '/') c = 1;
    dsyms = info_values;
    main_flags = newflags("0101");
    save_flags = newflags("00000");
}

void user_reset() {
    dstatrow = ddynrow = dstatelem = ddynelem = 0;
    dsyms = nullptr;
    dsymnum = 0;
    dstatblk = ddynblk = nullptr;
    dstatvars = ddynvars = nullptr;
    main_flags = save_flags = nullptr;
    change_flag = 1;
    step2_flag = 0;
}
