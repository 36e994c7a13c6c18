// Files of robustness runs: prepared input-data libraries (sound, long, damaged), a
// snapshot of a directory, and the check that every file the program wrote there is
// well formed (the library index, data files, ".res" exports, ".svg" pictures).
#pragma once
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "input/edgefile.h"
#include "platform/cp866.h"
#include "tests/support/xml.h"

namespace robust {

inline std::string readfile(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

inline bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

inline void writefile(const std::string& path, const std::string& s) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
}

// The data file of a set of edges: count, then four coordinates per edge, each value
// followed by 0x01, then LF.
inline std::string dataset(const std::vector<int>& coords) {
    std::string s = std::to_string(coords.size() / 4) + '\1';
    for (int v : coords) s += std::to_string(v) + '\1';
    return s + '\n';
}

// A description as the store writes it: the UTF-8 text in CP866, cut or padded to 30.
inline std::string pad30(const std::string& utf8) {
    std::string s = cp866::from_utf8(utf8.c_str()).substr(0, 30);
    s.resize(30, ' ');
    return s;
}

// Sets of edges for prepared libraries: the built-in example, a fan, a ladder of k rungs.
inline std::vector<int> fan() { return {0, 0, 50, 90, 0, 0, 90, 50, 0, 0, 70, 70}; }
inline std::vector<int> ladder(int k) {
    std::vector<int> c;
    for (int i = 0; i < k; ++i) {
        c.insert(c.end(), {10 * i, 0, 10 * i, 100});
        c.insert(c.end(), {10 * i, 5 * i, 10 * i + 5, 5 * i + 50});
    }
    return c;
}

enum class library { none, sound, long_list, damaged, odd };

// Writes a prepared library into dir (which must hold none yet).
inline void prepare(const std::string& dir, library kind) {
    const std::string b = dir + "/d_s_2";
    const std::vector<int> example = {10, 20, 30, 20, 10, 0, 10, 20, 30, 0, 30, 20, 10, 0, 30, 20};
    switch (kind) {
    case library::none:
        break;
    case library::sound:
        writefile(b + ".d1", dataset(example));
        writefile(b + ".d2", dataset(fan()));
        writefile(b + ".d3", dataset(ladder(6)));
        writefile(b + ".fls", "3\n1 " + pad30("пример") + "\n2 " + pad30("веер") + "\n3 " +
                                  pad30("лестница") + "\n");
        break;
    case library::long_list: {
        std::string idx = "15\n";
        for (int k = 1; k <= 15; ++k) {
            writefile(b + ".d" + std::to_string(k), dataset(ladder(k)));
            idx += std::to_string(k) + " " + pad30("набор " + std::to_string(k)) + "\n";
        }
        writefile(b + ".fls", idx);
        break;
    }
    case library::damaged:
        // Set 2's file is missing (integrity), set 3 has no separator (format), set 4
        // holds a value longer than its field and fewer values than its count announces,
        // set 5 a count of zero; the index announces more entries than it holds and
        // ends without LF.
        writefile(b + ".d1", dataset(example));
        writefile(b + ".d3", "12345\n");
        writefile(b + ".d4", std::string("3\1") + "123456789\1" + "5\1" + "7\1\n");
        writefile(b + ".d5", std::string("0\1\n"));
        writefile(b + ".fls", "9\n1 " + pad30("пример") + "\n2 " + pad30("нет файла") + "\n3 " +
                                  pad30("не формат") + "\n4 " + pad30("мало значений") +
                                  "\n5 " + pad30("ноль"));
        break;
    case library::odd: {
        // Sound data behind odd index lines: a description of 300 characters, an empty
        // one, control and box-drawing bytes, a CR before the LF, a number with leading
        // zeros, two entries on one file, the highest number there is.
        writefile(b + ".d1", dataset(example));
        writefile(b + ".d7", dataset(fan()));
        writefile(b + ".d999", dataset(ladder(3)));
        std::string ctl;
        for (int c = 1; c < 32; ++c)
            if (c != '\n') ctl += static_cast<char>(c);
        writefile(b + ".fls", "8\n1 " + std::string(300, 'x') + "\n7 \n1 " + ctl + "\n7 " +
                                  cp866::from_utf8("╔═╗░▒▓█") + "\n1 " + cp866::from_utf8("с CR") +
                                  "\r\n007 " + cp866::from_utf8("нули") + "\n999 " + pad30("последний") + "\n1\n");
        break;
    }
    }
}

// Regular files of dir by name, with their contents.
inline std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> m;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            struct stat st;
            if (stat((dir + "/" + n).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                m[n] = readfile(dir + "/" + n);
        }
        closedir(d);
    }
    return m;
}

