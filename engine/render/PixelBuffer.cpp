/*
 * Reads single pixels and writes PNG files from a buffer whose rows run from the top down. At
 * takes y from the bottom and flips it; WritePng passes the rows on as they are.
 */
#include "engine/render/PixelBuffer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>

namespace eng::render {

glm::u8vec4 PixelBuffer::At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // In a buffer 4 wide and 3 high, (1, 0) is in the last stored row: (2 * 4 + 1) * 4 = byte 36.
    const size_t i = (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool PixelBuffer::WritePng(const std::string& path, std::string* error) const {
    // The size must match exactly, because the PNG writer trusts width and height and would read
    // past a shorter vector.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "no pixels to write to " + path;
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace eng::render
