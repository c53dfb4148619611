#include "fabrication/uiPcfWriter.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "fabrication/reportIds.h"
#include "fabrication/routeFittingsAtPoints.h"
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

namespace {

// Problem texts of the report.
constexpr int kMsgNoItemCode = 20305;
constexpr int kMsgNoModel = 20306;  // also: a material without description
constexpr int kMsgNoFlatDirection = 20307;
constexpr int kMsgNoSkey = 20310;
constexpr int kMsgSkeyFromName = 20311;
constexpr int kMsgNoElbowLines = 20312;
constexpr int kMsgNoModelNote = 20337;
constexpr int kMsgUnresolved = 20388;
constexpr int kMsgNoDocumentPath = 20313;
// Names the text a configuration shows for a property value it cannot
// evaluate (its next-to-last line).
constexpr int kMsgUnevaluatedProperty = 34236;
// The problem dialog: its title, template and the control it hides.
constexpr int kProblemTitle = 18996;
constexpr int kProblemTemplate = 850;
constexpr int kProblemHiddenControl = 3001;
constexpr int kMsgGathered = 20414;
constexpr int kMsgGatheredCheck = 20415;
constexpr int kMsgOletWithoutRoute = 20416;
constexpr int kMsgPenetratedNotPipe = 20417;
constexpr int kMsgPenetratedNotFound = 22732;
// The don't-ask-again answer of that question.
const wchar_t* const kBadPenetrationKey = L"MSG_PCINT_BAD_PENETRATION";
constexpr int kMsgNotWritten = 20419;
constexpr int kMsgEndOffRoute = 20420;
// The file refused because a part's end lies on no route line: "%1" is
// the part and the end.
constexpr int kMsgRefusedEndOffRoute = 20453;

// A component with a model that does not say it is unresolved.
bool isResolved(const moComponent_c* comp) {
    const moModel_c* model = comp ? comp->getModel(0) : nullptr;
    return model && !model->isUnresolvedComponent();
}

// Host setting of the report options; bit 1: co-ordinates relative to the
// route start point.
constexpr int kReportOptions = 197;
constexpr int kRelativeBit = 0x2;
// The metric unit's name; any other unit name writes inches.
constexpr int kMetricUnitNameId = 11767;

// The type of a pipe's material entry, made once rather than per pipe.
const CString& pipeType() {
    static const CString type(L"PIPE");
    return type;
}

bool isControl(wchar_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
}

// A property name as the models keep it (lower case), into a buffer that
// is reused from one look-up to the next.
void lowerInto(std::wstring& out, const wchar_t* name) {
    out.clear();
    for (; *name; ++name) {
        const wchar_t c = *name;
        out += c < 0x80 ? (c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c)
                        : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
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

// ---- file --------------------------------------------------------------------------

uiPcfWriter_c::uiPcfWriter_c(const pcfRouteSource_s& source, const CString& path, const CString& unitName, long* status)
    : m_source(source) {
    if (!status) return;
    *status = 0;
    m_automation = 1;
    uiEnvironment_c* env = uiEnvironment_c::get();
    m_relativeToRouteStart = env ? ((env->getInt(kReportOptions) & kRelativeBit) ? 1 : 0) : 1;
    m_withMaterials = 1;
    m_configNameFallback = 1;
    m_imperial = equalNoCase(unitName.str(), ut_LoadString(kMetricUnitNameId).str()) ? 0 : 1;
    CString p = path;
    p.Trim();
    m_outputPath = p.IsEmpty() ? source.topPath : p;
    if (!p.IsEmpty() && p.Find(L':') < 0) {
        *status = 2;
        m_outputPath = source.topPath;
    }
    m_lengthUnit = moLengthUnit_c(m_imperial ? 1.0 / 0.0254 : 1000.0, 4);
    if (m_outputPath.IsEmpty() || !openOutputFile()) {
        *status = 2;
        return;
    }
    m_file.open(m_fullName.str());
    m_pipeSketchMap = std::make_unique<moPipeSketchMap_c>(source.route);
    writeFile();
    if (!m_refusal.IsEmpty()) {
        m_file.abandon();
        m_fileNames.clear();
        *status = kStatusEndOffRoute;
        hostLogLine("pcf refused: " + toUtf8(m_refusal.str()));
        return;
    }
    if (!finishFile()) *status = 2;
}

uiPcfWriter_c::uiPcfWriter_c(const pcfRouteSource_s& source, uiRouteOutputDlg_c* page) : m_source(source) {
    if (!page) return;
    m_automation = 0;
    m_relativeToRouteStart = page->getRelativeCoords() > 0 ? 1 : 0;
    m_withMaterials = page->getWithMaterials() > 0 ? 1 : 0;
    m_configNameFallback = page->getConfigNameFallback() > 0 ? 1 : 0;
    m_imperial = page->getImperial() > 0 ? 1 : 0;
    uiModelDoc_c* doc = page->getDocument();
    m_outputPath = doc ? doc->GetPathName() : CString();
    m_lengthUnit = moLengthUnit_c(m_imperial ? 1.0 / 0.0254 : 1000.0, 4);
    if (m_outputPath.IsEmpty()) {
        ui_MessageBoxId(kMsgNoDocumentPath, MB_ICONEXCLAMATION);
        return;
    }
    if (!openOutputFile()) return;
    m_file.open(m_fullName.str());
    m_pipeSketchMap = std::make_unique<moPipeSketchMap_c>(source.route);
    writeFile();
    if (!m_refusal.IsEmpty()) {
        m_file.abandon();
        m_fileNames.clear();
        page->setFileList(m_fileNames);
        ui_MessageBox(m_refusal, MB_ICONEXCLAMATION);
        return;
    }
    // A file that could not be written is not listed as written.
    if (!finishFile()) m_fileNames.clear();
    page->setFileList(m_fileNames);
    showProblems();
}

uiPcfWriter_c::~uiPcfWriter_c() = default;

void uiPcfWriter_c::showProblems() {
    std::wstring text;
    for (const CString& p : m_problems) text += p.str() + L"\r\n";
    if (!m_problemNotes.empty()) {
        text += L"\r\n";
        for (const CString& n : m_problemNotes) text += n.str() + L"\r\n";
    }
    if (text.empty()) return;
    auto dialog = std::make_unique<uiTextDialog_c>(ut_LoadString(kProblemTitle), CString(text), kProblemTemplate);
    dialog->createModeless();
    dialog->hideControl(kProblemHiddenControl);
    m_problemDialogs.push_back(std::move(dialog));
}

CString uiPcfWriter_c::getOutputBaseName() {
    suFullPath_c full(m_outputPath);
    // From the page, each route document gets a folder named after it.
    CString folder = full.getDirectory();
    if (!m_automation) folder = folder + L"\\" + safeNamePart(full.getName());
    folder = trimFolder(folder);
    if (folder != m_lastFolder) {
        uint32_t attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            CreateDirectoryW(folder);
            attributes = GetFileAttributesW(folder);
        }
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (!m_automation) ui_MessageBox(ut_FormatString1(kMsgReportFolderUnusable, folder), MB_ICONEXCLAMATION);
            return CString();
        }
        m_lastFolder = folder;
    }
    return folder + L"\\" + safeNamePart(trimFolder(m_source.routeName));
}

int uiPcfWriter_c::openOutputFile() {
    m_baseName = getOutputBaseName();
    if (m_baseName.IsEmpty()) return 0;
    CString full = m_baseName + L".pcf";
    if (GetFileAttributesW(full) != INVALID_FILE_ATTRIBUTES) {
        DeleteFileW(full);
        if (GetFileAttributesW(full) != INVALID_FILE_ATTRIBUTES) return 0;
    }
    m_fullName = full;
    m_fileNames.push_back(full);
    return 1;
}

void uiPcfWriter_c::writeFile() {
    // Documents may have opened or closed since the last file.
    m_documentsIndexed = static_cast<size_t>(-1);
    if (const moComponent_c* owner = m_source.routeAssembly ? m_source.routeAssembly->getOwnerComponent() : nullptr) {
        m_sketchToTop = owner->getTotalTransform();
        m_sketchAtOrigin = m_sketchToTop.isIdentity() != 0;
        if (!m_sketchAtOrigin) m_topToSketch = m_sketchToTop.inverse();
    }
    m_start = sketchToTop(getRouteStartPoint());
    CString unit = m_imperial ? L"INCH" : L"MM";
    writeHeader(unit);
    writePipelineAttributes(m_source.routeAssembly);
    if (moFabricatedRoute_c* route = m_source.route) {
        if (route->getPropertySketchMap()) route->getPropertySketchMap()->update();
        // The route's fittings, then its pipes and tubes, in the route's
        // order. Parts gathered by name empty their entries as they go.
        m_entries.clear();
        m_fittingAtPoint = routeFittingsAtPoints(route);
        suObArray& fittings = route->getSkConArray();
        for (int i = 0; i < fittings.GetSize(); ++i)
            m_entries.push_back(static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i)));
        for (moFabRoutePipeRef_c* pipe : route->getPipes()) m_entries.push_back(pipe);
        for (moFabRouteTubeRef_c* tube : route->getTubes()) m_entries.push_back(tube);
        // Spool by spool, in the order the route first reaches each spool;
        // the parts of no spool are one group of their own.
        std::vector<std::pair<CString, std::vector<size_t>>> spools;
        for (size_t i = 0; i < m_entries.size(); ++i) {
            moComponent_c* comp = m_entries[i] ? m_entries[i]->getComponent() : nullptr;
            const CString spool = comp ? comp->getSpoolReference() : CString();
            // Names of another length differ in any case; most parts are of
            // no spool, and an empty name equals only an empty one.
            auto it = std::find_if(spools.begin(), spools.end(), [&](const auto& s) {
                return s.first.GetLength() == spool.GetLength() &&
                       (spool.IsEmpty() || s.first.CompareNoCase(spool.GetString()) == 0);
            });
            if (it == spools.end()) it = spools.insert(spools.end(), {spool, {}});
            it->second.push_back(i);
        }
        // A route of couplings only still has its one pass.
        if (spools.empty()) spools.push_back({CString(), {}});
        for (size_t s = 0; s < spools.size(); ++s) {
            const auto& [spool, members] = spools[s];
            bool named = false;
            for (size_t k = 0; k < members.size(); ++k) {
                moFabRouteCompFactory_c* entry = m_entries[members[k]];
                if (!entry) continue;
                moComponent_c* comp = entry->getComponent();
                const bool resolved = isResolved(comp);
                const size_t before = writtenBytes();
                m_ignored = 0;
                writeEntry(entry);
                // The spool is named once, after its first written record:
                // alone it would join the record before, of another spool.
                if (!named && resolved && writtenBytes() != before && !spool.IsEmpty()) {
                    line(L"    SPOOL-IDENTIFIER " + spool);
                    named = true;
                }
                // A fitting of the route whose record wrote nothing is
                // missing from the file: the report says so.
                if (resolved && !m_ignored && writtenBytes() == before &&
                    entry->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)))
                    m_problems.push_back(ut_FormatString1(kMsgNotWritten, comp->name()));
            }
            // Each coupling once: they belong to the route, not to a spool.
            if (s + 1 == spools.size())
                if (moPropertySketchMap_c* map = route->getPropertySketchMap())
                    for (sgPointHandle* pt : route->getStockLengthPoints())
                        if (pt)
                            if (moComponent_c* coupling = map->getCoupling(pt->getIndex())) writeCoupling(coupling);
            writeWelds(spool, s + 1 == spools.size());
        }
        writeExternalSupports();
    }
    writeMaterials();
}

// ---- header and pipeline block ---------------------------------------------------

