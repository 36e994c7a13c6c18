// XML documents in tests, parsed strictly by expat into a tree of elements with their
// attributes, text and children. What an XML processor refuses is an error with its place:
// faults of well-formedness, characters XML does not allow, bytes that are not UTF-8, a
// declaration of another encoding, and any document type (it would refer outside the file).
#pragma once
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

// The tree of a document's bytes, or its error (and no root).
xml_doc xml_parse(const std::string& s);
