/*
 * Implements the wide string's searching, cutting, replacing and formatting, and the conversions
 * to and from Windows-1252 bytes. Positions are int, with -1 for not found, and out-of-range cuts
 * are clamped or give an empty string instead of throwing. Case-insensitive work lowers one
 * character at a time with towlower, so it follows the current C locale.
 */
#include "afx/CString.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

// The sign gives the order of the lowered texts; null compares as an empty string.
int CString::CompareNoCase(const wchar_t* o) const {
    std::wstring a = lowerW(m_s), b = lowerW(o ? o : L"");
    return a.compare(b);
}

// A negative start searches from the beginning, and a start past the end finds nothing.
int CString::Find(const wchar_t* sub, int start) const {
    size_t p = m_s.find(sub ? sub : L"", static_cast<size_t>(start < 0 ? 0 : start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::Find(wchar_t c, int start) const {
    size_t p = m_s.find(c, static_cast<size_t>(start < 0 ? 0 : start));
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(wchar_t c) const {
    size_t p = m_s.rfind(c);
    return p == std::wstring::npos ? -1 : static_cast<int>(p);
}

CString CString::Left(int n) const {
    if (n <= 0) return CString();
    return CString(m_s.substr(0, static_cast<size_t>(n)));
}

// A negative n means the rest of the string: on "abcdef", Mid(2, 3) gives "cde" and Mid(2, -1)
// gives "cdef". The test against the length is needed because substr throws for a start past the
// end.
CString CString::Mid(int first, int n) const {
    if (first < 0) first = 0;
    if (static_cast<size_t>(first) >= m_s.size()) return CString();
    if (n < 0) return CString(m_s.substr(static_cast<size_t>(first)));
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
    if (n <= 0) return CString();
    if (static_cast<size_t>(n) >= m_s.size()) return *this;
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(n)));
}

CString& CString::MakeLower() {
    m_s = lowerW(m_s);
    return *this;
}

CString& CString::MakeUpper() {
    for (auto& c : m_s) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return *this;
}

CString& CString::Trim() {
    size_t b = m_s.find_first_not_of(L" \t\r\n");
    // A string of blanks has no first kept character, and substr would throw on npos.
    if (b == std::wstring::npos) {
        m_s.clear();
        return *this;
    }
    size_t e = m_s.find_last_not_of(L" \t\r\n");
    m_s = m_s.substr(b, e - b + 1);
    return *this;
}

// Returns the number of replacements. An empty search text is refused because it matches at every
// position and the loop would not end.
int CString::Replace(const wchar_t* from, const wchar_t* to) {
    std::wstring f = from ? from : L"", t = to ? to : L"";
    if (f.empty()) return 0;
    int n = 0;
    // The search resumes behind the inserted text, so that text is not searched again: replacing
    // "a" by "ab" in "aa" gives "abab" and 2.
    for (size_t p = m_s.find(f); p != std::wstring::npos; p = m_s.find(f, p + t.size())) {
        m_s.replace(p, f.size(), t);
        ++n;
    }
    return n;
}

namespace {
// The class library's "%s" takes a wide string, the C library's wide
// printf a narrow one: "%s" becomes "%ls" ("%%" and "%ls" stay).
std::wstring wideStringFormat(const wchar_t* fmt) {
    std::wstring out;
    for (const wchar_t* p = fmt; p && *p; ++p) {
        out += *p;
        if (*p != L'%') continue;
        // Both percent signs are copied at once, so the second is not taken for the start of a
        // conversion.
        if (p[1] == L'%') {
            out += *++p;
            continue;
        }
        // Skips flags, width and precision to reach the conversion letter. In "%-5s" q stops at
        // the s, "-5" is copied and "ls" follows, giving "%-5ls".
        const wchar_t* q = p + 1;
        while (*q && std::wcschr(L"-+ #0123456789.*", *q)) ++q;
        if (*q == L's' && q[-1] != L'l') {
            out.append(p + 1, q);
            out += L"ls";
            p = q;
        }
    }
    return out;
}
}  // namespace

// Formats into a scratch buffer and assigns at the end, so the string's own text may be among the
// arguments.
void CString::Format(const wchar_t* fmtIn, ...) {
    std::wstring fmtText = wideStringFormat(fmtIn);
    const wchar_t* fmt = fmtText.c_str();
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list ap;
        // The argument list is restarted on every pass because vswprintf uses it up.
        va_start(ap, fmtIn);
        int n = std::vswprintf(buf.data(), buf.size(), fmt, ap);
        va_end(ap);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) {
            m_s.assign(buf.data(), static_cast<size_t>(n));
            return;
        }
        // vswprintf returns a negative value both for a short buffer and for a conversion error,
        // without telling the needed size. The buffer therefore grows fourfold from 256, and the
        // limit stops an error from looping forever; the string is then left empty.
        if (buf.size() > (1u << 20)) {
            m_s.clear();
            return;
        }
        buf.resize(buf.size() * 4);
    }
}

namespace {
// Windows-1252 bytes 0x80..0x9F; 0 marks an unassigned byte.
const char16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

// Codes below 0x80 and from 0xA0 to 0xFF keep their value as a byte. Others are looked up in the
// table, where 0x20AC at index 0 becomes byte 0x80, and those without an entry turn into '?', so
// the conversion can lose text.
std::string toAnsi(const std::wstring& w) {
    std::string out;
    out.reserve(w.size());
    for (wchar_t wc : w) {
        auto c = static_cast<uint32_t>(wc);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kCp1252High[k] != 0 && kCp1252High[k] == c) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        out += mapped;
    }
    return out;
}

// The reverse of toAnsi: byte 0x80 gives 0x20AC again, while an unassigned byte such as 0x81 gives
// '?'.
std::wstring fromAnsi(const std::string& s) {
    std::wstring out;
    // The step through unsigned char matters where char is signed, as bytes from 0x80 up would
    // otherwise become negative.
    for (char ch : s) {
        auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0) out += kCp1252High[b - 0x80] ? static_cast<wchar_t>(kCp1252High[b - 0x80]) : L'?';
        else out += static_cast<wchar_t>(b);
    }
    return out;
}

std::wstring lowerW(const std::wstring& s) {
    std::wstring r = s;
    for (auto& c : r) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return r;
}

bool equalNoCase(const std::wstring& a, const std::wstring& b) {
    // Character by character, as lowerW makes them, without making either.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}