void uiPcfWriter_c::writeHeader(const CString& unitText) {
    CString unit = unitText;
    unit.MakeUpper();
    line(L"ISOGEN-FILES isogen.fls");
    lineF(L"UNITS-BORE %s", unit);
    lineF(L"UNITS-CO-ORDS %s", unit);
    lineF(L"UNITS-BOLT-LENGTH %s", unit);
    lineF(L"UNITS-BOLT-DIA %s", unit);
    line(unit == L"INCH" ? L"UNITS-WEIGHT LBS" : L"UNITS-WEIGHT KGS");
    lineF(L"SYSTEM-ISOMETRIC-REFERENCE %s", cleanValue(suFullPath_c(m_outputPath).getName()));
}

void uiPcfWriter_c::writePipelineAttributes(moModel_c* model) {
    lineF(L"PIPELINE-REFERENCE %s", cleanValue(suFullPath_c(m_outputPath).getName()));
    struct row_s {
        const wchar_t* keyword;
        const wchar_t* property;
        int first, last;  // index range; -1 for a row without index
    };
    static const row_s rows[] = {
        {L"BATCH", L"IsogenBatch", -1, -1},
        {L"AREA", L"IsogenArea", -1, -1},
        {L"ATTRIBUTE", L"IsogenAttribute", 0, 98},
        {L"BEND-RADIUS", L"IsogenBendRadius", -1, -1},
        {L"DATE-DMY", L"IsogenDateDMY", -1, -1},
        {L"HIGHEST-PART-NUMBER", L"IsogenHighestPartNumber", -1, -1},
        {L"HIGHEST-SPOOL-NUMBER", L"IsogenHighestSpoolNumber", -1, -1},
        {L"HIGHEST-WELD-NUMBER", L"IsogenHighestWeldNumber", -1, -1},
        {L"HIGHEST-WELD-SUPPORT-NUMBER", L"IsogenHighestWeldSupportNumber", -1, -1},
        {L"INSULATION-SPEC", L"IsogenInsulationSpec", -1, -1},
        {L"ITEM-ATTRIBUTE", L"IsogenItemAttribute", 0, 8},
        {L"MISC-SPEC", L"IsogenMiscSpec", 1, 4},
        {L"NOMINAL-CLASS", L"IsogenNominalClass", -1, -1},
        {L"NOMINAL-RATING", L"IsogenNominalRating", -1, -1},
        {L"OFFSET-IMPERIAL", L"IsogenOffsetImperial", -1, -1},
        {L"OFFSET-METRIC", L"IsogenOffsetMetric", -1, -1},
        {L"OUTPUT-FILE-NAME", L"IsogenOutputFileName", -1, -1},
        {L"PAINTING-SPEC", L"IsogenPaintingSpec", -1, -1},
        {L"PIPELINE-TEMP", L"IsogenPipelineTemp", -1, -1},
        {L"PIPELINE-TYPE", L"IsogenPipelineType", -1, -1},
        {L"PIPING-SPEC", L"IsogenPipingSpec", -1, -1},
        {L"PROJECT-IDENTIFIER", L"IsogenProjectIdentifier", -1, -1},
        {L"REPLOT", L"IsogenReplot", -1, -1},
        {L"REVISION", L"IsogenRevision", -1, -1},
        {L"SPECIFIC-GRAVITY", L"IsogenSpecificGravity", -1, -1},
        {L"SPOOL-PREFIX", L"IsogenSpoolPrefix", -1, -1},
        {L"START-CO-ORDS", L"IsogenStartCoords", -1, -1},
        {L"SUPPORT-WELD-PREFIX-ERECTION", L"IsogenSupportWeldPrefixErection", -1, -1},
        {L"SUPPORT-WELD-PREFIX-FABRICATION", L"IsogenSupportWeldPrefixFabrication", -1, -1},
        {L"SUPPORT-WELD-PREFIX-OFFSHORE", L"IsogenSupportWeldPrefixOffshore", -1, -1},
        {L"TRACING-SPEC", L"IsogenTracingSpec", -1, -1},
        {L"WELD-PREFIX-ERECTION", L"IsogenWeldPrefixErection", -1, -1},
        {L"WELD-PREFIX-FABRICATION", L"IsogenWeldPrefixFabrication", -1, -1},
        {L"WELD-PREFIX-GENERAL", L"IsogenWeldPrefixGeneral", -1, -1},
        {L"WELD-PREFIX-OFFSHORE", L"IsogenWeldPrefixOffshore", -1, -1},
    };
    if (!model) return;
    // The names the model has at all, in lower case, gathered once: of the
    // many names asked for, a model has few, and only those are looked up.
    std::set<std::wstring> present;
    for (const auto& entry : model->customProperties()) present.insert(entry.first);
    if (moConfigurationMgr_c* configs = model->configurationMgr())
        if (const auto* c = configs->getConfiguration(configs->getActiveIndex()))
            for (const auto& entry : c->properties) present.insert(entry.first);
    if (suDocumentProperties* props = documentPropertiesOf(model))
        for (suOlePropertySection* section : {&props->getCustomProperties(), &props->getSecondSection()})
            for (const suOleProperty& p : section->GetList()) {
                const std::wstring& n = p.GetName();
                const size_t b = n.find_first_not_of(L" \t\r\n");
                if (b == std::wstring::npos) continue;
                lowerInto(m_key, n.substr(b, n.find_last_not_of(L" \t\r\n") - b + 1).c_str());
                present.insert(m_key);
            }
    std::wstring base, name;
    for (const row_s& row : rows) {
        // A row none of whose names the model has is passed over whole.
        lowerInto(base, row.property);
        if (auto first = present.lower_bound(base); first == present.end() || !first->starts_with(base)) continue;
        for (int i = row.first; i <= row.last; ++i) {
            name = base;
            if (i >= 0) name += std::to_wstring(i);
            if (!present.count(name)) continue;
            CString suffix;
            if (i >= 0) suffix.Format(L"%d", i);
            CString value;
            if (getCustomProperty(model, CString(row.property) + suffix, &value))
                line(L"    " + CString(row.keyword) + suffix + L" " + cleanValue(value));
        }
    }
}

mgPoint_c uiPcfWriter_c::getRouteStartPoint() const {
    moFabricatedRoute_c* route = m_source.route;
    if (!route) return {};
    if (!route->getTubes().empty()) {
        // Each tube in turn: the last one that has segments decides.
        mgPoint_c start;
        for (moFabRouteTubeRef_c* tube : route->getTubes())
            if (tube && !tube->getTubeSegments().empty())
                start = sgSegmentHandle(tube->getTubeSegments().front()).getStartPoint();
        return start;
    }
    if (!route->getPipes().empty()) {
        moFabRoutePipeRef_c* first = route->getPipes().front();
        if (first && first->getLineHandle()) return first->getLineHandle()->getLineStartPoint();
        return {};
    }
    // The fittings in the order the file writes them: spool by spool, each
    // spool where the route first reaches it.
    suObArray& fittings = route->getSkConArray();
    std::vector<std::pair<CString, std::vector<moFabRouteCompFactory_c*>>> bySpool;
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* ref = static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i));
        const CString spool = ref && ref->getComponent() ? ref->getComponent()->getSpoolReference() : CString();
        auto it = std::find_if(bySpool.begin(), bySpool.end(),
                               [&](const auto& s) { return s.first.CompareNoCase(spool.GetString()) == 0; });
        if (it == bySpool.end()) it = bySpool.insert(bySpool.end(), {spool, {}});
        it->second.push_back(ref);
    }
    for (const auto& group : bySpool)
        for (moFabRouteCompFactory_c* ref : group.second) {
            moModel_c* model = ref && ref->getComponent() ? ref->getComponent()->getModel(0) : nullptr;
            if (model && !model->getConnectionPoints().empty()) return model->getConnectionPoints().front()->getPoint();
        }
    return {};
}

namespace {
const std::wstring* propertyIn(const std::map<std::wstring, std::wstring>& properties, const std::wstring& key) {
    auto it = properties.find(key);
    return it == properties.end() ? nullptr : &it->second;
}

// The names every component is asked for, in the models' lower case, by
// their slots (uiPcfWriter_c::prop_e).
const std::wstring kPropSkeyName = L"isogenskey", kPropBomName = L"isogenbom", kPropBomPartNoName = L"qmbompartno",
                   kPropDescriptionName = L"isogendescription", kPropProjectName = L"project",
                   kPropRevisionName = L"revision", kPropWeightName = L"isogenweight", kPropWeightShortName = L"weight";
const std::wstring* const kPropNames[uiPcfWriter_c::kPropCount] = {
    &kPropSkeyName,    &kPropBomName,      &kPropBomPartNoName, &kPropDescriptionName,
    &kPropProjectName, &kPropRevisionName, &kPropWeightName,    &kPropWeightShortName};

const std::wstring kAttributePrefix = L"isogenattribute";
constexpr int kAttributeCount = 99;

// The index of a component attribute property ("isogenattribute7" gives 7),
// -1 for any other name. Names are in lower case.
int attributeIndex(const std::wstring& name) {
    const std::wstring& prefix = kAttributePrefix;
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < L'0' || name[i] > L'9') return -1;
        n = n * 10 + (name[i] - L'0');
    }
    // "IsogenAttribute%d" never has a leading zero.
    if (name.size() == prefix.size() + 2 && name[prefix.size()] == L'0') return -1;
    return n < kAttributeCount ? n : -1;
}
}  // namespace

bool uiPcfWriter_c::getCustomProperty(moModel_c* model, const CString& name, CString* value,
                                      const wchar_t* second) const {
    if (!model || !value) return false;
    // A value the caller already holds stands.
    if (!value->IsEmpty()) return true;
    lowerInto(m_key, name.GetString());
    if (second) lowerInto(m_key2, second);
    return findProperty(model, m_key, value, second ? &m_key2 : nullptr);
}

const uiPcfWriter_c::modelProps_s& uiPcfWriter_c::propsOf(moModel_c* model) const {
    modelProps_s& m = m_props;
    if (m.model == model) return m;
    m = modelProps_s();
    m.model = model;
    if (!model) return m;
    // The names a record asks for are looked up in the model's properties
    // and its active configuration's, not found by a walk of them all: a
    // library part carries many properties a record never asks for. The
    // attribute names sit together in the properties' order.
    auto pass = [](const std::map<std::wstring, std::wstring>& properties,
                   std::array<const std::wstring*, kPropCount>& out,
                   std::vector<std::pair<int, const std::wstring*>>& attributes) {
        for (size_t k = 0; k < kPropCount; ++k)
            if (auto it = properties.find(*kPropNames[k]); it != properties.end()) out[k] = &it->second;
        for (auto it = properties.lower_bound(kAttributePrefix);
             it != properties.end() && it->first.starts_with(kAttributePrefix); ++it)
            if (const int a = attributeIndex(it->first); a >= 0) attributes.emplace_back(a, &it->second);
    };
    pass(model->customProperties(), m.own, m.ownAttributes);
    m.document = documentPropertiesOf(model);
    if (moConfigurationMgr_c* configs = model->configurationMgr())
        if (const auto* c = configs->getConfiguration(configs->getActiveIndex())) {
            m.withConfiguration = true;
            pass(c->properties, m.configured, m.configuredAttributes);
        }
    return m;
}

suDocumentProperties* uiPcfWriter_c::documentPropertiesOf(const moModel_c* model) const {
    CAmApp* app = model ? am_GetApp() : nullptr;
    if (!app) return nullptr;
    if (m_documentsIndexed != app->documents().size()) {
        m_documentOfModel.clear();
        for (uiModelDoc_c* doc : app->documents())
            if (doc && doc->getModel()) m_documentOfModel.emplace(doc->getModel(), doc);
        m_documentsIndexed = app->documents().size();
    }
    auto it = m_documentOfModel.find(model);
    return it == m_documentOfModel.end() ? nullptr : suDocumentProperties::of(it->second, 0);
}

