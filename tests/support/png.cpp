// The PNG decoding of the tests through libpng's simplified interface, from memory.
#include "tests/support/png.h"

#include <png.h>

#include <cstring>

png_picture png_decode(const std::string& file) {
    png_picture p;
    // libpng stops reading once it has the image: a file cut after the image data, or
    // with bytes after its end, is caught here.
    static const std::string iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    if (file.size() < iend.size() || file.compare(file.size() - iend.size(), iend.size(), iend) != 0) {
        p.error = "the file does not end with the IEND chunk";
        return p;
    }
    png_image im;
    std::memset(&im, 0, sizeof im);
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&im, file.data(), file.size())) {
        p.error = im.message[0] ? im.message : "not a PNG image";
        png_image_free(&im);
        return p;
    }
    im.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, px.data(), 0, nullptr)) {
        p.error = im.message[0] ? im.message : "damaged image data";
        png_image_free(&im);
        return p;
    }
    p.width = static_cast<int>(im.width);
    p.height = static_cast<int>(im.height);
    p.rgba = std::move(px);
    png_image_free(&im);
    return p;
}
