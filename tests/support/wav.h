// WAV files as ALSA's file plugin writes them, read back for the tests of the tones: the
// format, the first channel's 16-bit samples, and the pitch of a stretch of them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct wav {
    bool ok = false;            // a RIFF WAVE file with 16-bit PCM
    unsigned rate = 0, channels = 0;
    bool sized = false;         // the header's lengths were filled in: the writer closed it
    std::vector<int> samples;   // the first channel
};

namespace wav_detail {
inline std::uint32_t le32(const std::string& s, std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[i + 3])) << 24;
}
inline unsigned le16(const std::string& s, std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(s[i])) |
           static_cast<unsigned>(static_cast<unsigned char>(s[i + 1])) << 8;
}
}  // namespace wav_detail

// A data chunk whose length was never filled in (a writer that did not close the file)
// runs to the end of the file.
inline wav read_wav(const std::string& path) {
    using namespace wav_detail;
    std::ifstream f(path, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    wav w;
    if (s.size() < 12 || s.compare(0, 4, "RIFF") != 0 || s.compare(8, 4, "WAVE") != 0) return w;
    unsigned bits = 0, format = 0;
    for (std::size_t i = 12; i + 8 <= s.size();) {
        std::string id = s.substr(i, 4);
        std::size_t len = le32(s, i + 4), body = i + 8;
        if (id == "fmt " && body + 16 <= s.size()) {
            format = le16(s, body);
            w.channels = le16(s, body + 2);
            w.rate = le32(s, body + 4);
            bits = le16(s, body + 14);
        } else if (id == "data") {
            if (format != 1 || bits != 16 || w.channels == 0) return w;
            w.sized = len != 0 && len != 0xFFFFFFFFu && body + len == s.size() && le32(s, 4) == s.size() - 8;
            if (!w.sized) len = s.size() - body;
            std::size_t frame = 2 * w.channels;
            for (std::size_t k = body; k + frame <= body + len; k += frame)
                w.samples.push_back(static_cast<std::int16_t>(le16(s, k)));
            w.ok = true;
            return w;
        }
        i = body + len + (len & 1);
    }
    return w;
}

// The pitch of n samples from `from`, in Hz, from the sign changes: a sine crosses zero
// twice a period. Samples that are exactly 0 (a sine hits them now and then) do not count
// as a sign of their own.
inline double pitch(const wav& w, std::size_t from, std::size_t n) {
    int crossings = 0, last = 0;
    for (std::size_t i = from; i < from + n && i < w.samples.size(); ++i) {
        int v = w.samples[i];
        if (v == 0) continue;
        int sign = v > 0 ? 1 : -1;
        if (last != 0 && sign != last) ++crossings;
        last = sign;
    }
    return crossings / 2.0 * w.rate / static_cast<double>(n);
}

// The largest magnitude among n samples from `from`.
inline int peak(const wav& w, std::size_t from, std::size_t n) {
    int p = 0;
    for (std::size_t i = from; i < from + n && i < w.samples.size(); ++i) p = std::max(p, w.samples[i] < 0 ? -w.samples[i] : w.samples[i]);
    return p;
}