bool uiPcfWriter_c::documentProperty(suDocumentProperties* props, const std::wstring& name, const std::wstring* second,
                                     std::wstring* out) {
    if (!props) return false;
    // The custom section first, then the second one; the first property
    // whose trimmed name is either name, in any case.
    for (suOlePropertySection* section : {&props->getCustomProperties(), &props->getSecondSection()})
        for (const suOleProperty& p : section->GetList()) {
            const std::wstring& n = p.GetName();
            const size_t b = n.find_first_not_of(L" \t\r\n");
            if (b == std::wstring::npos) continue;
            const std::wstring trimmed = n.substr(b, n.find_last_not_of(L" \t\r\n") - b + 1);
            if (!equalNoCase(trimmed, name) && !(second && equalNoCase(trimmed, *second))) continue;
            CString text;
            ConvertValueToString(p, section->GetCodePage(), &text);
            *out = text.str();
            return true;
        }
    return false;
}

bool uiPcfWriter_c::findProperty(moModel_c* model, const std::wstring& name, CString* value,
                                 const std::wstring* second) const {
    if (!model || !value) return false;
    // The property sections of the model's open document first, by either
    // name; then the model's own property, else its second name; an empty
    // one is looked for in the active configuration, by either name.
    const std::wstring* v = nullptr;
    if (documentProperty(documentPropertiesOf(model), name, second, &m_documentText) && !m_documentText.empty())
        v = &m_documentText;
    if (!v) v = propertyIn(model->customProperties(), name);
    if (!v && second) v = propertyIn(model->customProperties(), *second);
    if ((!v || v->empty()) && model->configurationMgr()) {
        const moBaseConfiguration_c active = moBaseConfiguration_c::active(model->configurationMgr());
        if (active.isValid()) {
            const CString& unevaluated = unevaluatedPropertyText();
            if (!name.empty() && active.getCustomProperty(CString(name), &m_configText, unevaluated))
                v = &m_configText.str();
            if ((!v || v->empty()) && second && !second->empty() &&
                active.getCustomProperty(CString(*second), &m_configText, unevaluated))
                v = &m_configText.str();
        }
    }
    return trimmedValue(v, value);
}

const CString& uiPcfWriter_c::unevaluatedPropertyText() {
    // The text a configuration shows for a property value it cannot
    // evaluate is the next-to-last line of its message (the first line when
    // there is one line break, none when there is no line break).
    static const CString text = [] {
        std::wstring t = ut_LoadString(kMsgUnevaluatedProperty).str();
        const size_t last = t.rfind(L'\n');
        if (last == std::wstring::npos) return CString();
        t.erase(last);
        const size_t before = t.rfind(L'\n');
        return CString(before == std::wstring::npos ? t : t.substr(before + 1));
    }();
    return text;
}

bool uiPcfWriter_c::trimmedValue(const std::wstring* v, CString* value) {
    std::wstring_view text;
    if (!trimmedText(v, &text)) {
        value->Empty();
        return false;
    }
    value->str().assign(text);
    return true;
}

bool uiPcfWriter_c::trimmedText(const std::wstring* v, std::wstring_view* text) {
    // Every record trims several values: blanks, tabs and line ends off
    // both ends, by hand rather than by a search of a set each time.
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; };
    const wchar_t* b = v ? v->data() : nullptr;
    const wchar_t* e = v ? b + v->size() : nullptr;
    while (b != e && blank(*b)) ++b;
    while (e != b && blank(e[-1])) --e;
    if (b == e) {
        *text = {};
        return false;
    }
    *text = std::wstring_view(b, static_cast<size_t>(e - b));
    return true;
}

bool uiPcfWriter_c::findProperty(moModel_c* model, int name, CString* value, int second) const {
    std::wstring_view text;
    if (!value) return false;
    if (!findText(model, name, &text, second)) {
        value->Empty();
        return false;
    }
    value->str().assign(text);
    return true;
}

bool uiPcfWriter_c::findText(moModel_c* model, int name, std::wstring_view* text, int second) const {
    *text = {};
    if (!model) return false;
    // As the look-up by name above, from the one pass. The text stays in
    // the model, which nothing changes while the file is written.
    const modelProps_s& m = propsOf(model);
    const std::wstring* v = nullptr;
    if (m.document &&
        documentProperty(m.document, *kPropNames[static_cast<size_t>(name)],
                         second >= 0 ? kPropNames[static_cast<size_t>(second)] : nullptr, &m_documentText) &&
        !m_documentText.empty())
        v = &m_documentText;
    if (!v) v = m.own[static_cast<size_t>(name)];
    if (!v && second >= 0) v = m.own[static_cast<size_t>(second)];
    if ((!v || v->empty()) && m.withConfiguration) {
        // A value the configuration cannot evaluate is no value.
        static const std::wstring none;
        auto configured = [&](int slot) {
            const std::wstring* f = m.configured[static_cast<size_t>(slot)];
            return f && moBaseConfiguration_c::readsUnevaluated(*f, unevaluatedPropertyText()) ? &none : f;
        };
        if (const std::wstring* f = configured(name)) v = f;
        if ((!v || v->empty()) && second >= 0)
            if (const std::wstring* f = configured(second)) v = f;
    }
    return trimmedText(v, text);
}

const CString& uiPcfWriter_c::getSkey(moComponent_c* comp) const {
    // A record asks for its component's key several times.
    if (comp && comp == m_skeyOf) return m_skey;
    m_skey.Empty();
    if (comp) findProperty(comp->getModel(0), kPropSkey, &m_skey);
    m_skeyOf = comp;
    return m_skey;
}

bool uiPcfWriter_c::componentTypeOfSkey(const CString& skey, CString* type) {
    const CString* found = skeyType(skey);
    *type = found ? *found : CString();
    return found != nullptr;
}

const CString* uiPcfWriter_c::skeyType(const CString& skey) {
    // Runs of parts share a key: the last one asked answers without a
    // look-up (the map's entries stay where they are).
    if (!m_lastSkeyType || m_lastSkeyType->first != skey.str()) {
        auto it = m_skeyTypes.find(skey.str());
        if (it == m_skeyTypes.end()) {
            std::pair<bool, CString> answer;
            answer.first = getComponentTypeFromSkey(skey, &answer.second);
            it = m_skeyTypes.emplace(skey.str(), answer).first;
        }
        m_lastSkeyType = &*it;
    }
    return m_lastSkeyType->second.first ? &m_lastSkeyType->second.second : nullptr;
}

// ---- records -----------------------------------------------------------------------

namespace {

// A component's valid connection points (ports) and route points, in the
// model's order.
struct ports_s {
    std::span<moConnectionPoint_c* const> ports;
    std::span<moRoutePoint_c* const> routePoints;
    // The lists themselves when the model's have entries to leave out;
    // else the spans show the model's own, which nothing changes while the
    // file is written.
    std::vector<moConnectionPoint_c*> keptPorts;
    std::vector<moRoutePoint_c*> keptRoutePoints;
    // A move keeps the lists' storage, and so what the spans show; a copy
    // would not.
    ports_s() = default;
    ports_s(ports_s&&) = default;
    ports_s(const ports_s&) = delete;
    ports_s& operator=(const ports_s&) = delete;
};

ports_s listPorts(moModel_c* model) {
    ports_s p;
    if (!model) return p;
    const auto& cps = model->getConnectionPoints();
    if (std::all_of(cps.begin(), cps.end(), [](moConnectionPoint_c* cp) { return cp && !cp->isSuppressed(); })) {
        p.ports = cps;
    } else {
        for (moConnectionPoint_c* cp : cps)
            if (cp && !cp->isSuppressed()) p.keptPorts.push_back(cp);
        p.ports = p.keptPorts;
    }
    const auto& rps = model->getRoutePoints();
    if (std::find(rps.begin(), rps.end(), nullptr) == rps.end()) {
        p.routePoints = rps;
    } else {
        for (moRoutePoint_c* rp : rps)
            if (rp) p.keptRoutePoints.push_back(rp);
        p.routePoints = p.keptRoutePoints;
    }
    return p;
}

// A point of a component's model in the route's space: components outside
// the route assembly (the flanges a route starts at) sit in the top one.

double lineDiameter(moFabricatedRoute_c* route, const sgEntHandle* line) {
    double d = 0.0;
    if (route && line && line->isValid()) route->getLineValue(line, moBaseRouteProperty_c::valDiameter, &d);
    return d;
}

}  // namespace

namespace {
// A route line end point as a key: positions rounded to 10 micrometres.
uiPcfWriter_c::endKey_s endKey(const mgPoint_c& p) {
    // Half away from zero, as llround, without its library call: a key is
    // made for every port.
    auto k = [](double v) { return static_cast<long long>(v * 1e5 + std::copysign(0.5, v)); };
    return {k(p.x()), k(p.y()), k(p.z())};
}
}  // namespace

uiPcfWriter_c::lineEnd_s* uiPcfWriter_c::lineEndSlot(const endKey_s& key) const {
    // The key's slot, or the free one where it would go.
    const size_t mask = m_lineEnds.size() - 1;
    for (size_t i = endKeyHash_s()(key) & mask;; i = (i + 1) & mask) {
        lineEnd_s& slot = m_lineEnds[i];
        if (slot.index < 0 || slot.key == key) return &slot;
    }
}

sgLineHandle uiPcfWriter_c::portLine(const mgPoint_c& p) const {
    // Ports sit at route line ends: the first line (in sketch order) ending
    // there answers at once; any other place is looked for line by line.
    sgSketch* sk = m_source.route ? m_source.route->getRouteSketch() : nullptr;
    if (!sk) return {};
    if (!m_lineEndsBuilt) {
        m_lineEndsBuilt = true;
        const sgLineHandle last = sk->lineEnd();
        // The walk meets live lines only.
        for (sgLineHandle h = sk->lineBegin(); h != last; sk->nextHandle(h)) {
            if (h.isConstructionGeom()) continue;
            m_lineSpans.push_back({h.getIndex(), h.getStartPoint(), h.getEndPoint()});
        }
        // An open table of the ends, at most a quarter full, made at once:
        // the first line (in sketch order) ending at a point keeps its slot.
        size_t slots = 16;
        while (slots < 8 * m_lineSpans.size()) slots *= 2;
        m_lineEnds.assign(slots, lineEnd_s{});
        for (const lineSpan_s& l : m_lineSpans)
            for (const mgPoint_c& end : {l.from, l.to}) {
                const endKey_s key = endKey(end);
                lineEnd_s* slot = lineEndSlot(key);
                if (slot->index < 0) *slot = {key, l.index, end};
            }
    }
    // A port within a micrometre of the end kept under its key is on that
    // line; the sketch does not change while the file is written.
    if (const lineEnd_s* slot = lineEndSlot(endKey(p)); slot->index >= 0 && p.distanceSquared(slot->at) <= 1e-12)
        return sgLineHandle(sk, slot->index);
    // Elsewhere: the first line passing within a micrometre, from the kept
    // ends rather than the sketch's handles.
    for (const lineSpan_s& l : m_lineSpans) {
        const mgVector_c d = l.to - l.from, w = p - l.from;
        const double dd = d.dot(d);
        const double t = dd > 0.0 ? std::clamp(w.dot(d) / dd, 0.0, 1.0) : 0.0;
        if ((w - d * t).dot(w - d * t) <= 1e-12) return sgLineHandle(sk, l.index);
    }
    return {};
}

int uiPcfWriter_c::isRoutePort(moComponent_c* comp, moConnectionPoint_c* port) const {
    moPropertySketchMap_c* map = m_source.route ? m_source.route->getPropertySketchMap() : nullptr;
    sgLineHandle line = map ? portLine(topToSketch(placed(port->getPoint(), comp))) : sgLineHandle();
    if (line.isValid() && map->getProperty(&line))
        return m_source.route->getRouteTypeForSketchEntity(&line) == moRoutePiping ? 1 : 0;
    return port->getRouteType() == moRoutePiping ? 1 : 0;
}

