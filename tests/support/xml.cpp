// The strict XML parsing of the tests through expat: its events built into the element
// tree; the first fault, expat's or one of the checks here, stops the parse.
#include "tests/support/xml.h"

#include <expat.h>
#include <strings.h>

namespace {
struct build {
    XML_Parser p;
    xml_doc* doc;
    std::vector<xml_node*> open;   // the elements not yet closed, the innermost last
    std::string err;
};

std::string place(XML_Parser p) {
    return "line " + std::to_string(XML_GetCurrentLineNumber(p)) + ", column " +
           std::to_string(XML_GetCurrentColumnNumber(p)) + " (byte " +
           std::to_string(XML_GetCurrentByteIndex(p)) + ")";
}

void fail(build& b, const std::string& what) {
    if (b.err.empty()) b.err = what + " at " + place(b.p);
    XML_StopParser(b.p, XML_FALSE);
}

void XMLCALL on_start(void* u, const XML_Char* name, const XML_Char** atts) {
    auto& b = *static_cast<build*>(u);
    auto n = std::make_unique<xml_node>();
    n->name = name;
    for (int i = 0; atts[i]; i += 2) n->attrs.emplace(atts[i], atts[i + 1]);   // expat refuses repeats
    xml_node* at = n.get();
    if (b.open.empty())
        b.doc->root = std::move(n);
    else
        b.open.back()->kids.push_back(std::move(n));
    b.open.push_back(at);
}

void XMLCALL on_end(void* u, const XML_Char*) { static_cast<build*>(u)->open.pop_back(); }

void XMLCALL on_text(void* u, const XML_Char* s, int len) {
    auto& b = *static_cast<build*>(u);
    if (!b.open.empty()) b.open.back()->text.append(s, static_cast<std::size_t>(len));
}

void XMLCALL on_doctype(void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    fail(*static_cast<build*>(u), "a document type (it refers outside the file)");
}

// The bytes are read as UTF-8 whatever the declaration says; one that says otherwise is
// refused rather than believed.
void XMLCALL on_decl(void* u, const XML_Char*, const XML_Char* encoding, int) {
    if (encoding && strcasecmp(encoding, "UTF-8") != 0)
        fail(*static_cast<build*>(u), std::string("the encoding ") + encoding + " declared, not UTF-8");
}
}  // namespace

xml_doc xml_parse(const std::string& s) {
    xml_doc d;
    XML_Parser p = XML_ParserCreate("UTF-8");
    if (!p) {
        d.error = "no parser";
        return d;
    }
    build b{p, &d, {}, {}};
    XML_SetUserData(p, &b);
    XML_SetElementHandler(p, on_start, on_end);
    XML_SetCharacterDataHandler(p, on_text);
    XML_SetStartDoctypeDeclHandler(p, on_doctype);
    XML_SetXmlDeclHandler(p, on_decl);
    if (s.size() > 1u << 30)
        b.err = "document too large";
    else if (XML_Parse(p, s.data(), static_cast<int>(s.size()), XML_TRUE) == XML_STATUS_ERROR && b.err.empty())
        b.err = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at " + place(p);
    XML_ParserFree(p);
    d.error = b.err;
    if (!d.error.empty()) d.root.reset();
    return d;
}
