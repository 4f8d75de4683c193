#pragma once
// CRC-32 (the common reflected polynomial 0xEDB88320), for checking saved files.
#include <cstdint>
#include <string_view>

namespace eng {

uint32_t Crc32(std::string_view bytes);

}  // namespace eng
