/*
 * Walks UTF-8 text one sequence at a time: decode to a code point, map to its capital, encode
 * again. The walk moves on by at least one byte each turn, so it ends on damaged input too.
 */
#include "game/MyLocalization/UpperCase.h"

#include <cstdint>

namespace {

char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;  // à..þ but ÷
    if (c == 0xFF) return 0x178;                              // ÿ
    // The four excluded code points break the pairing and are returned as they are.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        // Latin Extended-A alternates capital, small; three runs are offset by one.
        const bool offset = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // 0x101 is odd, so small, and becomes 0x100; in the offset runs 0x13A is even, so small,
        // and becomes 0x139.
        const bool small = offset ? (c % 2 == 0) : (c % 2 == 1);
        return small && c != 0x17F ? c - 1 : c;  // the long s has no capital
    }
    if (c >= 0x430 && c <= 0x44F) return c - 32;  // а..я
    // For example 0x451 - 80 = 0x401, ё to Ё.
    if (c >= 0x450 && c <= 0x45F) return c - 80;  // ѐ..џ (ё, є, і, ї, ў ...)
    if (c == 0x491) return 0x490;                 // ґ
    return c;
}

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // 0x416 splits into 0x10 and 0x16, giving the bytes 0xD0 0x96.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToUpperUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // Tested before the loop, so a sequence cut off by the end of the text is never read past
        // it.
        bool ok = len > 0 && i + len <= s.size();
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; ok && k < len; ++k) {
            const auto cont = static_cast<unsigned char>(s[i + k]);
            ok = (cont & 0xC0) == 0x80;
            c = (c << 6) | (cont & 0x3F);
        }
        // Just one byte is copied and decoding resumes at the next, so a letter after a stray byte
        // is still converted.
        if (!ok) {
            out += s[i++];
            continue;
        }
        // Every letter that changes is two bytes long, and so is its capital.
        if (len <= 2)
            Append(out, Upper(c));
        else
            out.append(s.substr(i, len));
        i += len;
    }
    return out;
}
