#include "fabrication/uiPcfWriter.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "fabrication/reportIds.h"
#include "fabrication/routeFittingsAtPoints.h"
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

constexpr int kMsgNoDocumentPath = 20313;
// The problem dialog: its title, template and the control it hides.
constexpr int kProblemTitle = 18996;
constexpr int kProblemTemplate = 850;
constexpr int kProblemHiddenControl = 3001;
constexpr int kMsgNotWritten = 20419;

// Host setting of the report options; bit 1: co-ordinates relative to the
// route start point.
constexpr int kReportOptions = 197;
constexpr int kRelativeBit = 0x2;
// The metric unit's name; any other unit name writes inches.
constexpr int kMetricUnitNameId = 11767;

}  // namespace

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
                // missing from the file: the report says so, and one
                // moved off its run altogether refuses the file.
                if (resolved && !m_ignored && writtenBytes() == before &&
                    entry->IsKindOf(RUNTIME_CLASS(moFabRouteFittingRef_c))) {
                    m_problems.push_back(ut_FormatString1(kMsgNotWritten, comp->name()));
                    refuseWhenNoEndIsOnTheRoute(comp);
                }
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