int uiPcfWriter_c::portBore(moComponent_c* comp, moConnectionPoint_c* port, double* bore) const {
    sgLineHandle line = portLine(topToSketch(placed(port->getPoint(), comp)));
    if (!line.isValid()) return 0;
    // Both ports of a line ask for its bore: it is found once.
    // Kept by line index (a NaN: not found yet), the sketch's line slots
    // being few and dense.
    const auto index = static_cast<size_t>(line.getIndex());
    if (index >= m_lineBores.size()) m_lineBores.resize(index + 1, std::nan(""));
    if (!std::isnan(m_lineBores[index])) {
        *bore = m_lineBores[index];
        return 1;
    }
    *bore = lineDiameter(m_source.route, &line);
    if (*bore < 1e-8 && m_source.route->getPropertySketchMap()) {
        m_source.route->getPropertySketchMap()->update();
        *bore = lineDiameter(m_source.route, &line);
    }
    m_lineBores[index] = *bore;
    return 1;
}

mgPoint_c uiPcfWriter_c::placed(const mgPoint_c& p, moComponent_c* comp) const {
    if (!comp) return p;
    // A record places several points of one component: its transform is
    // made once.
    if (comp != m_placedOf) {
        m_placedOf = comp;
        m_placedXform = comp->getTotalTransform();
    }
    return p * m_placedXform;
}

void uiPcfWriter_c::writeEntry(moFabRouteCompFactory_c* ref) {
    moComponent_c* comp = ref->getComponent();
    if (!comp) return;
    // An unresolved part is named in the report and left out; the file goes on.
    if (!isResolved(comp)) {
        m_problems.push_back(ut_FormatString1(kMsgUnresolved, comp->name()));
        if (!m_automation) showProblems();
        return;
    }
    writeComponent(comp, ref);
}

void uiPcfWriter_c::noModelProblem(moComponent_c* comp) {
    m_problems.push_back(ut_FormatString1(kMsgNoModel, comp->name()));
    if (m_problemNoteDue) {
        m_problemNotes.push_back(ut_LoadString(kMsgNoModelNote));
        m_problemNoteDue = 0;
    }
}

void uiPcfWriter_c::writeComponent(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    if (!comp) return;
    moModel_c* model = comp->getModel(0);
    if (!model) {
        noModelProblem(comp);
        return;
    }
    m_gatherByName = 0;
    if (const CString* found = skeyType(getSkey(comp)); found && !found->IsEmpty()) {
        const CString& type = *found;
        if (type.str() == L"IGNORE"sv) {
            m_ignored = 1;
            return;
        }
        writeComponentByType(comp, ref, type);
        m_eccentricFlag = 0;
        return;
    }
    if (model->kind() == moModel_c::kindAssembly) {
        // A sub-assembly of couplings: its members once, however many
        // entries name it.
        const CString name = comp->name();
        for (const CString& done : m_writtenAssemblies)
            if (done == name) return;
        m_writtenAssemblies.push_back(name);
        writeAssemblyMembers(model, comp->getTotalTransform());
        return;
    }
    ports_s p = listPorts(model);
    const size_t n = p.ports.size();
    const size_t before = writtenBytes();
    if (n == 1) writeFlangeRecord(comp, ref, L"");
    else if (n == 2) {
        if (!writeElbowRecord(comp, ref)) writeGenericRecord(comp, ref, L"");
    } else if (n == 3 || n == 4) writeGenericRecord(comp, ref, L"");
    else if (n == 0 && p.routePoints.size() == 2) writeSupportFitting(comp, ref);
    else if (ref && ref->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) writeTubeRecords(comp, ref);
    else writePipeRecord(comp, ref);
    if (writtenBytes() != before) {
        writeComponentAttributes(model);
        writeWeight(model);
    }
    m_eccentricFlag = 0;
}

int uiPcfWriter_c::writeComponentByType(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    // Compared as views: the lengths settle nearly every comparison
    // without a call.
    const std::wstring_view t = type.str();
    auto begins = [&](std::wstring_view prefix) { return t.starts_with(prefix); };
    const size_t before = writtenBytes();
    int done = 1;
    if (t == L"FLANGE"sv || t == L"GASKET"sv || t == L"CAP"sv) done = writeFlangeRecord(comp, ref, type);
    else if (t == L"FLANGE-BLIND"sv || begins(L"VALVE"sv) || t == L"INSTRUMENT"sv || t == L"COUPLING"sv ||
             t == L"MISC-COMPONENT"sv)
        done = writeGenericRecord(comp, ref, type);
    else if (t == L"ELBOW"sv) done = writeElbowRecord(comp, ref);
    else if (begins(L"REDUCER-CONCENTRIC-TEED"sv) || t == L"TEE"sv || t == L"INSTRUMENT-TEE"sv) {
        if (!writeTeeRecord(comp, ref, type)) done = writeGenericRecord(comp, ref, type);
    } else if (begins(L"REDUCER-CONCENTRIC"sv)) {
        if (!writeConcentricReducerRecord(comp, ref, type)) done = writeGenericRecord(comp, ref, type);
    } else if (begins(L"REDUCER-ECCENTRIC"sv)) {
        done = writeEccentricReducerRecord(comp, ref, type);
    } else if (t == L"OLET"sv) done = writeOletRecord(comp, ref, type);
    else if (t == L"UNION"sv) done = writeUnionRecord(comp, ref);
    else if (t == L"SUPPORT"sv) {
        // The support's own record, then the flange record of its route ports.
        writeSupportFitting(comp, ref);
        done = writeFlangeRecord(comp, ref, type);
    } else if (t == L"CROSS"sv) {
        if (!writeCrossRecord(comp, ref, type)) done = writeGenericRecord(comp, ref, type);
    } else {
        if (!ref) return 0;
        if (ref->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) writeTubeRecords(comp, ref);
        else writePipeRecord(comp, ref);
        return 1;
    }
    // Attribute lines only follow a record that was written: alone they
    // would join the record before.
    if (done && writtenBytes() != before) {
        writeComponentAttributes(comp->getModel(0));
        writeWeight(comp->getModel(0));
    }
    return 1;
}

CString uiPcfWriter_c::getTypeFromConnectionPoints(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    m_eccentricFlag = 0;
    ports_s p = listPorts(comp ? comp->getModel(0) : nullptr);
    const size_t n = p.ports.size(), r = p.routePoints.size();
    if (n == 1) return L"FLANGE";
    if (n == 3) return r == 1 ? L"TEE" : L"";
    if (n >= 4) return r == 1 ? L"CROSS" : L"";
    if (n != 2) return L"";
    double d[2] = {0.0, 0.0};
    for (int i = 0; i < 2; ++i) {
        if (!ref) d[i] = p.ports[i]->getDiameter();
        else if (!portBore(comp, p.ports[i], &d[i])) d[i] = 0.0;
    }
    const bool reducing = d[0] != d[1];
    if (r == 0) {
        if (!reducing) return L"";
        CString skey = getSkey(comp);
        CString type;
        if (skey.Left(2) == L"RE") {
            m_eccentricFlag = 1;
            type = L"REDUCER-ECCENTRIC";
        } else if (skey.Left(2) == L"EL") type = L"ELBOW";
        if (d[0] == 0.0 || d[1] == 0.0) m_gatherByName = 1;
        return type;
    }
    if (r == 1) {
        const double dot = mgVector_c(p.ports[0]->getDirection()).dot(mgVector_c(p.ports[1]->getDirection()));
        return (dot == 1.0 || dot == -1.0) && reducing ? L"REDUCER-CONCENTRIC" : L"VALVE";
    }
    return L"";
}

// Ports 1 and 3 of a tee or cross are its branches.
static bool isBranched(const CString& type) {
    const std::wstring_view t = type.str();
    return t.find(L"TEE"sv) != std::wstring_view::npos || t.find(L"CROSS"sv) != std::wstring_view::npos;
}

static const char* genericKeyword(bool branched, size_t port) {
    if (branched && port == 1) return "BRANCH1-POINT";
    if (branched && port == 3) return "BRANCH2-POINT";
    return "END-POINT";
}

int uiPcfWriter_c::writeGenericRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    CString fromPorts;
    if (type.IsEmpty()) fromPorts = getTypeFromConnectionPoints(comp, ref);
    const CString& y = type.IsEmpty() ? fromPorts : type;
    const std::wstring_view yv = y.str();
    ports_s p = listPorts(comp->getModel(0));
    const bool branched = isBranched(y);
    int written = 0;
    // The type line once, before the first point line of the record.
    auto typeLine = [&]() {
        if (!written++) line(y);
    };
    if (m_gatherByName) {
        // Parts whose ports cannot be tied to the route gather the points
        // of every entry of the same name.
        m_gatherByName = 0;
        std::vector<std::string> gathered = collectPointLinesByName(comp->name(), y);
        if (gathered.empty()) return 1;
        typeLine();
        for (const std::string& l : gathered) line(l);
        if (yv == L"ELBOW"sv && p.ports.size() >= 2) {
            mgPoint_c corner;
            if (portCornerPoint(p.ports[0], p.ports[1], &corner))
                pointLineOut(placed(corner, comp), 0.0, "CENTRE-POINT");
        }
        if (yv != L"REDUCER-ECCENTRIC"sv)
            for (int id : {0, kMsgGathered, kMsgGatheredCheck, 0})
                m_problems.push_back(id ? ut_LoadString(id) : CString());
    } else {
        // The point lines are gathered before any is written: a part with
        // two ends is written with both or not at all.
        std::vector<std::string> points;
        size_t piping = 0, placedEnds = 0;
        const moConnectionPoint_c* lost = nullptr;
        for (size_t i = 0; i < p.ports.size(); ++i) {
            if (p.ports[i]->getRouteType() != moRoutePiping) continue;
            ++piping;
            double bore = 0.0;
            if (!m_eccentricFlag && portBore(comp, p.ports[i], &bore)) {
                points.push_back(pointLine(placed(p.ports[i]->getPoint(), comp), bore, genericKeyword(branched, i)));
                ++placedEnds;
                continue;
            }
            // Its own ports with route lines are written above already.
            std::vector<std::string> gathered =
                collectPointLinesByName(comp->name(), y, m_eccentricFlag ? nullptr : comp);
            if (gathered.empty()) {
                if (!lost) lost = p.ports[i];
                continue;
            }
            points.insert(points.end(), gathered.begin(), gathered.end());
        }
        if (points.empty()) return 1;
        if (piping == 2 && !branched && placedEnds == 1 && lost) {
            endOffRouteProblem(comp, lost);
            return 1;
        }
        typeLine();
        for (const std::string& l : points) line(l);
    }
    if (yv != L"REDUCER-CONCENTRIC"sv)
        for (moRoutePoint_c* rp : p.routePoints) pointLineOut(placed(rp->getPoint(), comp), 0.0, "CENTRE-POINT");
    writeFlatDirection(comp, ref);
    attributeTail(comp, y, L" , ");
    return 1;
}

std::vector<std::string> uiPcfWriter_c::collectPointLinesByName(const CString& name, const CString& type,
                                                                moComponent_c* except) {
    std::vector<std::string> lines;
    for (const CString& done : m_writtenAssemblies)
        if (done == name) return lines;
    m_writtenAssemblies.push_back(name);
    for (moFabRouteCompFactory_c*& entry : m_entries) {
        moComponent_c* other = entry ? entry->getComponent() : nullptr;
        if (!other || other->name() != name || other == except) continue;
        ports_s p = listPorts(other->getModel(0));
        for (size_t i = 0; i < p.ports.size(); ++i) {
            if (p.ports[i]->getRouteType() != moRoutePiping) continue;
            // Its points stand in the gathered record: no record of its own.
            entry = nullptr;
            double bore = 0.0;
            if (portBore(other, p.ports[i], &bore))
                lines.push_back(
                    pointLine(placed(p.ports[i]->getPoint(), other), bore, genericKeyword(isBranched(type), i)));
        }
    }
    return lines;
}

