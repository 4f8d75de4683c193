#pragma once
// Pixels read back from the GPU: 8-bit RGBA.
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace eng::render {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top down, as image files store them

    // The pixel at (x, y) with y counted from the bottom, like screen points.
    glm::u8vec4 At(int x, int y) const;
    // False, with the reason in `error`, if the file cannot be written.
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace eng::render
