// The readers the picture tests rely on: a PNG decodes to its pixels, and a damaged one (a
// chunk's CRC, the image data's checksum, a cut) is refused; an SVG that an XML processor
// would refuse (a control character, bytes that are not UTF-8, "--" in a comment, a
// declaration not at the start) is refused, so that no such fault in a picture passes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/png.h"
#include "tests/support/xml.h"

namespace {
// A 2 x 2 RGBA image: red, green / blue, white fully transparent (its second row filtered
// "up"). Bytes 41..59 are the compressed data, the last four of them its Adler-32.
const std::string tiny_png(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x13\x49\x44\x41\x54\x78\xda\x63"
    "\xf8\xcf\xc0\xf0\x1f\x04\x99\x18\x21\x34\x23\x00\x40\xec\x06\xfe\x30\xd7\xa2\x42\x00\x00"
    "\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    76);
constexpr std::size_t ihdr_crc = 29, idat_data = 41, idat_crc = 60, iend = 64;

std::uint32_t crc32(const std::string& s, std::size_t from, std::size_t to) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        c ^= static_cast<unsigned char>(s[i]);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// The IDAT chunk's CRC made right again, so that only the damage inside the data shows.
std::string with_idat_crc(std::string s) {
    std::uint32_t c = crc32(s, idat_data - 4, idat_crc);
    for (int k = 0; k < 4; ++k) s[idat_crc + k] = static_cast<char>(c >> (24 - 8 * k));
    return s;
}

std::string flipped(std::string s, std::size_t at) {
    s[at] = static_cast<char>(s[at] ^ 0x10);
    return s;
}
}  // namespace

TEST(PngReader, DecodesThePixels) {
    ASSERT_EQ(crc32(tiny_png, idat_data - 4, idat_crc), 0x30d7a242u) << "the fixture's own CRC";
    png_picture p = png_decode(tiny_png);
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.width, 2);
    ASSERT_EQ(p.height, 2);
    const int want[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 0}};
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(p.at(k % 2, k / 2)[c], want[k][c]) << k << " " << c;
}

TEST(PngReader, RefusesADamagedImage) {
    struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a byte of the image data changed, the CRC left", flipped(tiny_png, idat_data + 6)},
        {"the IDAT CRC changed", flipped(tiny_png, idat_crc + 2)},
        {"the IHDR CRC changed", flipped(tiny_png, ihdr_crc)},
        {"the Adler-32 changed, the CRC made to fit", with_idat_crc(flipped(tiny_png, idat_crc - 2))},
        {"compressed data changed, the CRC made to fit", with_idat_crc(flipped(tiny_png, idat_data + 4))},
        {"cut inside the image data", tiny_png.substr(0, idat_data + 8)},
        {"cut before IEND", tiny_png.substr(0, iend)},
        {"bytes after IEND", tiny_png + "x"},
        {"no signature", tiny_png.substr(1)},
        {"empty", ""},
    };
    for (auto& c : cases) EXPECT_NE(png_decode(c.bytes).error, "") << c.what;
}

TEST(XmlReader, RefusesWhatAnXmlProcessorRefuses) {
    struct {
        const char* what;
        std::string text;
        bool good;
    } cases[] = {
        {"a well-formed picture", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg a=\"1\"><!-- c - d --><t>x &amp; é</t></svg>\n", true},
        {"tab, line feed and carriage return", "<svg>\t\n\r</svg>", true},
        {"a control character in text", std::string("<svg>a\x01 b</svg>"), false},
        {"a control character in an attribute", std::string("<svg a=\"\x1b[0m\"/>"), false},
        {"a reference to a control character", "<svg>&#x1;</svg>", false},
        {"a CP866 byte (not UTF-8)", "<svg><t>\x8f\xe0\xa8</t></svg>", false},
        {"a UTF-8 sequence cut short", "<svg><t>\xd0</t></svg>", false},
        {"an overlong UTF-8 form", "<svg><t>\xc0\xaf</t></svg>", false},
        {"\"--\" inside a comment", "<svg><!-- a -- b --></svg>", false},
        {"a comment ending in \"--->\"", "<svg><!-- a ---></svg>", false},
        {"the declaration after a blank line", "\n<?xml version=\"1.0\"?><svg/>", false},
        {"the declaration inside the root", "<svg><?xml version=\"1.0\"?></svg>", false},
        {"a second declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><svg/>", false},
        {"another encoding declared", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><svg/>", false},
        {"a document type", "<!DOCTYPE svg [<!ENTITY a \"b\">]><svg>&a;</svg>", false},
        {"a repeated attribute", "<svg a=\"1\" a=\"2\"/>", false},
        {"crossed tags", "<svg><g><t></g></t></svg>", false},
    };
    for (auto& c : cases) {
        xml_doc d = xml_parse(c.text);
        EXPECT_EQ(d.error.empty(), c.good) << c.what << ": " << d.error;
        EXPECT_EQ(d.root != nullptr, c.good) << c.what;
    }
}

// The tree as the picture tests read it: attributes, text with entities and CDATA
// resolved, children in order; a fault's message names its place.
TEST(XmlReader, TreeAndPlaceOfAFault) {
    xml_doc d = xml_parse("<svg w=\"3\"><g id=\"a\"/><t>x &lt; <![CDATA[<y>]]>&#x416;</t><g id=\"b\"/></svg>");
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.root->name, "svg");
    EXPECT_EQ(d.root->attrs.at("w"), "3");
    ASSERT_EQ(d.root->kids.size(), 3u);
    EXPECT_EQ(d.root->kids[0]->attrs.at("id"), "a");
    EXPECT_EQ(d.root->child("t")->text, "x < <y>Ж");
    EXPECT_EQ(d.root->kids[2]->attrs.at("id"), "b");
    xml_doc bad = xml_parse("<svg>\n<t>\x01</t></svg>");
    EXPECT_NE(bad.error.find("line 2"), std::string::npos) << bad.error;
}
