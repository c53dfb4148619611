// The piping component file's line formats: numbers, point lines and the bytes gathered for the file.
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "fabrication/reportIds.h"
#include "fabrication/routeFittingsAtPoints.h"
#include "fabrication/uiPcfWriter.h"
#include "fabrication/uiPcfWriterParts.h"
#include "geom/mgLine.h"
#include "geom/mgLineIntersection.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moBaseConfiguration.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRouteExternalAxes.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routeservices/isNotConstructionGeometry.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moWeldGapMgr.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgRefWrapper.h"
#include "sketch/sgSketch.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/suDocumentProperties.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteOutputDlg.h"
#include "ui/uiTextDialog.h"
#include "win/files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <tuple>

using namespace std::string_view_literals;
using namespace pcfWriterParts;

namespace {

bool isControl(wchar_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// Plain ASCII text onto the bytes, grown once rather than by the character.
void appendNarrow(std::string& out, std::wstring_view text) {
    const size_t at = out.size();
    out.resize(at + text.size());
    char* to = out.data() + at;
    for (wchar_t c : text) *to++ = static_cast<char>(c);
}

CString formatted(const wchar_t* format, const CString& value) {
    CString s;
    s.Format(format, value.GetString());
    return s;
}

}  // namespace

// ---- line formats ----------------------------------------------------------------

void uiPcfWriter_c::formatNumber(CString& text, int decimals) {
    if (decimals > 16) decimals = 16;
    std::wstring& s = text.str();
    size_t dot = s.find(L'.');
    if (dot == std::wstring::npos) {
        s += L'.';
        s.append(static_cast<size_t>(decimals), L'0');
    } else {
        size_t have = s.size() - dot - 1;
        if (have > static_cast<size_t>(decimals)) s.resize(dot + 1 + static_cast<size_t>(decimals));
        else s.append(static_cast<size_t>(decimals) - have, L'0');
    }
    if (s.size() < 10) s.insert(0, 10 - s.size(), L' ');
}

void uiPcfWriter_c::cleanInPlace(std::wstring& value) {
    for (wchar_t& c : value)
        if (isControl(c)) c = L' ';
}

CString uiPcfWriter_c::cleanValue(const CString& value) {
    CString s = value;
    cleanInPlace(s.str());
    return s;
}

CString uiPcfWriter_c::safeNamePart(const CString& name) {
    std::wstring s = name.str();
    for (wchar_t& c : s)
        if (isControl(c) || std::wstring(L"\\/:*?\"<>|").find(c) != std::wstring::npos) c = L'_';
    return CString(s);
}

CString uiPcfWriter_c::trimFolder(const CString& folder) {
    std::wstring s = folder.str();
    const std::wstring trailing = L".:*?<>| ";
    while (!s.empty() && trailing.find(s.back()) != std::wstring::npos) {
        // "C:" is a drive root: its colon stays.
        if (s.size() == 2 && s[1] == L':') break;
        s.pop_back();
    }
    return CString(s);
}

void uiPcfWriter_c::lineWith(const char* head, const CString& value) {
    lineWith(head, std::wstring_view(value.str()));
}

void uiPcfWriter_c::lineWith(const char* head, std::wstring_view value) {
    m_text += head;
    // The value made safe for one line, as cleanValue has it. Plain ASCII,
    // nearly every value, goes on as it is narrowed; else the narrowed part
    // is taken back and the value goes through the code page.
    const size_t at = m_text.size();
    m_text.resize(at + value.size());
    char* to = m_text.data() + at;
    bool plain = true;
    for (wchar_t c : value) {
        plain = plain && c >= 0x20 && c < 0x7F;
        *to++ = static_cast<char>(c);
    }
    if (!plain) {
        m_text.resize(at);
        m_text += toAnsi(cleanValue(CString(std::wstring(value))).str());
    }
    m_text += "\r\n";
    flushIfFull();
}

void uiPcfWriter_c::appendText(const std::wstring& text) {
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(L'\n', from);
        const bool ended = to != std::wstring::npos;
        if (!ended) to = text.size();
        // Plain ASCII goes straight on; anything else takes the code page.
        bool ascii = true;
        for (size_t i = from; i < to && ascii; ++i) ascii = static_cast<uint32_t>(text[i]) < 0x80;
        if (ascii) {
            appendNarrow(m_text, std::wstring_view(text).substr(from, to - from));
        } else {
            m_text += toAnsi(text.substr(from, to - from));
        }
        if (ended) m_text += "\r\n";
        from = to + 1;
    }
}

