// The documents agree: every setting, file and key that zok's --help (in Russian and in
// English), zok(1) or the README names is named by the others, place by place for the
// keys; every option of zok-locate alike in its --help, zok-locate(1) and the README.
// Whatever the documents list is compared, so that a key or an option added to one of
// them alone fails here, naming where it is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/rx.h"

namespace {
using names = std::set<std::string>;

std::string slurp(const std::string& name) {
    std::ifstream f(name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string output(const std::string& cmd) {
    std::string out;
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        pclose(p);
    }
    return out;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream s(text);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
}

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The same key named in Russian and in English, and the letter С, whose key is C.
std::string canonical(std::string k) {
    static const std::map<std::string, std::string> same = {
        {"стрелки", "arrows"},           {"буква пункта", "hot letter"}, {"Alt + буква пункта", "Alt + hot letter"},
        {"цифры", "digits"},             {"Ctrl + стрелки", "Ctrl + arrows"}, {"С", "C"},
        {"Д", "L"},                      {"П", "G"},
        {"ИМЯ.res", "NAME.res"},         {"ИМЯ.svg", "NAME.svg"},        {"ИМЯ.txt", "NAME.txt"},
    };
    k = trim(k);
    auto it = same.find(k);
    return it == same.end() ? k : it->second;
}

// "A, B, C" as names; an option's value ("--svg FILE", "--svg=FILE") is not part of it.
names split(const std::string& list, bool options = false) {
    names out;
    std::size_t from = 0;
    for (;;) {
        std::size_t comma = list.find(", ", from);
        std::string one = trim(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (options) one = one.substr(0, one.find_first_of(" ="));
        if (!one.empty() && (!options || one[0] == '-')) out.insert(canonical(one));
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    return out;
}

// --help: the entries of the sections whose heading starts with one of heads, each
// section to the next empty line or heading. An entry is a line indented by two blanks;
// its names run to the first two blanks in a row, or fill the line when the description
// goes on the next one.
std::vector<names> usage_sections(const std::string& text, const std::vector<std::string>& heads,
                                  bool options = false) {
    std::vector<names> out;
    bool in = false;
    for (const std::string& l : lines(text)) {
        if (l.empty()) {
            in = false;
            continue;
        }
        if (l[0] != ' ') {
            in = false;
            for (const std::string& h : heads)
                if (l.rfind(h, 0) == 0) in = true;
            if (in) out.emplace_back();
            continue;
        }
        if (!in || l.size() < 3 || l[2] == ' ' || l.rfind("  ", 0) != 0) continue;
        std::size_t gap = l.find("  ", 2);
        names n = split(l.substr(2, gap == std::string::npos ? std::string::npos : gap - 2), options);
        out.back().insert(n.begin(), n.end());
    }
    return out;
}

// A man(7) line as text: its macro's arguments (quotes kept together; the alternating
// fonts' arguments joined without blanks), font changes dropped, \- as -, and the page's
// strings (.ds NAME TEXT, the first definition of each) put in.
std::string roff_text(const std::string& line, const std::map<std::string, std::string>& strings) {
    std::string l = line;
    bool joined = false;
    if (l[0] == '.') {
        std::size_t sp = l.find(' ');
        std::string macro = l.substr(1, sp == std::string::npos ? std::string::npos : sp - 1);
        joined = macro.size() == 2;   // .BR, .IR, .IB and the like
        l = sp == std::string::npos ? "" : l.substr(sp + 1);
    }
    std::string args;
    bool quoted = false;
    for (char c : l) {
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (c == ' ' && !quoted && joined) continue;
        args += c;
    }
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != '\\' || i + 1 >= args.size()) {
            out += args[i];
            continue;
        }
        char e = args[++i];
        if (e == 'f') {
            ++i;   // the font's letter
        } else if (e == '-') {
            out += '-';
        } else if (e == '*' && i + 3 < args.size() && args[i + 1] == '(') {
            auto it = strings.find(args.substr(i + 2, 2));
            if (it != strings.end()) out += it->second;
            i += 3;
        } else {
            out += e;
        }
    }
    return out;
}

struct page {
    std::map<std::string, std::string> strings;
    std::vector<std::string> text;
};

page read_page(const std::string& name) {
    page p;
    p.text = lines(slurp(name));
    for (const std::string& l : p.text) {
        rx_groups m = rx_search(l, "^\\.ds ([A-Za-z]{2}) (.*)$");
        if (m.found && !p.strings.count(m[1])) p.strings[m[1]] = m[2];
    }
    return p;
}

// The tags of the .TP entries of a section (.SH), one set per subsection (.SS) that has
// entries, or one for the section when it has no subsection.
std::vector<names> page_sections(const page& p, const std::string& section, bool options = false) {
    std::vector<names> out;
    bool in = false, fresh = true;
    for (std::size_t i = 0; i < p.text.size(); ++i) {
        const std::string& l = p.text[i];
        if (l.rfind(".SH ", 0) == 0) {
            in = trim(l.substr(4)) == section;
            fresh = true;
            continue;
        }
        if (!in) continue;
        if (l.rfind(".SS ", 0) == 0) fresh = true;
        if (l.rfind(".TP", 0) != 0 || i + 1 >= p.text.size()) continue;
        if (fresh) out.emplace_back();
        fresh = false;
        names n = split(roff_text(p.text[i + 1], p.strings), options);
        out.back().insert(n.begin(), n.end());
    }
    return out;
}

// The first column of every README table whose first heading is `head`, a set a table.
std::vector<names> readme_tables(const std::string& head, bool options = false) {
    std::vector<names> out;
    bool in = false;
    for (const std::string& l : lines(slurp(std::string(ZOK_SOURCE_DIR) + "/README.md"))) {
        if (l.rfind("| " + head + " |", 0) == 0) {
            in = true;
            out.emplace_back();
            continue;
        }
        if (l.rfind("|", 0) != 0) {
            in = false;
            continue;
        }
        if (!in || l.rfind("|---", 0) == 0) continue;
        std::string first = l.substr(2, l.find(" |", 1) - 2), plain;
        for (char c : first)
            if (c != '`') plain += c;
        names n = split(plain, options);
        out.back().insert(n.begin(), n.end());
    }
    return out;
}

names all(const std::vector<names>& v) {
    names u;
    for (const names& n : v) u.insert(n.begin(), n.end());
    return u;
}

// Every name of each document in every other, the differences named.
void agree(const std::string& what, const std::map<std::string, names>& docs) {
    for (const auto& [a, na] : docs) {
        EXPECT_FALSE(na.empty()) << what << ": " << a << " names none";
        for (const auto& [b, nb] : docs)
            for (const std::string& n : na)
                EXPECT_TRUE(nb.count(n)) << what << ": \"" << n << "\" is in " << a << " but not in " << b;
    }
}

const std::string zok = ZOK_BINARY, locate = ZOK_LOCATE;
}  // namespace

TEST(Documents, SettingsAndFilesAlikeInEveryDocument) {
    const std::string ru = output("LC_ALL=C.UTF-8 '" + zok + "' --help"), en = output("LC_ALL=C '" + zok + "' --help");
    const page man = read_page(std::string(ZOK_SOURCE_DIR) + "/doc/zok.1");
    agree("settings", {{"zok --help", all(usage_sections(ru, {"Переменные окружения"}))},
                       {"zok --help (English)", all(usage_sections(en, {"Environment"}))},
                       {"zok(1)", all(page_sections(man, "ENVIRONMENT"))},
                       {"README", all(readme_tables("variable"))}});
    agree("files", {{"zok --help", all(usage_sections(ru, {"Файлы"}))},
                    {"zok --help (English)", all(usage_sections(en, {"Files"}))},
                    {"zok(1)", all(page_sections(man, "FILES"))},
                    {"README", all(readme_tables("file"))}});
}

// The keys place by place: the n-th place of each document holds the same keys.
TEST(Documents, KeysAlikePlaceByPlace) {
    const std::string ru = output("LC_ALL=C.UTF-8 '" + zok + "' --help"), en = output("LC_ALL=C '" + zok + "' --help");
    const page man = read_page(std::string(ZOK_SOURCE_DIR) + "/doc/zok.1");
    const std::map<std::string, std::vector<names>> docs = {
        {"zok --help", usage_sections(ru, {"Клавиши"})},
        {"zok --help (English)", usage_sections(en, {"Keys"})},
        {"zok(1)", page_sections(man, "KEYS")},
        {"README", readme_tables("key")},
    };
    const std::size_t places = docs.at("README").size();
    EXPECT_GE(places, 8u) << "everywhere, the form, the list, names, points, questions, results, the picture";
    for (const auto& [d, v] : docs) EXPECT_EQ(v.size(), places) << d << ": places of keys";
    for (std::size_t k = 0; k < places; ++k) {
        std::map<std::string, names> at;
        for (const auto& [d, v] : docs)
            if (k < v.size()) at[d] = v[k];
        agree("keys of place " + std::to_string(k + 1), at);
    }
    // A few that must be there at all.
    for (const char* key : {"Alt+X", "Alt + hot letter", "F7", "Ctrl+Home", "Shift+Tab", "Del", "Backspace"})
        EXPECT_TRUE(all(docs.at("README")).count(key)) << key;
}

TEST(Documents, LocateOptionsAlikeInEveryDocument) {
    const std::string ru = output("LC_ALL=C.UTF-8 '" + locate + "' --help"),
                      en = output("LC_ALL=C '" + locate + "' --help");
    const page man = read_page(std::string(ZOK_SOURCE_DIR) + "/doc/zok-locate.1");
    names page_opts = all(page_sections(man, "OPTIONS", true));
    agree("zok-locate's options", {{"zok-locate --help", all(usage_sections(ru, {"Параметры"}, true))},
                                   {"zok-locate --help (English)", all(usage_sections(en, {"Options"}, true))},
                                   {"zok-locate(1)", page_opts},
                                   {"README", all(readme_tables("option", true))}});
    for (const char* o : {"--tree", "--tsv", "--svg", "--input-order", "-h", "--help", "--version"})
        EXPECT_TRUE(page_opts.count(o)) << o;
}