int uiPcfWriter_c::getTeeBranchIndex(moComponent_c* comp) {
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.size() != 3 || p.routePoints.size() != 1) return -2;
    const mgPoint_c o = p.routePoints.front()->getPoint();
    mgVector_c u[3];
    for (int i = 0; i < 3; ++i) u[i] = p.ports[static_cast<size_t>(i)]->getPoint() - o;
    // The port off the straight run is the branch.
    if (u[0].isOppositeDirection(u[1])) return 2;
    if (u[0].isOppositeDirection(u[2])) return 1;
    if (u[1].isOppositeDirection(u[2])) return 0;
    return -1;
}

int uiPcfWriter_c::writeTeeRecord(moComponent_c* comp, moFabRouteCompFactory_c*, const CString& type) {
    ports_s p = listPorts(comp->getModel(0));
    // The centre is the route point: without one the generic record serves.
    if ((p.ports.size() != 3 && p.routePoints.size() != 1) || p.routePoints.empty()) return 0;
    const int branch = getTeeBranchIndex(comp);
    line(type);
    for (size_t i = 0; i < p.ports.size() && i < 3; ++i) {
        double bore = 0.0;
        if (!portBore(comp, p.ports[i], &bore)) continue;
        pointLineOut(placed(p.ports[i]->getPoint(), comp), bore,
                     static_cast<int>(i) == branch ? "BRANCH1-POINT" : "END-POINT\t");
    }
    pointLineOut(placed(p.routePoints.front()->getPoint(), comp), 0.0, "CENTRE-POINT");
    attributeTail(comp, type);
    return 1;
}

void uiPcfWriter_c::endOffRouteProblem(moComponent_c* comp, const moConnectionPoint_c* port) {
    // Marked as handled: the problem says why, not that nothing was found.
    m_ignored = 1;
    const mgPoint_c at = placed(port->getPoint(), comp);
    const double k = m_lengthUnit.unitsPerMetre();
    wchar_t where[96];
    std::swprintf(where, 96, L" (%.4f %.4f %.4f)", at.x() * k, at.y() * k, at.z() * k);
    // A two-port part written with one end, or left out with the pipe
    // running on past it, is a file no one can build from: the whole
    // file is refused, naming the first such end.
    if (m_refusal.IsEmpty()) m_refusal = ut_FormatString1(kMsgRefusedEndOffRoute, comp->name() + CString(where));
    m_problems.push_back(ut_FormatString1(kMsgEndOffRoute, comp->name() + CString(where)));
}

int uiPcfWriter_c::linePointNear(const mgPoint_c& p, double within, mgPoint_c* end) const {
    portLine(p);  // makes the table of line ends on first use
    double best = within;
    int found = 0;
    for (const lineSpan_s& l : m_lineSpans) {
        const mgVector_c d = l.to - l.from, w = p - l.from;
        const double dd = d.dot(d);
        const mgPoint_c q = l.from + d * (dd > 0.0 ? std::clamp(w.dot(d) / dd, 0.0, 1.0) : 0.0);
        if (const double off = q.distance(p); off <= best) {
            best = off;
            *end = q;
            found = 1;
        }
    }
    return found;
}

int uiPcfWriter_c::writeEccentricReducerRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    // An eccentric reducer's ends lie off each other's axis, while the
    // route runs on through it: each end is written on its run's line, where
    // the pipe there ends, with the end's own bore. FLAT-DIRECTION says which way the
    // ends are off. Without a line at either end the part is left out,
    // and the report says which end.
    ports_s p = listPorts(comp->getModel(0));
    std::vector<const moConnectionPoint_c*> ends;
    for (moConnectionPoint_c* port : p.ports)
        if (port->getRouteType() == moRoutePiping) ends.push_back(port);
    if (ends.size() != 2) {
        m_eccentricFlag = 1;
        const int done = writeGenericRecord(comp, ref, type);
        m_eccentricFlag = 0;
        return done;
    }
    const double within = 0.5 * std::fabs(ends[0]->getDiameter() - ends[1]->getDiameter()) + 1e-6;
    mgPoint_c at[2];
    for (int i = 0; i < 2; ++i)
        if (!linePointNear(topToSketch(placed(ends[static_cast<size_t>(i)]->getPoint(), comp)), within, &at[i])) {
            endOffRouteProblem(comp, ends[static_cast<size_t>(i)]);
            return 1;
        }
    line(type);
    for (int i = 0; i < 2; ++i) pointLineOut(sketchToTop(at[i]), elbowPortBore(comp, ends[static_cast<size_t>(i)]), "");
    for (moRoutePoint_c* rp : p.routePoints) pointLineOut(placed(rp->getPoint(), comp), 0.0, "CENTRE-POINT");
    writeFlatDirection(comp, ref);
    attributeTail(comp, type, L" , ");
    return 1;
}

int uiPcfWriter_c::writeConcentricReducerRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref,
                                                const CString& type) {
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.size() != 2) return 0;
    line(type);
    for (moConnectionPoint_c* port : p.ports) {
        double bore = 0.0;
        if (isRoutePort(comp, port) && portBore(comp, port, &bore))
            pointLineOut(placed(port->getPoint(), comp), bore, "");
    }
    if (m_eccentricFlag) writeFlatDirection(comp, ref);
    attributeTail(comp, type);
    return 1;
}

int uiPcfWriter_c::writeUnionRecord(moComponent_c* comp, moFabRouteCompFactory_c*) {
    ports_s p = listPorts(comp->getModel(0));
    // The port count is checked before the type line: no record of one line.
    if (p.ports.size() != 2) return 0;
    line("UNION");
    for (moConnectionPoint_c* port : p.ports) {
        double bore = 0.0;
        if (isRoutePort(comp, port) && portBore(comp, port, &bore))
            pointLineOut(placed(port->getPoint(), comp), bore, "");
    }
    attributeTail(comp, L"UNION");
    return 1;
}

// A point of a coupling's model: its own transform, then the placement of
// the sub-assembly it belongs to when given.
static mgPoint_c couplingPoint(const mgPoint_c& p, moComponent_c* comp, const mgXform_c* placement) {
    if (placement) return p * comp->getTransform() * *placement;
    return comp ? p * comp->getTotalTransform() : p;
}

void uiPcfWriter_c::writeCoupling(moComponent_c* comp, const mgXform_c* placement) {
    if (!comp) return;
    moModel_c* model = comp->getModel(0);
    if (!model) {
        noModelProblem(comp);
        return;
    }
    if (model->kind() == moModel_c::kindAssembly) {
        writeAssemblyMembers(model, placement ? comp->getTransform() * *placement : comp->getTotalTransform());
        return;
    }
    ports_s p = listPorts(model);
    const size_t n = p.ports.size();
    const size_t before = writtenBytes();
    if (n == 1) writeCouplingFlangeRecord(comp, placement);
    else if (n == 2) {
        if (!writeCouplingElbowRecord(comp, placement)) writeCouplingGenericRecord(comp, placement);
    } else if (n == 3 || n == 4) writeCouplingGenericRecord(comp, placement);
    if (writtenBytes() == before) return;
    writeComponentAttributes(model);
    writeWeight(model);
}

// A connection point is a sketch point of its part: the point feature the
// part's own sketch holds. One the part does not hold (a point taken over
// from another model), or one placed on a vertex or an edge end, has no
// sketch entity in it.
static bool isPartSketchPoint(const moConnectionPoint_c* port, const moModel_c* model) {
    return port && model && port->getModel() == model && port->isOnSketchPoint();
}

int uiPcfWriter_c::writeAssemblyMembers(moModel_c* assembly, const mgXform_c& placement) {
    if (!assembly) return 0;
    for (moComponent_c* member : assembly->getComponents()) {
        moModel_c* model = member ? member->getModel(0) : nullptr;
        // A member part without connection points is no part of the line.
        if (!model || (model->kind() != moModel_c::kindAssembly && listPorts(model).ports.empty())) continue;
        // The members are placed by their first connection point's sketch
        // point: from a member without one on, none can be placed.
        if (model->kind() != moModel_c::kindAssembly && !model->getConnectionPoints().empty() &&
            !isPartSketchPoint(model->getConnectionPoints().front(), model))
            break;
        writeCoupling(member, &placement);
    }
    return 1;
}

int uiPcfWriter_c::writeCouplingFlangeRecord(moComponent_c* comp, const mgXform_c* placement) {
    ports_s p = listPorts(comp->getModel(0));
    int accepted = 0;
    for (moConnectionPoint_c* port : p.ports) {
        if (port->getRouteType() != moRoutePiping) continue;
        mgPoint_c q = p.routePoints.size() == 1 ? p.routePoints.front()->getPoint()
                                                : port->getPoint() + mgVector_c(0.0, 0.0, 0.002);
        if (!accepted++) line("FLANGE");
        pointLineOut(couplingPoint(q, comp, placement), port->getDiameter(), "");
        pointLineOut(couplingPoint(port->getPoint(), comp, placement), port->getDiameter(), "");
    }
    if (accepted) attributeTail(comp, L"FLANGE");
    return 1;
}

int uiPcfWriter_c::writeCouplingElbowRecord(moComponent_c* comp, const mgXform_c* placement) {
    ports_s p = listPorts(comp->getModel(0));
    // Both ports are checked before the first line: no half records.
    if (p.routePoints.size() != 1 || p.ports.size() < 2) return 0;
    if (mgVector_c(p.ports[0]->getDirection()).isParallelTo(mgVector_c(p.ports[1]->getDirection()))) return 0;
    if (p.ports[0]->getDiameter() <= 0.0 || p.ports[1]->getDiameter() <= 0.0) return 0;
    mgPoint_c corner;
    if (!portCornerPoint(p.ports[0], p.ports[1], &corner)) return 0;
    line("ELBOW");
    for (int i = 0; i < 2; ++i)
        pointLineOut(couplingPoint(p.ports[i]->getPoint(), comp, placement), elbowPortBore(comp, p.ports[i]), "");
    pointLineOut(couplingPoint(corner, comp, placement), 0.0, "CENTRE-POINT");
    writeSkey(comp);
    writeItemCode(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, L"ELBOW");
    return 1;
}

int uiPcfWriter_c::portCornerPoint(moConnectionPoint_c* a, moConnectionPoint_c* b, mgPoint_c* corner) {
    const mgVector_c da(a->getDirection()), db(b->getDirection());
    if (mg_LineIntLine(a->getPoint(), da * -1.0, b->getPoint(), db * -1.0, 0.001, corner) == mgLineIntPoint) return 1;
    return mg_LineIntLine(a->getPoint(), da, b->getPoint(), db, 0.001, corner) == mgLineIntPoint ? 1 : 0;
}

int uiPcfWriter_c::writeCouplingGenericRecord(moComponent_c* comp, const mgXform_c* placement) {
    // A coupling keyed by its symbol key is written as that type: the
    // shape of its ports alone would make a straight coupling a valve.
    CString y;
    if (!componentTypeOfSkey(getSkey(comp), &y) || y == L"IGNORE") y.Empty();
    if (y.IsEmpty()) y = getTypeFromConnectionPoints(comp, nullptr);
    m_eccentricFlag = 0;
    m_gatherByName = 0;
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.empty()) return 1;
    line(y);
    for (size_t i = 0; i < p.ports.size(); ++i)
        pointLineOut(couplingPoint(p.ports[i]->getPoint(), comp, placement), p.ports[i]->getDiameter(),
                     genericKeyword(isBranched(y), i));
    if (y != L"REDUCER-CONCENTRIC")
        for (moRoutePoint_c* rp : p.routePoints)
            pointLineOut(couplingPoint(rp->getPoint(), comp, placement), 0.0, "CENTRE-POINT");
    // A coupling has no route reference of its own: the flat side is asked
    // of one made for the while over the route.
    if (isPartSketchPoint(p.ports.front(), comp->getModel(0))) {
        moFabRouteInLineFittingRef_c temporary(m_source.route, comp);
        writeFlatDirection(comp, &temporary, placement);
    }
    attributeTail(comp, y, L" , ");
    return 1;
}

