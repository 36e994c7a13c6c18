// A small PNG reader for tests: 8-bit grey, RGB, grey+alpha and RGBA images, not
// interlaced (what an SVG renderer writes), decoded to RGBA through a plain inflate
// (stored, fixed and dynamic Huffman blocks) and the five row filters.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct png_image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;   // row by row, 4 bytes a pixel
    std::string error;                // empty when decoded
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

namespace png_detail {
struct bits {
    const std::vector<std::uint8_t>& d;
    std::size_t pos = 0;
    int bit = 0;
    bool over = false;
    int get(int n) {
        int v = 0;
        for (int k = 0; k < n; ++k) {
            if (pos >= d.size()) {
                over = true;
                return 0;
            }
            v |= ((d[pos] >> bit) & 1) << k;
            if (++bit == 8) bit = 0, ++pos;
        }
        return v;
    }
};

struct huffman {
    std::vector<int> count, symbol;
    // Canonical code from code lengths (as in RFC 1951, 3.2.2).
    explicit huffman(const std::vector<int>& len) : count(16, 0), symbol(len.size()) {
        for (int l : len) ++count[l];
        count[0] = 0;
        std::vector<int> offs(16, 0);
        for (int l = 1; l < 16; ++l) offs[l] = offs[l - 1] + count[l - 1];
        for (std::size_t s = 0; s < len.size(); ++s)
            if (len[s]) symbol[offs[len[s]]++] = static_cast<int>(s);
    }
    int decode(bits& b) const {
        int code = 0, first = 0, index = 0;
        for (int l = 1; l < 16; ++l) {
            code |= b.get(1);
            int c = count[l];
            if (code - c < first) return symbol[index + (code - first)];
            index += c;
            first += c;
            first <<= 1;
            code <<= 1;
        }
        return -1;
    }
};

inline bool inflate(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out) {
    static const int lbase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int lextra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int dbase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097,
                                6145, 8193, 12289, 16385, 24577};
    static const int dextra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    if (in.size() < 2 || (in[0] & 15) != 8) return false;
    bits b{in, 2};
    for (;;) {
        int last = b.get(1), type = b.get(2);
        if (type == 0) {
            if (b.bit) b.bit = 0, ++b.pos;
            if (b.pos + 4 > in.size()) return false;
            std::size_t n = in[b.pos] | (in[b.pos + 1] << 8);
            b.pos += 4;
            if (b.pos + n > in.size()) return false;
            out.insert(out.end(), in.begin() + long(b.pos), in.begin() + long(b.pos + n));
            b.pos += n;
        } else if (type == 1 || type == 2) {
            std::vector<int> ll, dl;
            if (type == 1) {
                ll.assign(288, 8);
                for (int s = 144; s < 256; ++s) ll[s] = 9;
                for (int s = 256; s < 280; ++s) ll[s] = 7;
                dl.assign(30, 5);
            } else {
                int hlit = b.get(5) + 257, hdist = b.get(5) + 1, hclen = b.get(4) + 4;
                static const int order[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
                std::vector<int> cl(19, 0);
                for (int k = 0; k < hclen; ++k) cl[order[k]] = b.get(3);
                huffman ch(cl);
                std::vector<int> lens;
                while (static_cast<int>(lens.size()) < hlit + hdist) {
                    int sym = ch.decode(b);
                    if (sym < 0 || b.over) return false;
                    if (sym < 16) {
                        lens.push_back(sym);
                    } else {
                        int rep = 0, val = 0;
                        if (sym == 16) {
                            if (lens.empty()) return false;
                            val = lens.back();
                            rep = 3 + b.get(2);
                        } else if (sym == 17) {
                            rep = 3 + b.get(3);
                        } else {
                            rep = 11 + b.get(7);
                        }
                        lens.insert(lens.end(), rep, val);
                    }
                }
                ll.assign(lens.begin(), lens.begin() + hlit);
                dl.assign(lens.begin() + hlit, lens.begin() + hlit + hdist);
            }
            huffman lh(ll), dh(dl);
            for (;;) {
                int sym = lh.decode(b);
                if (sym < 0 || b.over) return false;
                if (sym < 256) {
                    out.push_back(static_cast<std::uint8_t>(sym));
                } else if (sym == 256) {
                    break;
                } else {
                    sym -= 257;
                    if (sym >= 29) return false;
                    int len = lbase[sym] + b.get(lextra[sym]);
                    int ds = dh.decode(b);
                    if (ds < 0 || ds >= 30) return false;
                    std::size_t dist = static_cast<std::size_t>(dbase[ds] + b.get(dextra[ds]));
                    if (dist > out.size()) return false;
                    for (int k = 0; k < len; ++k) out.push_back(out[out.size() - dist]);
                }
            }
        } else {
            return false;
        }
        if (b.over) return false;
        if (last) return true;
    }
}

inline std::uint32_t be32(const std::string& s, std::size_t i) {
    auto u = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + k])); };
    return u(0) << 24 | u(1) << 16 | u(2) << 8 | u(3);
}
}  // namespace png_detail