namespace {
// Bytes gathered before they go to the file: the writer's memory stays the
// same however long the route.
constexpr size_t kFlushBytes = 1 << 16;
}  // namespace

void uiPcfWriter_c::flushIfFull() {
    if (m_text.size() < kFlushBytes) return;
    m_file.write(m_text.data(), m_text.size());
    m_flushed += m_text.size();
    m_text.clear();
}

bool uiPcfWriter_c::finishFile() {
    m_file.write(m_text.data(), m_text.size());
    m_flushed += m_text.size();
    m_text.clear();
    return m_file.close();
}

void uiPcfWriter_c::line(const CString& text) {
    appendText(text.str());
    m_text += "\r\n";
    flushIfFull();
}

void uiPcfWriter_c::line(const std::string& bytes) {
    m_text += bytes;
    m_text += "\r\n";
    flushIfFull();
}

void uiPcfWriter_c::line(const char* bytes) {
    m_text += bytes;
    m_text += "\r\n";
    flushIfFull();
}

void uiPcfWriter_c::lineF(const wchar_t* format, const CString& value) {
    line(formatted(format, value));
}

namespace {
// The text of v with exactly 4 (or 6) decimals, rounded from v's exact
// binary value to the nearest, ties to even, as printf's "%.4f" ("%f") has
// it; the characters are written backwards from end, and the first is
// answered. 0 when v is too large for whole steps in a double (or not
// finite).
template <int decimals> char* fixedDecimalsOf(double v, char* end) {
    static_assert(decimals == 4 || decimals == 6);
    constexpr double scale = decimals == 6 ? 1e6 : 1e4;
    const double a = std::fabs(v);
    if (!(a < 4.0e15 / scale)) return nullptr;
    const double y = a * scale;
    // y is below 4e15: its whole part fits, and truncation is its floor.
    auto n = static_cast<unsigned long long>(y);
    const double part = y - static_cast<double>(n);
    // Only a product next to a half needs what its rounding took off.
    if (std::fabs(part - 0.5) > 1e-3) {
        if (part > 0.5) ++n;
    } else {
        const double err = std::fma(a, scale, -y);
        if (part > 0.5 || (part == 0.5 && (err > 0.0 || (err == 0.0 && (n & 1) != 0)))) ++n;
    }
    char* p = end;
    // Two digits a step, from a table of the hundred pairs; the decimals
    // in 32 bits.
    static const char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    constexpr unsigned long long unit = decimals == 6 ? 1000000ull : 10000ull;
    auto fraction = static_cast<unsigned>(n % unit);
    n /= unit;
    for (int i = 0; i < decimals; i += 2, fraction /= 100) {
        const unsigned d = fraction % 100;
        *--p = pairs[2 * d + 1];
        *--p = pairs[2 * d];
    }
    *--p = '.';
    while (n >= 100) {
        const unsigned d = static_cast<unsigned>(n % 100);
        *--p = pairs[2 * d + 1];
        *--p = pairs[2 * d];
        n /= 100;
    }
    if (n >= 10) {
        *--p = pairs[2 * n + 1];
        *--p = pairs[2 * n];
    } else {
        *--p = static_cast<char>('0' + n);
    }
    if (std::signbit(v)) *--p = '-';
    return p;
}

char* fixedDecimals(double v, int decimals, char* end) {
    if (decimals == 4) return fixedDecimalsOf<4>(v, end);
    if (decimals == 6) return fixedDecimalsOf<6>(v, end);
    return nullptr;
}
}  // namespace