int uiPcfWriter_c::writeFlangeRecord(moComponent_c* comp, moFabRouteCompFactory_c*, const CString& type) {
    CString skey = getSkey(comp);
    CString recordType = type;
    if (recordType.IsEmpty()) {
        recordType = L"FLANGE";
        if (skey == L"GSKT" || skey == L"GASK" || skey == L"GASKET") recordType = L"GASKET";
        for (const wchar_t* olet : {L"SWBW", L"THSC", L"WTBW", L"LASC", L"LASW", L"LABW", L"ITFL"})
            if (skey == olet) recordType = L"OLET";
    }
    ports_s p = listPorts(comp->getModel(0));
    const bool onePerPort = recordType == L"GASKET" && p.ports.size() > 1;
    int accepted = 0;
    for (moConnectionPoint_c* port : p.ports) {
        double bore = 0.0;
        if (!isRoutePort(comp, port) || !portBore(comp, port, &bore)) continue;
        mgPoint_c q = p.routePoints.size() == 1 ? p.routePoints.front()->getPoint()
                                                : port->getPoint() + mgVector_c(0.0, 0.0, 0.002);
        if (!accepted++) line(recordType);
        if (!onePerPort) pointLineOut(placed(q, comp), bore, "");
        pointLineOut(placed(port->getPoint(), comp), bore, "");
    }
    if (!accepted) return 1;
    // Without a type of its own the record's type names the material.
    attributeTail(comp, recordType);
    return 1;
}

double uiPcfWriter_c::elbowPortBore(moComponent_c* comp, const moConnectionPoint_c* port) {
    // The port's diameter dimension as the active configuration gives it
    // ("Diameter@CPoint1", by the dimension's own name); a configuration
    // that does not give it leaves the port's own diameter.
    double bore = port->getDiameter();
    const moBaseConfiguration_c config = moBaseConfiguration_c::active(comp->getModel(0)->configurationMgr());
    if (config.isValid()) config.getValueOfDimension(port->getDiameterDimName() + L"@" + port->getName(), &bore);
    return bore;
}

int uiPcfWriter_c::writeElbowRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    auto* fitting = ref && ref->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))
                        ? static_cast<moFabRouteFittingRef_c*>(ref)
                        : nullptr;
    if (!fitting || !fitting->isElbow()) return 0;
    std::unique_ptr<sgArcHandle> arc(fitting->getArc());
    if (!arc || !arc->isValid()) return 1;
    // Both ends are known before the first line, so a record is whole or absent.
    ports_s p = listPorts(comp->getModel(0));
    if (p.ports.size() < 2 || p.ports[0]->getDiameter() <= 0.0 || p.ports[1]->getDiameter() <= 0.0) return 0;
    mgPoint_c corner;
    // Without its two lines, or with lines that do not cross, the bend has
    // no corner and the elbow no record.
    if (lineCornerPoint(*arc, &corner) != 1) return 1;
    line("ELBOW");
    for (int i = 0; i < 2; ++i) pointLineOut(placed(p.ports[i]->getPoint(), comp), elbowPortBore(comp, p.ports[i]), "");
    pointLineOut(corner, 0.0, "CENTRE-POINT");
    writeSkey(comp);
    writeItemCode(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, L"ELBOW");
    writeInsulation(arc.get());
    return 1;
}

int uiPcfWriter_c::lineCornerPoint(const sgArcHandle& arc, mgPoint_c* corner) {
    sgLineHandle at[2];
    sgPointHandle ends[2] = {arc.getStartPointHandle(), arc.getEndPointHandle()};
    for (int i = 0; i < 2; ++i) {
        suDynamicArray<sgEntHandle> users;
        ends[i].getEntitiesUsingPoint(sgEntHandle::typeLine, 0, isNotConstructionGeometry, &users);
        if (users.count() > 0) at[i] = sgLineHandle(users[0]);
    }
    if (!at[0].isValid() || !at[1].isValid()) {
        m_problems.push_back(ut_LoadString(kMsgNoElbowLines));
        return -1;
    }
    mgPoint_c v;
    if (mg_LineIntLine(at[0].getStartPoint(), at[0].getEndPoint() - at[0].getStartPoint(), at[1].getStartPoint(),
                       at[1].getEndPoint() - at[1].getStartPoint(), 0.001, &v) != mgLineIntPoint)
        return 0;
    *corner = sketchToTop(v);
    return 1;
}

int uiPcfWriter_c::writePipeRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    if (!ref || !ref->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c))) return 1;
    auto* pipe = static_cast<moFabRoutePipeRef_c*>(ref);
    sgLineHandle* lineH = pipe->getLineHandle();
    const double len = pipe->getLength();
    if (!lineH || len <= 0.0 || !comp) return 1;
    // The pipe part lies along its own z axis from its origin.
    const mgPoint_c p1 = placed(mgPoint_c(0, 0, 0), comp), p2 = placed(mgPoint_c(0, 0, len), comp);
    // The line's property gives both its bore and its covering: looked up
    // once. A line without one has the route's default bore.
    moPropertySketchMap_c* map = m_source.route ? m_source.route->getPropertySketchMap() : nullptr;
    const bool valid = map && lineH->isValid();
    moBaseRouteProperty_c* property = valid ? map->getPropertyEx(lineH) : nullptr;
    const moBaseRouteProperty_c* sized = property ? property : valid ? map->getDefaultProperty() : nullptr;
    double bore = sized ? sized->value(moBaseRouteProperty_c::valDiameter) : 0.0;
    if (bore <= 0.0) bore = 0.01;
    if (m_pipeSketchMap) m_pipeSketchMap->registerPipe(lineH);
    if (pipe->isPenetrating()) return writePenetratingPipe(comp, pipe, p1, p2, bore);
    line("PIPE");
    pointLineOut(p1, bore, "");
    pointLineOut(p2, bore, "");
    if (!writeItemCode(comp)) line("    ITEM-CODE PIPE");
    writeCategory(comp);
    m_text += "    ITEM-DESCRIPTION Pipe ";
    char id[16];
    m_text.append(id, std::to_chars(id, id + sizeof id, static_cast<unsigned>(lineH->getId())).ptr);
    m_text += "\r\n";
    flushIfFull();
    if (m_withMaterials) addMaterialEntry(comp, pipeType());
    writeInsulation(property);
    return 1;
}

void uiPcfWriter_c::writeSkey(moComponent_c* comp) {
    if (const CString& own = getSkey(comp); !own.IsEmpty()) {
        lineWith("    SKEY ", own);
        return;
    }
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    if (!model) return;
    // Without the property the key is read from the part file's name.
    CString name = suFullPath_c(model->pathName()).getName();
    std::wstring lower = lowerW(name.str());
    static const std::pair<const wchar_t*, const wchar_t*> byName[] = {
        {L"socket weld flange", L"FLSW"},
        {L"slip on weld flange", L"FLSO"},
        {L"welding neck flange", L"FLWN"},
        {L"elbow", L"ELBW"},
        {L"tee", L"TEBW"},
        {L"reducer", L"RCBW"},
    };
    CString skey;
    for (const auto& [words, key] : byName)
        if (lower.find(words) != std::wstring::npos) {
            skey = key;
            break;
        }
    if (skey.IsEmpty()) m_problems.push_back(ut_FormatString1(kMsgNoSkey, model->pathName()));
    m_problems.push_back(ut_FormatString1(kMsgSkeyFromName, model->pathName()));
    if (!skey.IsEmpty()) lineWith("    SKEY ", skey);
}

int uiPcfWriter_c::writeItemCode(moComponent_c* comp) {
    if (!comp) return 0;
    moModel_c* model = comp->getModel(0);
    std::wstring_view code;
    m_itemCodeFound = findText(model, kPropBom, &code, kPropBomPartNo);
    m_itemCodeModel = model;
    m_itemCode.assign(code);
    if (!m_itemCodeFound) return 0;
    lineWith("    ITEM-CODE ", code);
    return 1;
}

// A component filed in a spool is written as erection work, any other as
// shop work.
void uiPcfWriter_c::writeCategory(moComponent_c* comp) {
    line(comp && !comp->getSpoolReference().IsEmpty() ? "    CATEGORY ERECTION" : "    CATEGORY FABRICATION");
}

void uiPcfWriter_c::writeItemDescription(const CString& text) {
    lineWith("    ITEM-DESCRIPTION ", text);
}

void uiPcfWriter_c::writeComponentAttributes(moModel_c* model) {
    std::wstring_view text;
    if (findText(model, kPropProject, &text)) lineWith("    PROJECT-IDENTIFIER ", text);
    if (findText(model, kPropRevision, &text)) lineWith("    REVISION ", text);
    if (!model) return;
    CString v;
    // A part has few of the 99 attributes, most none. The part's own value
    // wins; an empty one falls back to the active configuration's.
    const modelProps_s& m = propsOf(model);
    // The open document's property sections come first, as for every other
    // name: the first property of an attribute's name there decides, when
    // it has a value.
    std::vector<std::pair<int, std::wstring>> documented;
    if (m.document)
        for (suOlePropertySection* section : {&m.document->getCustomProperties(), &m.document->getSecondSection()})
            for (const suOleProperty& p : section->GetList()) {
                const std::wstring& n = p.GetName();
                const size_t b = n.find_first_not_of(L" \t\r\n");
                if (b == std::wstring::npos) continue;
                lowerInto(m_key, n.substr(b, n.find_last_not_of(L" \t\r\n") - b + 1).c_str());
                const int a = attributeIndex(m_key);
                if (a < 0 ||
                    std::any_of(documented.begin(), documented.end(), [a](const auto& d) { return d.first == a; }))
                    continue;
                CString text;
                ConvertValueToString(p, section->GetCodePage(), &text);
                documented.emplace_back(a, text.str());
            }
    if (m.ownAttributes.empty() && m.configuredAttributes.empty() && documented.empty()) return;
    std::array<const std::wstring*, kAttributeCount> byIndex{};
    for (const auto& [i, text] : m.configuredAttributes) byIndex[static_cast<size_t>(i)] = text;
    for (const auto& [i, text] : m.ownAttributes)
        if (!text->empty() || !byIndex[static_cast<size_t>(i)]) byIndex[static_cast<size_t>(i)] = text;
    for (const auto& [i, text] : documented)
        if (text.find_first_not_of(L" \t\r\n") != std::wstring::npos) byIndex[static_cast<size_t>(i)] = &text;
    for (int i = 0; i < kAttributeCount; ++i) {
        const std::wstring* text = byIndex[static_cast<size_t>(i)];
        if (!text) continue;
        v = CString(*text);
        v.Trim();
        if (v.IsEmpty()) continue;
        char head[40];
        std::snprintf(head, sizeof head, "    COMPONENT-ATTRIBUTE%d ", i);
        lineWith(head, v);
    }
}

// Kilograms in the mass unit a weight property may name after
// its number ("12.5 lb"); 0 for a word that names no mass unit.
static double kilogramsPerMassUnit(std::wstring_view unit) {
    static constexpr double kPound = 0.45359237;
    static const struct {
        const wchar_t* name;
        double kilograms;
    } units[] = {{L"kg", 1.0},
                 {L"kgs", 1.0},
                 {L"kilogram", 1.0},
                 {L"kilograms", 1.0},
                 {L"g", 0.001},
                 {L"gram", 0.001},
                 {L"grams", 0.001},
                 {L"t", 1000.0},
                 {L"tonne", 1000.0},
                 {L"tonnes", 1000.0},
                 {L"lb", kPound},
                 {L"lbs", kPound},
                 {L"lbm", kPound},
                 {L"pound", kPound},
                 {L"pounds", kPound},
                 {L"oz", kPound / 16.0},
                 {L"ounce", kPound / 16.0},
                 {L"ounces", kPound / 16.0}};
    if (!unit.empty() && unit.back() == L'.') unit.remove_suffix(1);
    for (const auto& u : units)
        if (unit.size() == std::wcslen(u.name) &&
            std::equal(unit.begin(), unit.end(), u.name,
                       [](wchar_t a, wchar_t b) { return static_cast<wchar_t>(std::towlower(a)) == b; }))
            return u.kilograms;
    return 0.0;
}