inline png_image png_decode(const std::string& f) {
    png_image img;
    if (f.size() < 8 || f.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        img.error = "no PNG signature";
        return img;
    }
    std::vector<std::uint8_t> z;
    int depth = 0, colour = 0, interlace = 0;
    for (std::size_t i = 8; i + 12 <= f.size();) {
        std::uint32_t n = png_detail::be32(f, i);
        std::string type = f.substr(i + 4, 4);
        if (i + 12 + n > f.size()) break;
        const char* d = f.data() + i + 8;
        if (type == "IHDR" && n >= 13) {
            img.width = static_cast<int>(png_detail::be32(f, i + 8));
            img.height = static_cast<int>(png_detail::be32(f, i + 12));
            depth = static_cast<unsigned char>(d[8]);
            colour = static_cast<unsigned char>(d[9]);
            interlace = static_cast<unsigned char>(d[12]);
        } else if (type == "IDAT") {
            z.insert(z.end(), d, d + n);
        } else if (type == "IEND") {
            break;
        }
        i += 12 + n;
    }
    int channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 0;
    if (depth != 8 || channels == 0 || interlace != 0 || img.width <= 0 || img.height <= 0 ||
        img.width > 20000 || img.height > 20000) {
        img.error = "unsupported PNG form";
        return img;
    }
    std::vector<std::uint8_t> raw;
    std::size_t stride = std::size_t(img.width) * channels;
    if (!png_detail::inflate(z, raw) || raw.size() < (stride + 1) * img.height) {
        img.error = "damaged image data";
        return img;
    }
    std::vector<std::uint8_t> prev(stride, 0), cur(stride);
    img.rgba.resize(std::size_t(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y) {
        const std::uint8_t* r = &raw[y * (stride + 1)];
        int filter = r[0];
        for (std::size_t x = 0; x < stride; ++x) {
            int a = x >= std::size_t(channels) ? cur[x - channels] : 0, b = prev[x];
            int c = x >= std::size_t(channels) ? prev[x - channels] : 0, p = 0;
            switch (filter) {
            case 0: p = 0; break;
            case 1: p = a; break;
            case 2: p = b; break;
            case 3: p = (a + b) / 2; break;
            case 4: {
                int e = a + b - c, pa = std::abs(e - a), pb = std::abs(e - b), pc = std::abs(e - c);
                p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default: img.error = "bad row filter"; return img;
            }
            cur[x] = static_cast<std::uint8_t>(r[1 + x] + p);
        }
        for (int x = 0; x < img.width; ++x) {
            std::uint8_t* o = &img.rgba[(std::size_t(y) * img.width + x) * 4];
            const std::uint8_t* s = &cur[std::size_t(x) * channels];
            if (channels <= 2) {
                o[0] = o[1] = o[2] = s[0];
                o[3] = channels == 2 ? s[1] : 255;
            } else {
                o[0] = s[0], o[1] = s[1], o[2] = s[2];
                o[3] = channels == 4 ? s[3] : 255;
            }
        }
        prev = cur;
    }
    return img;
}
