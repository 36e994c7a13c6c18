// A small strict XML reader for tests: elements with attributes, text and children, the
// five named entities and character references, comments, CDATA, the declaration. Any
// fault of well-formedness (unclosed or crossed tags, an unquoted or repeated attribute,
// a stray '<' or '&', text after the root) is an error with its byte offset.
#pragma once
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct xml_node {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;   // character data directly inside, CDATA included
    std::vector<std::unique_ptr<xml_node>> kids;

    bool has_class(const std::string& c) const {
        auto it = attrs.find("class");
        if (it == attrs.end()) return false;
        std::string s = " " + it->second + " ";
        return s.find(" " + c + " ") != std::string::npos;
    }
    const xml_node* child(const std::string& n) const {
        for (auto& k : kids)
            if (k->name == n) return k.get();
        return nullptr;
    }
    // f on this element and every element below it, in document order.
    template <class F>
    void each(F&& f) const {
        f(*this);
        for (auto& k : kids) k->each(f);
    }
};

struct xml_doc {
    std::unique_ptr<xml_node> root;
    std::string error;   // empty when the text was well-formed
};

namespace xml_detail {
struct reader {
    const std::string& s;
    std::size_t i = 0;
    std::string err;

    bool fail(const std::string& what) {
        if (err.empty()) err = what + " at byte " + std::to_string(i);
        return false;
    }
    bool starts(const char* p) const { return s.compare(i, std::char_traits<char>::length(p), p) == 0; }
    static bool namechar(char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
               c == ':' || static_cast<unsigned char>(c) >= 0x80;
    }
    void blanks() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    }
    bool name(std::string& out) {
        std::size_t b = i;
        if (i >= s.size() || std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' ||
            s[i] == '.')
            return fail("name expected");
        while (i < s.size() && namechar(s[i])) ++i;
        if (i == b) return fail("name expected");
        out = s.substr(b, i - b);
        return true;
    }
    static void utf8(std::string& o, unsigned long u) {
        if (u < 0x80) {
            o += static_cast<char>(u);
        } else if (u < 0x800) {
            o += static_cast<char>(0xC0 | (u >> 6));
            o += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            o += static_cast<char>(0xE0 | (u >> 12));
            o += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            o += static_cast<char>(0xF0 | (u >> 18));
            o += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            o += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            o += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    bool entity(std::string& o) {   // at '&'
        std::size_t e = s.find(';', i);
        if (e == std::string::npos || e - i > 12) return fail("bad entity");
        std::string n = s.substr(i + 1, e - i - 1);
        static const std::map<std::string, char> named = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        if (auto it = named.find(n); it != named.end()) {
            o += it->second;
        } else if (n.size() > 1 && n[0] == '#') {
            bool hex = n[1] == 'x';
            std::string d = n.substr(hex ? 2 : 1);
            if (d.empty() || d.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") !=
                                 std::string::npos)
                return fail("bad character reference");
            unsigned long u = std::stoul(d, nullptr, hex ? 16 : 10);
            if (u == 0 || u > 0x10FFFF) return fail("bad character reference");
            utf8(o, u);
        } else {
            return fail("unknown entity &" + n + ";");
        }
        i = e + 1;
        return true;
    }
    bool misc() {   // comments and processing instructions outside the root
        for (;;) {
            blanks();
            if (starts("<!--")) {
                std::size_t e = s.find("-->", i + 4);
                if (e == std::string::npos) return fail("unclosed comment");
                i = e + 3;
            } else if (starts("<?")) {
                std::size_t e = s.find("?>", i + 2);
                if (e == std::string::npos) return fail("unclosed declaration");
                i = e + 2;
            } else {
                return true;
            }
        }
    }
    bool element(xml_node& n, int depth) {
        if (depth > 200) return fail("nesting too deep");
        if (!starts("<")) return fail("'<' expected");
        ++i;
        if (!name(n.name)) return false;
        for (;;) {
            std::size_t before = i;
            blanks();
            if (starts("/>")) {
                i += 2;
                return true;
            }
            if (starts(">")) {
                ++i;
                break;
            }
            if (i == before) return fail("blank expected before an attribute");
            std::string an, av;
            if (!name(an)) return false;
            blanks();
            if (!starts("=")) return fail("'=' expected");
            ++i;
            blanks();
            if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return fail("quoted value expected");
            char q = s[i++];
            while (i < s.size() && s[i] != q) {
                if (s[i] == '<') return fail("'<' in an attribute");
                if (s[i] == '&') {
                    if (!entity(av)) return false;
                } else {
                    av += s[i++];
                }
            }
            if (i >= s.size()) return fail("unclosed attribute");
            ++i;
            if (!n.attrs.emplace(an, av).second) return fail("attribute " + an + " repeated");
        }
        for (;;) {
            if (i >= s.size()) return fail("unclosed element " + n.name);
            if (starts("</")) {
                i += 2;
                std::string end;
                if (!name(end)) return false;
                if (end != n.name) return fail("</" + end + "> closes <" + n.name + ">");
                blanks();
                if (!starts(">")) return fail("'>' expected");
                ++i;
                return true;
            }
            if (starts("<!--")) {
                std::size_t e = s.find("-->", i + 4);
                if (e == std::string::npos) return fail("unclosed comment");
                i = e + 3;
            } else if (starts("<![CDATA[")) {
                std::size_t e = s.find("]]>", i + 9);
                if (e == std::string::npos) return fail("unclosed CDATA");
                n.text += s.substr(i + 9, e - i - 9);
                i = e + 3;
            } else if (starts("<?")) {
                std::size_t e = s.find("?>", i + 2);
                if (e == std::string::npos) return fail("unclosed instruction");
                i = e + 2;
            } else if (starts("<")) {
                auto k = std::make_unique<xml_node>();
                if (!element(*k, depth + 1)) return false;
                n.kids.push_back(std::move(k));
            } else if (s[i] == '&') {
                if (!entity(n.text)) return false;
            } else {
                if (starts("]]>")) return fail("']]>' in text");
                n.text += s[i++];
            }
        }
    }
};
}  // namespace xml_detail

inline xml_doc xml_parse(const std::string& s) {
    xml_doc d;
    xml_detail::reader r{s, 0, {}};
    if (r.starts("<!DOCTYPE")) r.fail("a document type refers outside the file");
    if (r.misc()) {
        if (r.starts("<!DOCTYPE")) {
            r.fail("a document type refers outside the file");
        } else {
            d.root = std::make_unique<xml_node>();
            if (r.element(*d.root, 0) && r.misc() && r.i != s.size()) r.fail("text after the root");
        }
    }
    d.error = r.err;
    if (!d.error.empty()) d.root.reset();
    return d;
}
