// The record of the located points and their answers, in report order.
#include "geometry/located.h"

namespace {
std::vector<found> record;
}  // namespace

void foundadd(float x, float y, const list_rebro* lt, const list_rebro* rt) { record.push_back({x, y, lt, rt}); }

found* foundgrow(std::size_t n) {
    std::size_t at = record.size();
    record.resize(at + n, found{0, 0, nullptr, nullptr});
    return record.data() + at;
}

// The room stays for the next batch of zok-locate, the largest of which bounds it.
void foundclear() { record.clear(); }

const std::vector<found>& foundall() { return record; }
