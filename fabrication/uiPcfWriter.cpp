#include "fabrication/uiPcfWriter.h"
#include "app/notBuiltYet.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgLineHandle.h"
#include "resources/stringTable.h"
#include "win/files.h"
#include <cmath>
#include <cstdio>

namespace {

// Host setting of the report options; bit 1: co-ordinates relative to the
// route start point.
constexpr int kReportOptions = 197;
constexpr int kRelativeBit = 0x2;
// The metric unit's name; any other unit name writes inches.
constexpr int kMetricUnitNameId = 11767;

bool isControl(wchar_t c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0); }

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

CString uiPcfWriter_c::cleanValue(const CString& value) {
    std::wstring s = value.str();
    for (wchar_t& c : s)
        if (isControl(c)) c = L' ';
    return CString(s);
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

void uiPcfWriter_c::line(const CString& text) {
    m_text += text.str();
    m_text += L'\n';
}

void uiPcfWriter_c::lineF(const wchar_t* format, const CString& value) { line(formatted(format, value)); }

CString uiPcfWriter_c::lengthText(double metres) const {
    double shown = metres * m_lengthUnit.unitsPerMetre();
    // No "-0.0000": a value that shows as zero is written as zero.
    if (std::fabs(shown) < 0.5e-4) metres = 0.0;
    CString s = m_lengthUnit.format(metres);
    formatNumber(s, m_lengthUnit.decimals());
    return s;
}

CString uiPcfWriter_c::pointLine(const mgPoint_c& p, double bore, const CString& keyword) const {
    mgPoint_c q = p;
    if (m_relativeToRouteStart) q = mgPoint_c(p.x() - m_start.x(), p.y() - m_start.y(), p.z() - m_start.z());
    const double v[6] = {q.x(), -q.x(), q.y(), -q.y(), q.z(), -q.z()};
    CString out = L"    ";
    out += keyword.IsEmpty() ? CString(L"END-POINT") : keyword;
    for (int axis : m_axisOrder) out += L" " + lengthText(v[axis]);
    out += L" ";
    if (bore > 0.0) out += lengthText(bore);
    out += L" ";  // the text column, empty in every record written here
    return out;
}

// ---- file --------------------------------------------------------------------------

uiPcfWriter_c::uiPcfWriter_c(const pcfRouteSource_s& source, const CString& path, const CString& unitName,
                             long* status)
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
    writeFile();
    if (!writeTextFile(m_fullName.str(), m_text)) *status = 2;
}

CString uiPcfWriter_c::getOutputBaseName() {
    suFullPath_c full(m_outputPath);
    CString folder = trimFolder(full.getDirectory());
    if (folder != m_lastFolder) {
        if (GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(folder);
        uint32_t attributes = GetFileAttributesW(folder);
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return CString();
        m_lastFolder = folder;
    }
    CString name = safeNamePart(m_source.routeName);
    return folder + L"\\" + trimFolder(name);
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
    m_start = getRouteStartPoint();
    CString unit = m_imperial ? L"INCH" : L"MM";
    writeHeader(unit);
    writePipelineAttributes(m_source.routeAssembly);
    if (moFabricatedRoute_c* route = m_source.route) {
        // The route's fittings, then its pipes, in the route's order.
        suObArray& fittings = route->getSkConArray();
        for (int i = 0; i < fittings.GetSize(); ++i) {
            auto* ref = static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i));
            if (ref) writeComponent(ref->getComponent(), ref);
        }
        for (moFabRoutePipeRef_c* pipe : route->getPipes())
            if (pipe) writeComponent(pipe->getComponent(), pipe);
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
    for (const row_s& row : rows) {
        for (int i = row.first; i <= row.last; ++i) {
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
    if (!route->getPipes().empty()) {
        moFabRoutePipeRef_c* first = route->getPipes().front();
        if (first && first->getLineHandle()) return first->getLineHandle()->getLineStartPoint();
        return {};
    }
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* ref = static_cast<moFabRouteCompFactory_c*>(fittings.GetAt(i));
        moModel_c* model = ref && ref->getComponent() ? ref->getComponent()->getModel(0) : nullptr;
        if (model && !model->getConnectionPoints().empty()) return model->getConnectionPoints().front()->getPoint();
    }
    return {};
}

bool uiPcfWriter_c::getCustomProperty(moModel_c* model, const CString& name, CString* value,
                                      const wchar_t* second) const {
    if (!model || !value) return false;
    CString v;
    if (!model->getCustomProperty(name, &v) && second) model->getCustomProperty(CString(second), &v);
    if (v.IsEmpty() && model->configurationMgr()) {
        moConfigurationMgr_c* configs = model->configurationMgr();
        if (const auto* c = configs->getConfiguration(configs->getActiveIndex())) {
            for (const CString& n : {name, CString(second ? second : L"")}) {
                if (n.IsEmpty() || !v.IsEmpty()) continue;
                auto it = c->properties.find(lowerW(n.str()));
                if (it != c->properties.end()) v = CString(it->second);
            }
        }
    }
    v.Trim();
    *value = v;
    return !v.IsEmpty();
}

CString uiPcfWriter_c::getSkey(moComponent_c* comp) const {
    CString skey;
    if (comp) getCustomProperty(comp->getModel(0), L"IsogenSkey", &skey);
    return skey;
}

// ---- records -----------------------------------------------------------------------

void uiPcfWriter_c::writeComponent(moComponent_c*, moFabRouteCompFactory_c*) {}
int uiPcfWriter_c::writeComponentByType(moComponent_c*, moFabRouteCompFactory_c*, const CString&) { return 0; }
int uiPcfWriter_c::writeFlangeRecord(moComponent_c*, moFabRouteCompFactory_c*, const CString&) { return 0; }
int uiPcfWriter_c::writePipeRecord(moComponent_c*, moFabRoutePipeRef_c*) { return 0; }
void uiPcfWriter_c::writeSkey(moComponent_c*) {}
int uiPcfWriter_c::writeItemCode(moComponent_c*) { return 0; }
void uiPcfWriter_c::writeCategory(moComponent_c*) {}
void uiPcfWriter_c::writeItemDescription(const CString&) {}
void uiPcfWriter_c::writeComponentAttributes(moModel_c*) {}
void uiPcfWriter_c::writeWeight(moModel_c*) {}
void uiPcfWriter_c::attributeTail(moComponent_c*, const CString&) {}
bool uiPcfWriter_c::addMaterialEntry(moComponent_c*, const CString&) { return false; }
void uiPcfWriter_c::writeMaterials() {}