inline bool alldigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A data file: values each followed by 0x01 (at least one), then exactly one LF; no NUL.
inline std::string check_data(const std::string& s) {
    if (s.size() < 2 || s.back() != '\n') return "does not end with LF";
    if (s[s.size() - 2] != '\1') return "last value without its separator";
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == '\n') return "LF inside the values";
        if (s[i] == 0) return "NUL inside the values";
    }
    return "";
}

// A data set that fits the form: count k, then 4k values, the count at least 1.
inline std::string check_consistent(const std::string& s) {
    std::vector<std::string> v;
    std::string cur;
    for (char c : s) {
        if (c == '\1') {
            v.push_back(cur);
            cur.clear();
        } else if (c != '\n') {
            cur += c;
        }
    }
    if (v.empty() || !alldigits(v[0])) return "no count";
    long k = std::stol(v[0]);
    if (k < 1 || static_cast<long>(v.size()) != 1 + 4 * k)
        return "count " + v[0] + " for " + std::to_string(v.size()) + " values";
    for (const std::string& x : v)
        if (!alldigits(x)) return "value '" + x + "' is not a number";
    return "";
}

// The index: the count line, then exactly that many entry lines "number blank
// description", each entry's data file present in dir (a data file the run wrote is
// checked on its own).
inline std::string check_index(const std::string& dir, const std::string& s) {
    if (s.empty() || s.back() != '\n') return "does not end with LF";
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < s.size()) {
        std::size_t e = s.find('\n', p);
        lines.push_back(s.substr(p, e - p));
        p = e + 1;
    }
    if (!alldigits(lines[0]) || lines[0].size() > 3) return "count line '" + lines[0] + "'";
    if (std::stoul(lines[0]) != lines.size() - 1)
        return "count " + lines[0] + " for " + std::to_string(lines.size() - 1) + " entries";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::size_t b = lines[i].find(' ');
        if (b == std::string::npos || b > 3 || !alldigits(lines[i].substr(0, b)))
            return "entry line '" + lines[i] + "'";
        std::string data = dir + "/d_s_2.d" + lines[i].substr(0, b);
        if (!exists(data)) return "entry " + lines[i].substr(0, b) + " has no data file";
    }
    return "";
}

// An export: lines of 78 characters, CR, LF.
inline std::string check_res(const std::string& s) {
    if (s.size() % 80 != 0) return "size " + std::to_string(s.size()) + " is no multiple of 80";
    for (std::size_t i = 0; i < s.size(); i += 80)
        if (s[i + 78] != '\r' || s[i + 79] != '\n') return "line " + std::to_string(i / 80) + " lacks CR LF";
    return "";
}

// A picture: a well-formed XML document whose root is an SVG element.
inline std::string check_svg(const std::string& s) {
    xml_doc d = xml_parse(s);
    if (!d.error.empty()) return d.error;
    if (d.root->name != "svg") return "root <" + d.root->name + ">";
    return "";
}

// Every file in dir that is new or changed since before: "" when all are well formed,
// else what is wrong. consistent: data files written must also fit the form.
inline std::string check_written(const std::string& dir,
                                 const std::map<std::string, std::string>& before,
                                 bool consistent) {
    for (const auto& [name, body] : snapshot(dir)) {
        auto it = before.find(name);
        if (it != before.end() && it->second == body) continue;
        std::string e;
        if (name == "d_s_2.fls") {
            e = check_index(dir, body);
        } else if (name.rfind("d_s_2.d", 0) == 0 && alldigits(name.substr(7))) {
            e = check_data(body);
            if (e.empty() && consistent) e = check_consistent(body);
        } else if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".res") == 0) {
            e = check_res(body);
        } else if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".svg") == 0) {
            e = check_svg(body);
        } else if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
            edgeread r;   // the save menu's edges: a plain edge file within the form's limits
            if (!parse_edges(body.data(), body.size(), form_limits, &r))
                e = "no plain edge file: line " + std::to_string(r.fault.line) + ": " +
                    edgewhy(r.fault, form_limits, false);
        } else {
            e = "a file the program has no reason to write";
        }
        if (!e.empty()) return name + ": " + e;
    }
    return "";
}

// Removes every regular file of dir.
inline void clear_dir(const std::string& dir) {
    for (const auto& f : snapshot(dir)) std::remove((dir + "/" + f.first).c_str());
}

}  // namespace robust
