// PNG images in tests, decoded by libpng (its simplified interface) to 8-bit RGBA, so that
// a damaged file (a chunk's CRC, the image data's checksum) is refused, not half read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct png_picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;   // row by row, 4 bytes a pixel
    std::string error;                // empty when decoded
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// The image of a PNG file's bytes; on any fault, its error says what libpng found.
png_picture png_decode(const std::string& file);
