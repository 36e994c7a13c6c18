// Whether a data file's bytes are the value string of a complete form: the check every
// set passes before it is loaded, with the reason of a refusal.
#include "input/dataform.h"

#include <cstring>

#include "input/user.h"
#include "platform/cp866.h"

namespace {
// The field that value number f of a value string fills.
const vars& fieldof(int f, int statf) {
    return f < statf ? dstatvars[f] : ddynvars[(f - statf) % ddynelem];
}

bool numeric(int type) { return type >= 1 && type <= 3; }

bool fits_type(int type, unsigned char c) {
    if (numeric(type)) return c >= '0' && c <= '9';
    return c > ' ';
}

// The largest whole number of len digits: 9, 99, 999, ...
long most(int len) {
    long m = 0;
    for (int k = 0; k < len && m < 100000000; ++k) m = m * 10 + 9;
    return m;
}

// The value as the file has it, in quotes, when it is short and plain enough to show.
std::string shown(const char* a, const char* b) {
    if (b - a > 12) return {};
    for (const char* c = a; c < b; ++c)
        if (static_cast<unsigned char>(*c) < ' ') return {};
    return " \"" + std::string(a, b) + "\"";
}

// What value f (bytes a..b) should have been: a whole number in its field's range, or text.
std::string expected(int f, int statf, const char* a, const char* b, bool ru) {
    const vars& fd = fieldof(f, statf);
    std::string which;
    if (f < statf && fd.type == 2)
        return (ru ? "число рёбер"_cp : "edge count") + shown(a, b) + (ru ? ": нужно 1.."_cp : ": expected 1..") +
               std::to_string(most(fd.len));
    if (f < statf)
        which = (ru ? "значение "_cp : "value ") + std::to_string(f + 1);
    else
        which = (ru ? "ребро "_cp : "edge ") + std::to_string((f - statf) / ddynelem + 1) + (ru ? ", значение"_cp : ", value");
    if (!numeric(fd.type))
        return which + shown(a, b) + (ru ? ": нужен текст до "_cp : ": expected a text of up to ") +
               std::to_string(fd.len) + (ru ? " знаков"_cp : " characters");
    return which + shown(a, b) + (ru ? ": нужно целое число 0.."_cp : ": expected a whole number 0..") +
           std::to_string(most(fd.len));
}
}  // namespace

int fitform(char* buf, long* n, std::string* why, bool ru) {
    long end = *n;
    if (end > 0 && buf[end - 1] == '\n') --end;
    why->clear();
    if (end == 0) return *why = ru ? "файл пуст"_cp : "the file is empty", 0;
    if (buf[end - 1] != '\x01') return *why = ru ? "нет разделителя после последнего значения"_cp : "no separator after the last value", 0;
    int num = 0;
    for (long k = 0; k < end; ++k)
        if (buf[k] == '\x01') ++num;
    int statf = dstatrow > 0 ? dstatelem : 0;
    int groups = 0;
    if (ddynelem > 0 && ddynrow > 0) {
        if (num < statf) return *why = ru ? "значений меньше, чем полей формы"_cp : "fewer values than the form has fields", 0;
        groups = (num - statf) / ddynelem;
    } else if (num != statf) {
        return *why = ru ? "число значений не совпадает с формой"_cp : "the number of values does not match the form", 0;
    }
    // Values are checked and compacted in place: blanks around the digits of a number are
    // read as the computation reads them, and so are dropped where the rest fits the field.
    char* out = buf;
    const char* v = buf;
    long count = -1;
    for (int f = 0; f < num; ++f) {
        const char* e = static_cast<const char*>(std::memchr(v, '\x01', buf + end - v));
        const vars& fd = fieldof(f, statf);
        const char* a = v;
        const char* b = e;
        if (numeric(fd.type)) {
            while (a < b && *a == ' ') ++a;
            while (b > a && b[-1] == ' ') --b;
        }
        bool ok = b - a <= fd.len;
        for (const char* c = a; c < b && ok; ++c) ok = fits_type(fd.type, static_cast<unsigned char>(*c));
        long value = 0;
        for (const char* c = a; c < b && ok && numeric(fd.type); ++c) value = value * 10 + (*c - '0');
        if (ok && fd.type == 2 && f < statf && ddynrow > 0 && value < 1) ok = false;
        if (!ok) return *why = expected(f, statf, v, e, ru), 0;
        if (fd.type == 2 && f < statf) count = value;
        std::memmove(out, a, static_cast<std::size_t>(b - a));
        out += b - a;
        *out++ = '\x01';
        v = e + 1;
    }
    if (ddynelem > 0 && ddynrow > 0 && (count >= 0 && (count != groups || (num - statf) % ddynelem != 0))) {
        *why = ru ? "рёбер "_cp + std::to_string(count) + ", а координат "_cp + std::to_string(num - statf) +
                        " (нужно "_cp + std::to_string(count * ddynelem) + ")"
                  : std::to_string(count) + " edges, but " + std::to_string(num - statf) + " coordinates (expected " +
                        std::to_string(count * ddynelem) + ")";
        return 0;
    }
    if (ddynelem > 0 && ddynrow > 0 && (num - statf) % ddynelem != 0)
        return *why = ru ? "число значений не кратно строке формы"_cp : "the number of values is not a multiple of the form's row", 0;
    *n = out - buf;
    *out = 0;
    return num;
}

int fitsform(const char* buf, long n) {
    std::string copy(buf, static_cast<std::size_t>(n));
    std::string why;
    long len = n;
    return fitform(copy.data(), &len, &why);
}