char* uiPcfWriter_c::putLength(char* at, double metres) const {
    double shown = metres * m_lengthUnit.unitsPerMetre();
    // No "-0.0000": a value that shows as zero is written as zero.
    if (std::fabs(shown) < 0.5e-4) shown = 0.0;
    const auto bits = std::bit_cast<unsigned long long>(shown);
    lengthField_s& kept = m_lengthFields[((bits ^ (bits >> 31)) * 0x9E3779B97F4A7C15ull) >> 58];
    if (kept.size && kept.bits == bits) {
        // The whole slot is copied (the caller leaves room for it): a
        // copy of known size costs a few moves, one of the field's size a call.
        std::memcpy(at, kept.text, sizeof kept.text);
        return at + kept.size;
    }
    // The unit's text of the value with its 4 decimals, right-aligned in a
    // field of 10; a longer text stays whole.
    char text[kLengthChars];
    char* end = text + sizeof text;
    const char* from = fixedDecimalsOf<4>(shown, end);
    if (!from) {
        const auto r = std::to_chars(text, end, shown, std::chars_format::fixed, 4);
        from = text;
        end = r.ec == std::errc() ? r.ptr : text;
    }
    const size_t n = static_cast<size_t>(end - from);
    char* const field = at;
    for (size_t pad = n; pad < 10; ++pad) *at++ = ' ';
    std::memcpy(at, from, n);
    at += n;
    if (const auto size = static_cast<size_t>(at - field); size <= sizeof kept.text) {
        kept.bits = bits;
        kept.size = static_cast<unsigned char>(size);
        std::memcpy(kept.text, field, size);
    }
    return at;
}

void uiPcfWriter_c::appendFixed4(std::string& out, double v) {
    appendFixed(out, v, 4);
}

void uiPcfWriter_c::appendFixed(std::string& out, double v, int decimals) {
    char text[400];
    if (const char* from = fixedDecimals(v, decimals, text + sizeof text)) {
        out.append(from, static_cast<size_t>(text + sizeof text - from));
        return;
    }
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) out.append(text, r.ptr);
}

const std::string& uiPcfWriter_c::pointLine(const mgPoint_c& p, double bore, const char* keyword) const {
    char text[kPointLineChars];
    m_pointText.assign(text, static_cast<size_t>(formatPointLine(text, p, bore, keyword) - text));
    return m_pointText;
}

void uiPcfWriter_c::pointLineOut(const mgPoint_c& p, double bore, const char* keyword) {
    // Most of a record is these lines: made in place, appended at once.
    char text[kPointLineChars];
    m_text.append(text, static_cast<size_t>(formatPointLine(text, p, bore, keyword) - text));
    m_text += "\r\n";
    flushIfFull();
}

char* uiPcfWriter_c::formatPointLine(char* text, const mgPoint_c& p, double bore, const char* keyword) const {
    mgPoint_c q = p;
    if (m_relativeToRouteStart) q = mgPoint_c(p.x() - m_start.x(), p.y() - m_start.y(), p.z() - m_start.z());
    const double v[6] = {q.x(), -q.x(), q.y(), -q.y(), q.z(), -q.z()};
    char* at = text;
    std::memcpy(at, "    ", 4);
    at += 4;
    const char* key = keyword && *keyword ? keyword : "END-POINT";
    const size_t keyLength = std::min<size_t>(std::strlen(key), kKeywordChars);
    std::memcpy(at, key, keyLength);
    at += keyLength;
    for (int axis : m_axisOrder) {
        *at++ = ' ';
        at = putLength(at, v[axis]);
    }
    *at++ = ' ';
    if (bore > 0.0) at = putLength(at, bore);
    *at++ = ' ';  // the text column, empty in every record written here
    return at;
}
