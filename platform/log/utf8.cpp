/*
 * Converts between wide strings and UTF-8 one character at a time. Neither direction reports an
 * error: what can't be converted becomes U+FFFD and the work goes on.
 */
#include "log/utf8.h"

#include <cstdint>

std::string toUtf8(const std::wstring& w) {
    std::string out;
    for (wchar_t wc : w) {
        auto c = static_cast<uint32_t>(wc);
        // Surrogates and values above 0x10FFFF have no UTF-8 form.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        if (c < 0x80) out += static_cast<char>(c);
        else if (c < 0x800) {
            // U+00E9 gives 0xC3 (0xC0 | 3) and then 0xA9 (0x80 | 0x29).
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
    return out;
}

std::wstring fromUtf8(const std::string& s) {
    std::wstring out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        uint32_t c;
        size_t n;
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if ((b >> 5) == 6) {
            c = b & 0x1F;
            n = 2;
        } else if ((b >> 4) == 14) {
            c = b & 0x0F;
            n = 3;
        } else if ((b >> 3) == 30) {
            c = b & 0x07;
            n = 4;
        } else {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        // The lead byte promises more bytes than remain, so one U+FFFD stands for the rest of the
        // string.
        if (i + n > s.size()) {
            out += L'\xFFFD';
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb >> 6) != 2) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        // Only the lead byte is skipped, so the byte that broke the sequence is read afresh: 0xC3
        // 0x41 gives U+FFFD and then "A".
        if (!ok) {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += n;
    }
    return out;
}