void uiPcfWriter_c::writeWeight(moModel_c* model) {
    if (!model || model->kind() == moModel_c::kindAssembly) return;
    std::wstring_view text;
    double weight = 0.0;
    if (findText(model, kPropWeight, &text, kPropWeightShort)) {
        // The trimmed text starts the property's own, which runs on to its end.
        wchar_t* end = nullptr;
        weight = std::wcstod(text.data(), &end);
        std::wstring_view unit = text.substr(std::min<size_t>(static_cast<size_t>(end - text.data()), text.size()));
        while (!unit.empty() && std::iswspace(unit.front())) unit.remove_prefix(1);
        // A bare number is in the file's unit of weight; one that names its
        // unit is converted to it, and one in a unit not known is left out
        // rather than written as another unit's number.
        if (!unit.empty()) {
            const double kilograms = kilogramsPerMassUnit(unit);
            if (kilograms <= 0.0) return;
            weight *= kilograms;
            if (m_imperial) weight /= 0.45359237;
        }
    } else {
        // The mass of the part's configuration; one unit of weight for a
        // part without mass properties.
        if (!model->getMassProperties(&weight)) weight = 1.0;
        if (m_imperial) weight *= 2.20462262185;
    }
    if (weight <= 0.0) return;
    // "%f": six decimals.
    m_text += "    WEIGHT ";
    appendFixed(m_text, weight, 6);
    m_text += "\r\n";
    flushIfFull();
}

int uiPcfWriter_c::writeFlatDirection(moComponent_c* comp, moFabRouteCompFactory_c* ref, const mgXform_c* placement) {
    if (!comp || !ref || !ref->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) return 0;
    const mgVector_c v = static_cast<moFabRouteInLineFittingRef_c*>(ref)->iFindRotationConstrainmentVector();
    if (v.dot(v) < 1e-10) return 0;
    // Turned as the record's points are: a member of a kit by the kit's
    // placement, so each placed copy of a kit names its own flat side.
    const mgVector_c u(
        mgUnitVector_c(placement ? v * comp->getTransform() * *placement : v * comp->getTotalTransform()));
    // The file's compass: the host's X east, Y up, Z south.
    const char* direction = nullptr;
    if (u.isAlmostParallelTo(mgVector_c(1, 0, 0))) direction = u.x() > 0.9 ? "EAST" : "WEST";
    else if (u.isAlmostParallelTo(mgVector_c(0, 1, 0))) direction = u.y() > 0.9 ? "UP" : "DOWN";
    else if (u.isAlmostParallelTo(mgVector_c(0, 0, 1))) direction = u.z() > 0.9 ? "SOUTH" : "NORTH";
    if (!direction) {
        m_problems.push_back(ut_FormatString1(kMsgNoFlatDirection, comp->name()));
        return 0;
    }
    line("    FLAT-DIRECTION " + std::string(direction));
    return 1;
}

void uiPcfWriter_c::writeInsulation(const sgEntHandle* segment) {
    moPropertySketchMap_c* map = m_source.route ? m_source.route->getPropertySketchMap() : nullptr;
    writeInsulation(map && segment ? map->getPropertyEx(segment) : nullptr);
}

void uiPcfWriter_c::writeInsulation(moBaseRouteProperty_c* p) {
    moCoveringData_s covering;
    if (p && p->getCoveringData(&covering) && !covering.insulationSpec.IsEmpty())
        lineWith("    INSULATION-SPEC ", covering.insulationSpec);
}

void uiPcfWriter_c::attributeTail(moComponent_c* comp, const CString& type, const wchar_t* separator) {
    writeSkey(comp);
    writeItemCode(comp);
    writeCategory(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, type, separator);
}

bool uiPcfWriter_c::addMaterialEntry(moComponent_c* comp, const CString& type, const wchar_t* separator) {
    moModel_c* model = comp ? comp->getModel(0) : nullptr;
    // The item code made safe in place: most components repeat a code
    // listed already, and nothing more is made for them.
    std::wstring_view text;
    std::wstring& code = m_codeText;
    code.clear();
    // The record's own item code, when it wrote one for this model.
    const bool written = model && model == m_itemCodeModel;
    if (written ? m_itemCodeFound : findText(model, kPropBom, &text, kPropBomPartNo)) {
        code.assign(written ? std::wstring_view(m_itemCode) : text);
        cleanInPlace(code);
    }
    CString descValue, config;
    const bool configFallback = m_configNameFallback && model;
    if (configFallback && code.empty()) {
        config = cleanValue(model->getCurrentConfiguration());
        code = config.str();
    }
    if (code.empty()) {
        m_problems.push_back(ut_FormatString1(kMsgNoItemCode, comp ? comp->name() : CString()));
        return false;
    }
    // Each item code once; most components repeat one listed already, so
    // the rest is made only for a new one. Runs of parts share a code: the
    // last one is known without a look-up.
    if (code == m_lastMaterialCode || !m_materialCodes.insert(code).second) {
        m_lastMaterialCode = code;
        return false;
    }
    m_lastMaterialCode = code;
    if (configFallback && config.IsEmpty()) config = cleanValue(model->getCurrentConfiguration());
    auto description = [&](const CString& text) { return L"    DESCRIPTION " + type + separator + text + L"\n"; };
    m_materialLines.push_back(CString(L"ITEM-CODE " + code + L"\n"));
    if (findProperty(model, kPropDescription, &descValue))
        m_materialLines.push_back(description(cleanValue(descValue)));
    else if (!config.IsEmpty()) m_materialLines.push_back(description(config));
    else {
        m_materialLines.push_back(description(CString(code)));
        m_problems.push_back(ut_FormatString1(kMsgNoModel, comp->name()));
    }
    return true;
}

void uiPcfWriter_c::writeMaterials() {
    if (!m_withMaterials) return;
    line(L"\nMATERIALS");
    // Each entry ends in its own line end.
    for (const CString& l : m_materialLines) appendText(l.str());
}

// ---- set-on branches, tubes, bends, supports, welds, branch fittings ---------------

namespace {
// The point dropped onto a penetrated line's axis (a point of an arc or
// spline is taken as it is).
mgPoint_c projectOnAxis(const sgEntHandle& h, const mgPoint_c& q) {
    if (h.getType() != sgEntHandle::typeLine) return q;
    sgLineHandle l(h);
    const mgPoint_c a = l.getStartPoint();
    const mgVector_c axis = l.getEndPoint() - a;
    const double len2 = axis.dot(axis);
    return len2 > 0.0 ? a + axis * ((q - a).dot(axis) / len2) : q;
}

CString lineDescription(const wchar_t* format, const sgEntHandle& h) {
    CString d;
    d.Format(format, static_cast<unsigned>(h.getId()));
    return d;
}
}  // namespace

int uiPcfWriter_c::writePenetratingPipe(moComponent_c* comp, moFabRoutePipeRef_c* pipe, const mgPoint_c& p1,
                                        const mgPoint_c& p2, double bore) {
    moFabricatedRoute_c* route = m_source.route;
    sgPointHandle qh(route->getRouteSketch(), pipe->getPenetrationPointIndex());
    moFabRouteCompFactory_c* target =
        qh.isValid() ? rtmoFabRoutePenetratingPipe_c::getFittingToPenetrate(qh, route) : nullptr;
    if (!target) {
        // No part to set the branch on: the pipe is left out of the file,
        // and the report says which. From the output page the person is
        // asked too, until they tick the box not to be asked again.
        m_problems.push_back(ut_FormatString1(kMsgPenetratedNotFound, comp->name()));
        if (!m_automation && mfcutAdvancedMessageBox_c::storedAnswer(kBadPenetrationKey) == -1) {
            mfcutAdvancedMessageBox_c box(kBadPenetrationKey, kMsgPenetratedNotFound, MB_ICONQUESTION | MB_YESNO);
            const int answer = box.DoModal();
            if (box.isDontAskAgainTicked()) mfcutAdvancedMessageBox_c::storeAnswer(kBadPenetrationKey, answer);
        }
        return 0;
    }
    const mgPoint_c q = sketchToTop(qh.getPoint());
    // The penetrated line: the pipe's own, or the first segment of the
    // tube. A tube whose record lost its segments (none, or the first gone)
    // gives no line to set the branch on or cut it at: nothing is written.
    std::unique_ptr<sgEntHandle> penetrated;
    if (target->IsKindOf(RUNTIME_CLASS(moFabRoutePipeRef_c))) {
        if (sgLineHandle* l = static_cast<moFabRoutePipeRef_c*>(target)->getLineHandle()) penetrated.reset(l->clone());
    } else if (target->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) {
        const std::vector<sgEntHandle>& segments = static_cast<moFabRouteTubeRef_c*>(target)->getTubeSegments();
        if (segments.empty() || !segments.front().isValid()) return 1;
        penetrated.reset(segments.front().clone());
    }
    double d = penetrated ? lineDiameter(route, penetrated.get()) : 0.0;
    if (d <= 0.0) d = 0.01;
    // The branch's far end is the pipe end away from the penetration point.
    const bool atP2 = q.distance(p2) <= q.distance(p1);
    const mgPoint_c g = atP2 ? p1 : p2;
    // The tee's centre is the penetration point on the penetrated part's
    // axis; the branch meets its surface half its diameter back from there.
    // The route may have cut the pipe there already: measured from the
    // centre, not from the pipe's end, it is cut once.
    const mgPoint_c e = penetrated ? sketchToTop(projectOnAxis(*penetrated, topToSketch(q))) : q;
    const mgPoint_c b = e + mgVector_c(mgUnitVector_c(g - e)) * (d * 0.5);
    line("TEE-SET-ON");
    pointLineOut(b, bore, "BRANCH1-POINT");
    pointLineOut(e, 0.0, "CENTRE-POINT");
    line("    SKEY TESO");
    if (!writeItemCode(comp)) line("    ITEM-CODE PIPE");
    writeCategory(comp);
    if (!penetrated) {
        // Set on a part of another kind: the record ends with its category
        // and the pipe gets no record of its own.
        m_problems.push_back(ut_FormatString1(kMsgPenetratedNotPipe, comp->name()));
        return 0;
    }
    writeItemDescription(lineDescription(L"Penetrated pipe %u", *penetrated));
    line("PIPE");
    pointLineOut(g, bore, "");
    pointLineOut(b, bore, "");
    line("    ITEM-CODE PIPE");
    writeCategory(comp);
    writeItemDescription(lineDescription(L"Pipe %u", *pipe->getLineHandle()));
    if (m_withMaterials) addMaterialEntry(comp, pipeType());
    writeInsulation(pipe->getLineHandle());
    return 1;
}

int uiPcfWriter_c::writeTubeRecords(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    if (!ref || !ref->IsKindOf(RUNTIME_CLASS(moFabRouteTubeRef_c))) return 1;
    for (const sgEntHandle& seg : static_cast<moFabRouteTubeRef_c*>(ref)->getTubeSegments()) {
        if (!seg.isValid()) continue;
        if (seg.getType() == sgEntHandle::typeArc) writeBendRecord(comp, sgArcHandle(seg));
        else if (seg.getType() == sgEntHandle::typeLine) writeTubeLineRecord(comp, sgLineHandle(seg));
    }
    return 1;
}

