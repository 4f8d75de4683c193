/*
 * Takes the length from the lead byte, folds in six bits per continuation byte and checks the
 * result; a failure consumes one byte, so the loop always advances.
 */
#include "engine/ui_render/Utf8.h"

#include <cstdint>

namespace eng {

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<uint8_t>(text[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int length = 0;
        // The minimum is the smallest value that needs this length: C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        char32_t cp = 0, minimum = 0;
        if ((b0 & 0xE0) == 0xC0) {
            length = 2, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4, cp = b0 & 0x07, minimum = 0x10000;
        }
        bool ok = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            const auto b = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        ok = ok && cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.push_back(cp);
            i += static_cast<size_t>(length);
        } else {
            out.push_back(kReplacementChar);
            // E2 41 gives U+FFFD and then 'A', because the byte that broke the sequence is read
            // again.
            ++i;  // resynchronise on the next byte
        }
    }
}

}  // namespace eng
