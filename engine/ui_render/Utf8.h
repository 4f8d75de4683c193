#pragma once
// UTF-8 text to code points. Bytes that do not form a valid sequence (stray
// continuation bytes, overlong forms, surrogates, a cut-off sequence) each become
// U+FFFD, so a bad string still shows where it went wrong.
#include <string_view>
#include <vector>

namespace eng {

inline constexpr char32_t kReplacementChar = 0xFFFD;

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace eng