int uiPcfWriter_c::writeTubeLineRecord(moComponent_c* comp, const sgLineHandle& tubeLine) {
    // The route puts a fitting's route point at the line's end; the tube
    // runs up to the fitting's connection point on the line, short of it.
    const mgPoint_c s = tubeLine.getLineStartPoint(), e = tubeLine.getLineEndPoint();
    const sgPointHandle startPt = tubeLine.getStartPointHandle(), endPt = tubeLine.getEndPointHandle();
    moFabRouteFittingRef_c* f1 = fittingAtPoint(m_fittingAtPoint, startPt.getIndex());
    moFabRouteFittingRef_c* f2 = fittingAtPoint(m_fittingAtPoint, endPt.getIndex());
    mgUnitVector_c u;
    // Each distance runs from the line's other end.
    const double toStart = moFabRouteTubeRef_c::getActualEndPoint(f1, f2, &tubeLine, s, &u);
    const double toEnd = moFabRouteTubeRef_c::getActualEndPoint(f1, f2, &tubeLine, e, &u);
    const mgPoint_c p1 = e - mgVector_c(u) * toStart, p2 = s + mgVector_c(u) * toEnd;
    const double bore = lineDiameter(m_source.route, &tubeLine);
    line("PIPE");
    pointLineOut(p1, bore, "");
    pointLineOut(p2, bore, "");
    if (!writeItemCode(comp)) line("    ITEM-CODE PIPE");
    writeCategory(comp);
    writeItemDescription(lineDescription(L"Pipe %u", tubeLine));
    if (m_withMaterials) addMaterialEntry(comp, pipeType());
    writeInsulation(&tubeLine);
    return 1;
}

mgPoint_c uiPcfWriter_c::bendCornerPoint(const mgPoint_c& s, const mgVector_c& ts, const mgPoint_c& e,
                                         const mgVector_c& te) {
    mgPoint_c corner;
    if (mg_LineIntLine(s, ts * -1.0, e, te * -1.0, 0.001, &corner) == mgLineIntPoint) return corner;
    if (mg_LineIntLine(s, ts, e, te, 0.001, &corner) == mgLineIntPoint) return corner;
    return {};
}

int uiPcfWriter_c::writeBendRecord(moComponent_c* comp, const sgArcHandle& arc) {
    const mgPoint_c s = arc.getStartPoint(), e = arc.getEndPoint();
    const mgVector_c ts(arc.getDirectionAtEnd(0)), te(arc.getDirectionAtEnd(1));
    // The angle in hundredths of a degree.
    const double angle = arc.getAngle() * 5729.577951308238;
    const bool uBend = angle > 17999.999999999 && angle < 18000.000000001;
    std::vector<mgPoint_c> corners;
    if (uBend) {
        const mgPoint_c m = arc.getPointAtAngle(1.5707963267948966);
        const mgVector_c tm(arc.getTangentAtLoc(m));
        corners = {bendCornerPoint(s, ts, m, tm), bendCornerPoint(m, tm, e, te)};
    } else {
        corners = {bendCornerPoint(s, ts, e, te)};
    }
    const double bore = lineDiameter(m_source.route, &arc);
    line("BEND");
    pointLineOut(s, bore, "");
    pointLineOut(e, bore, "");
    for (const mgPoint_c& c : corners) pointLineOut(c, 0.0, "CENTRE-POINT");
    line(uBend ? L"    SKEY BU0D" : L"    SKEY PB0D");
    // Five decimals, no digit before the point below 1.
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", std::round(std::fabs(angle) * 1e5) / 1e5);
    std::string a = text;
    if (a.rfind("0.", 0) == 0) a.erase(0, 1);
    line(L"    ANGLE " + CString(fromUtf8(a)));
    writeItemCode(comp);
    writeItemDescription(comp->name());
    if (m_withMaterials) addMaterialEntry(comp, L"BEND");
    writeInsulation(&arc);
    return 1;
}

int uiPcfWriter_c::writeSupportFitting(moComponent_c* comp, moFabRouteCompFactory_c* ref) {
    mgPoint_c at;
    if (ref && ref->isPlaced() && ref->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c)))
        if (sgEntHandle* h = static_cast<moFabRouteFittingRef_c*>(ref)->getHandle(); h && h->isPoint())
            at = sketchToTop(sgPointHandle(*h).getPoint());
    if (comp) writeSupport(comp, at);
    return 0;
}

int uiPcfWriter_c::writeSupport(moComponent_c* comp, const mgPoint_c& at) {
    line("SUPPORT");
    // A support sits on no route line: its bore is what the route answers
    // for no line, the route's own size.
    double bore = 0.0;
    if (m_source.route) m_source.route->getLineValue(nullptr, moBaseRouteProperty_c::valDiameter, &bore);
    pointLineOut(at, bore, "CO-ORDS");
    writeSkey(comp);
    writeItemCode(comp);
    writeCategory(comp);
    writeItemDescription(comp->name());
    line(getSkey(comp) == L"HANG" ? L"    SUPPORT-DIRECTION  UP" : L"    SUPPORT-DIRECTION  DOWN");
    return 0;
}

void uiPcfWriter_c::writeExternalSupports() {
    sgSketch* sk = m_source.route ? m_source.route->getRouteSketch() : nullptr;
    if (!sk) return;
    // A support outside the route shows in the route sketch as the external
    // line of its axis: its record stands where the axis starts.
    // The route's own components, gathered at the first external axis.
    std::unordered_set<const moComponent_c*> own;
    bool ownGathered = false;
    for (const moRouteExternalAxisRef_s& r : moRouteExternalAxisRefs(sk)) {
        moComponent_c* comp = r.component;
        const moRefAxis_c* axis = r.axis->getRefGeom();
        if (!axis) continue;
        if (!ownGathered) {
            ownGathered = true;
            for (moFabRouteCompFactory_c* entry : m_entries)
                if (entry && entry->getComponent()) own.insert(entry->getComponent());
        }
        if (own.count(comp)) continue;
        writeSupport(comp, placed(axis->getStart(), comp));
    }
}

void uiPcfWriter_c::writeWelds(const CString& spool, bool last) {
    moFabricatedRoute_c* route = m_source.route;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!sk) return;
    moPropertySketchMap_c* props = route->getPropertySketchMap();
    const std::vector<moWeldGap_s>& gaps = route->getWeldGapMgr().getAllWeldGaps();
    if (m_weldWritten.size() != gaps.size()) m_weldWritten.assign(gaps.size(), 0);
    for (size_t i = 0; i < gaps.size(); ++i) {
        const moWeldGap_s& g = gaps[i];
        if (m_weldWritten[i]) continue;
        sgLineHandle l(sk, g.lineIndex);
        if (!l.isValid()) continue;
        const sgPointHandle sp = l.getStartPointHandle(), ep = l.getEndPointHandle();
        mgVector_c u;
        mgPoint_c end;
        moFabRouteFittingRef_c* fitting = nullptr;
        if (g.pointIndex == sp.getIndex()) {
            u = mgVector_c(mgUnitVector_c(l.getEndPoint() - l.getStartPoint()));
            end = l.getStartPoint();
            fitting = route->findFitting(&l, &sp);
        } else if (g.pointIndex == ep.getIndex()) {
            u = mgVector_c(mgUnitVector_c(l.getStartPoint() - l.getEndPoint()));
            end = l.getEndPoint();
            fitting = route->findFitting(&l, &ep);
        } else {
            continue;
        }
        // A weld is written once, with the spool of its line; a line
        // without a spool of its own welds to the fitting at its end, so the
        // weld goes with that fitting's spool. What no pass claimed goes
        // with the last.
        CString owner;
        if (moBaseRouteProperty_c* p = props ? props->getProperty(&l) : nullptr) owner = p->getSpoolName();
        if (owner.IsEmpty() && fitting && fitting->getComponent()) owner = fitting->getComponent()->getSpoolReference();
        if (!last && owner.CompareNoCase(spool.GetString()) != 0) continue;
        m_weldWritten[i] = 1;
        // The weld starts where the pipe joins the fitting (its port on the
        // line, not the line's end inside the fitting) and spans the gap.
        // The fitting's ports are in the file's frame, the line in the
        // sketch's: the weld is found and written in the file's.
        end = sketchToTop(end);
        if (!m_sketchAtOrigin) u = u * m_sketchToTop;
        mgPoint_c joint = end;
        if (fitting) fitting->getJointOnLine(end, u, (l.getEndPoint() - l.getStartPoint()).length(), &joint);
        const mgPoint_c w1 = joint + u * g.offset;
        // Without a fitting at the end there is nothing to weld to.
        const mgPoint_c w2 = fitting ? w1 + u * (g.gap * g.factor) : w1;
        if (w1.isSame(w2, -1.0)) continue;
        const double bore = lineDiameter(route, &l);
        line("WELD");
        pointLineOut(w1, bore, "");
        pointLineOut(w2, bore, "");
        line("    SKEY WW");
        line("    ITEM-CODE WELD");
        writeCategory(nullptr);
    }
}

int uiPcfWriter_c::writeOletRecord(moComponent_c* comp, moFabRouteCompFactory_c*, const CString& type) {
    moModel_c* model = comp->getModel(0);
    ports_s p = listPorts(model);
    if (p.ports.size() != 1) return 0;
    double bore = 0.0;
    // Without its route line an olet would leave a tail without its type
    // and points: nothing is written and the report says so.
    if (!portBore(comp, p.ports[0], &bore)) {
        m_problems.push_back(ut_FormatString1(kMsgOletWithoutRoute, comp->name()));
        return 0;
    }
    const mgPoint_c pt = p.ports[0]->getPoint();
    mgPoint_c q = pt;
    // The foot of the port on the olet's axis (the last axis so named).
    for (moRefAxis_c* axis : model->getRefAxes()) {
        if (!axis) continue;
        const std::wstring n = lowerW(axis->getName().str());
        if (n != L"olet axis" && n != L"o-let axis" && n != L"o let axis") continue;
        const mgVector_c along = axis->getEnd() - axis->getStart();
        if (along.length() <= 0.0) continue;
        const mgVector_c u = mgVector_c(mgUnitVector_c(along));
        q = axis->getStart() + u * (pt - axis->getStart()).dot(u);
    }
    line(type);
    pointLineOut(placed(q, comp), bore, "CENTRE-POINT");
    pointLineOut(placed(pt, comp), bore, "BRANCH1-POINT");
    attributeTail(comp, type);
    return 1;
}

int uiPcfWriter_c::writeCrossRecord(moComponent_c* comp, moFabRouteCompFactory_c* ref, const CString& type) {
    ports_s p = listPorts(comp->getModel(0));
    // Four ports around one route point, placed by the route; anything else
    // is left to the generic record.
    if (p.ports.size() != 4 || p.routePoints.size() != 1 || !ref || !ref->isPlaced()) return 0;
    double dia[4];
    mgVector_c dir[4];
    for (int i = 0; i < 4; ++i) {
        dia[i] = p.ports[static_cast<size_t>(i)]->getDiameter();
        dir[i] = mgVector_c(p.ports[static_cast<size_t>(i)]->getDirection());
    }
    const bool reducing = dia[1] != dia[0] || dia[2] != dia[0] || dia[3] != dia[0];
    const bool run01 = dir[0].isOppositeDirection(dir[1]), run02 = dir[0].isOppositeDirection(dir[2]);
    // The straight run first (in a reducing cross the larger one), then the
    // two branches.
    std::array<int, 4> order = {-1, 0, 0, 0};
    if (reducing) {
        if (run01 && dia[0] < dia[2]) order = {2, 3, 0, 1};
        if (run01 && dia[0] > dia[2]) order = {0, 1, 2, 3};
        if (run02 && dia[0] < dia[1]) order = {1, 3, 0, 2};
        if (run02 && dia[0] > dia[1]) order = {0, 2, 1, 3};
    } else {
        if (run01) order = {0, 1, 2, 3};
        if (run02) order = {0, 2, 1, 3};
    }
    // Without a straight run the record would name one port three times.
    if (order[0] < 0) return 0;
    static const char* const keywords[4] = {"END-POINT", "END-POINT", "BRANCH1-POINT", "BRANCH2-POINT"};
    line(type);
    for (size_t j = 0; j < 4; ++j) {
        moConnectionPoint_c* port = p.ports[static_cast<size_t>(order[j])];
        double bore = 0.0;
        if (portBore(comp, port, &bore)) pointLineOut(placed(port->getPoint(), comp), bore, keywords[j]);
    }
    pointLineOut(placed(p.routePoints.front()->getPoint(), comp), 0.0, "CENTRE-POINT");
    attributeTail(comp, L"CROSS");
    return 1;
}
