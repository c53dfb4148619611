#include "app/CAmApp.h"
#include "app/appOpenRefusal.h"
#include "app/appRouteDocCreator.h"
#include "app/hostApplication.h"
#include "app/hostDocument.h"
#include "app/hostGuards.h"
#include "app/hostModelUses.h"
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routing/elecDataStreamManager.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/routeStorageNodes.h"
#include "routing/suFileStorage.h"
#include "ui/CMainFrame.h"
#include "ui/uiDocTemplate.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUnsavedRouteParts.h"
#include "win/files.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

IMPLEMENT_DYNAMIC(CAmApp, CCmdTarget)

namespace {
// Absolute paths in lower case. Never destroyed: the application may be
// destroyed from a static destructor (a host shut down at exit).
std::set<std::wstring>& unloadableParts() {
    static auto* parts = new std::set<std::wstring>;
    return *parts;
}
}  // namespace

appRouteDocCreator_c* CAmApp::routeDocCreator = nullptr;
appRouteDocCreator_c::~appRouteDocCreator_c() = default;

namespace {
CAmApp* g_app = nullptr;

// Messages of opening a document.
constexpr int kMsgDocumentNotOpened = 90001;
constexpr int kMsgComponentsNotRead = 90004;
// The reload selectors: every electrical stream, the segment data alone, the
// wire routes alone.
constexpr int kAllStreams = 0;
constexpr int kSegmentStreamOnly = 3;
constexpr int kWireRouteStreamOnly = 4;

std::wstring titleOf(const std::wstring& path) {
    size_t s = path.find_last_of(L"\\/");
    std::wstring f = s == std::wstring::npos ? path : path.substr(s + 1);
    size_t d = f.rfind(L'.');
    return d == std::wstring::npos ? f : f.substr(0, d);
}
}  // namespace

CAmApp* am_GetApp() {
    if (!g_app) g_app = new CAmApp;
    return g_app;
}
bool am_HasApp() {
    return g_app != nullptr;
}
void am_DestroyApp() {
    delete g_app;
    g_app = nullptr;
}

CAmApp::CAmApp() : m_hostApp(new hostApplication_c(this)), m_frame(new CMainFrame) {}

CAmApp::~CAmApp() {
    closeAllDocuments();
    unloadableParts().clear();
    delete m_hostApp;
    delete m_frame;
    delete m_partTemplate;
}

uiDocTemplate_c* CAmApp::partDocTemplate() {
    if (!m_partTemplate) m_partTemplate = new uiDocTemplate_c(1);
    return m_partTemplate;
}

IQmlApp* CAmApp::automation() const {
    return m_hostApp;
}

int CAmApp::isRoutingUiLoaded(int) const {
    return GetModuleHandleW(L"qmlrtu") ? 1 : 0;
}

void CAmApp::closeMainFrame() {
    delete m_frame;
    m_frame = nullptr;
}

uiModelDoc_c* CAmApp::findDocument(const CString& path) const {
    std::wstring abs = winFiles_c::get().absolute(path.str());
    for (auto* d : m_docs)
        if (equalNoCase(d->GetPathName().str(), abs)) return d;
    return nullptr;
}

bool CAmApp::isOpen(const uiModelDoc_c* doc) const {
    return doc && std::find(m_docs.begin(), m_docs.end(), doc) != m_docs.end();
}

uiModelDoc_c* CAmApp::openDocument(const CString& path) {
    return openDocumentFile(path, true);
}

namespace {
std::wstring g_refusedOpen;
std::wstring g_refusedSave;
}  // namespace

void am_RefuseFileOpen(const CString& path) {
    g_refusedOpen = path.str();
}

void am_RefuseFileSave(const CString& path) {
    g_refusedSave = path.IsEmpty() ? std::wstring() : winFiles_c::get().absolute(path.str());
}

bool am_FileSaveRefused(const CString& path) {
    if (g_refusedSave.empty() || path.IsEmpty() || !equalNoCase(g_refusedSave, winFiles_c::get().absolute(path.str())))
        return false;
    hostLogLine("file save refused " + toUtf8(g_refusedSave));
    return true;
}

uiModelDoc_c* CAmApp::startFileOpen(int show, const CString& path, int, int* wasOpen, void*) {
    if (!g_refusedOpen.empty() && equalNoCase(g_refusedOpen, path.str())) {
        if (wasOpen) *wasOpen = 0;
        hostLogLine("file open refused " + toUtf8(path.str()));
        return nullptr;
    }
    uiModelDoc_c* open = findDocument(path);
    if (wasOpen) *wasOpen = open ? 1 : 0;
    if (open) return open;
    if (!am_IsPartLoadable(path)) {
        hostLogLine("file open refused, not loadable " + toUtf8(path.str()));
        return nullptr;
    }
    return openDocumentFile(path, show != 0);
}

int am_IsPartLoadable(const CString& path) {
    return path.IsEmpty() || !unloadableParts().count(lowerW(winFiles_c::get().absolute(path.str()))) ? 1 : 0;
}

void am_SetPartLoadable(const CString& path, int on) {
    if (path.IsEmpty()) return;
    const std::wstring key = lowerW(winFiles_c::get().absolute(path.str()));
    if (on) unloadableParts().erase(key);
    else unloadableParts().insert(key);
}

uiModelDoc_c* CAmApp::getOpenDocument(const CString& name) const {
    for (auto* d : m_docs)
        if (equalNoCase(titleOf(d->GetPathName().str()), name.str())) return d;
    return nullptr;
}

namespace {
// The electrical routes of an assembly whose wires are not read from a
// from-to list file of their own take them, with their segment data, from
// the electrical streams the assembly's storage keeps.
// A document written before each route had its own node keeps one set of
// electrical streams at the top of its storage. Each electrical route that
// has no node of its own takes a copy of that set, as it read it before,
// and the set goes: a harness added later does not take another's wires.
void moveSharedElectricalStreams(uiModelDoc_c* doc) {
    std::map<std::wstring, std::string>& streams = doc->storages();
    std::map<std::wstring, std::string> shared;
    // Only the streams a route keeps in its own node move; the others
    // (route component records among them) belong to the document itself.
    for (int kind : {kFromToStream, kSegmentStream, kWireRouteStream})
        for (const std::wstring& key :
             {elecDataStreamManager_c::streamName(kind), elecDataStreamManager_c::externalName(kind)})
            if (auto it = streams.find(key); it != streams.end()) shared[key] = it->second;
    if (shared.empty() || !doc->getModel()) return;
    bool taken = false;
    forEachRouteNode(doc->getModel(), [&](moComponent_c*, moFabricatedRoute_c* route, const std::wstring& name) {
        if (!route || !route->isElectricalRoute()) return;
        const std::wstring node = name + L"/";
        bool hasOwn = false;
        for (const auto& [key, bytes] : streams) hasOwn = hasOwn || key.compare(0, node.size(), node) == 0;
        if (hasOwn) return;
        for (const auto& [key, bytes] : shared) streams[node + key] = bytes;
        taken = true;
    });
    // Streams no route took (its harness unresolved at open) stay where they
    // are, so that the next save does not lose them.
    if (!taken) return;
    for (const auto& [key, bytes] : shared) streams.erase(key);
    hostLogLine("electrical streams moved to their routes " + toUtf8(doc->GetPathName().str()));
}

void loadElectricalStreams(uiModelDoc_c* doc) {
    moveSharedElectricalStreams(doc);
    if (!CAmApp::routeDocCreator || !doc->getModel()) return;
    auto load = [&](moFabricatedRoute_c* route, const std::wstring& node) {
        if (!route || !route->isElectricalRoute()) return;
        // Each route's streams lie in its own node of the storage (named by
        // its components); a document written before that keeps one set.
        if (!suFileStorage(&doc->storages(), node).read(elecDataStreamManager_c::streamName(kFromToStream))) return;
        uiBaseDoc_c* routeDoc = CAmApp::routeDocCreator->newUiRouteFab_c(route, doc);
        if (routeDoc && routeDoc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) {
            auto* fab = static_cast<uiAssemblyDoc_c*>(routeDoc);
            // A route that read its wires from its own document keeps them;
            // its segment data and wire routes still come from the streams.
            if (route->getWireList()) {
                // 2: the route has no document to read in, or a page's wait
                // while its segments were read closed the top document:
                // nothing more is read into it.
                if (fab->updateRouteFromElectricalStore(kSegmentStreamOnly) != 2)
                    fab->updateRouteFromElectricalStore(kWireRouteStreamOnly);
            } else {
                fab->updateRouteFromElectricalStore(kAllStreams);
            }
        }
        delete routeDoc;
    };
    // A route assembly opened as a document of its own keeps its streams at
    // the top of its own storage, where its rebuild there wrote them.
    if (moFabricatedRoute_c* own = routeOfModel(doc->getModel())) load(own, std::wstring());
    forEachRouteNode(doc->getModel(),
                     [&](moComponent_c*, moFabricatedRoute_c* route, const std::wstring& node) { load(route, node); });
}

// The routes of an opened assembly, also those inside its plain
// sub-assemblies, were made in it: their route documents find the assembly
// there when they are made without it.
void noteRouteContexts(uiModelDoc_c* doc, moModel_c* model) {
    if (!model) return;
    for (moComponent_c* c : model->getComponents()) {
        moModel_c* sub = c->getModel(0);
        if (moFabricatedRoute_c* route = routeOfModel(sub)) {
            if (!route->getModelContext()) route->setModelContext(doc);
        } else if (sub && sub->kind() == moModel_c::kindAssembly) {
            noteRouteContexts(doc, sub);
        }
    }
}
}  // namespace

uiModelDoc_c* CAmApp::openDocumentFile(const CString& path, bool activate) {
    std::wstring abs = winFiles_c::get().absolute(path.str());
    if (uiModelDoc_c* d = findDocument(CString(abs))) {
        if (activate) activateDocument(d);
        return d;
    }
    docData_s data;
    std::string why;
    if (!loadDocumentFile(abs, &data, &why)) {
        hostLogLine("document not opened " + toUtf8(abs) + ": " + why);
        // A silent open (the part template's first switch held off) reports nothing.
        if (partDocTemplate()->getActivateOnMatch())
            ui_MessageBox(ut_FormatString1(kMsgDocumentNotOpened, CString(abs + L": " + fromUtf8(why))),
                          MB_ICONEXCLAMATION);
        return nullptr;
    }
    uiModelDoc_c* doc = nullptr;
    switch (data.type) {
    case 1: doc = new uiPartDoc_c; break;
    case 2: {
        auto* a = new uiAssemblyDoc_c;
        a->setEditLDR(data.editLDR ? 1 : 0);
        if (data.pnid) a->adoptPnIDData(data.pnid);
        doc = a;
        break;
    }
    default: doc = new uiDrawingDoc_c; break;
    }
    doc->SetPathName(CString(abs));
    doc->SetTitle(data.title.IsEmpty() ? CString(titleOf(abs)) : data.title);
    doc->setModel(data.model);
    doc->storages() = data.storages;
    for (const auto& [name, value] : data.hostStates) {
        std::string stateWhy;
        if (!setHostGuard(doc, name, value, &stateWhy)) hostLogLine("host state refused: " + stateWhy);
    }
    doc->setComObject(new hostDocument_c(doc));
    m_docs.push_back(doc);
    noteFilesOpenedDocumentNames(doc);
    hostLogLine("document opened " + toUtf8(abs));
    // The document opened, but a component it names was not read: one
    // message tells every such component and why, so a lost route sub-assembly
    // is not found out only at the next rebuild.
    if (!data.unresolved.empty() && partDocTemplate()->getActivateOnMatch()) {
        std::string list;
        for (const std::string& u : data.unresolved) list += (list.empty() ? "" : "; ") + u;
        ui_MessageBox(ut_FormatString1(kMsgComponentsNotRead, CString(abs + L": " + fromUtf8(list))),
                      MB_ICONEXCLAMATION);
    }
    // With routing loaded an assembly gets its routing command map at once.
    if (data.type == moModel_c::kindAssembly) {
        static_cast<uiAssemblyDoc_c*>(doc)->attachRoutingUIMap();
        noteRouteContexts(doc, doc->getModel());
        loadElectricalStreams(doc);
    }
    m_hostApp->events().fire(1, {CComVariant(abs.c_str())});
    if (activate) activateDocument(doc);
    return doc;
}

uiModelDoc_c* CAmApp::newDocument(int type, const CString& title) {
    uiModelDoc_c* doc = type == moModel_c::kindAssembly  ? static_cast<uiModelDoc_c*>(new uiAssemblyDoc_c)
                        : type == moModel_c::kindDrawing ? static_cast<uiModelDoc_c*>(new uiDrawingDoc_c)
                                                         : static_cast<uiModelDoc_c*>(new uiPartDoc_c);
    doc->SetTitle(title);
    doc->setModel(new moModel_c(type == moModel_c::kindAssembly  ? moModel_c::kindAssembly
                                : type == moModel_c::kindDrawing ? moModel_c::kindDrawing
                                                                 : moModel_c::kindPart));
    doc->setComObject(new hostDocument_c(doc));
    m_docs.push_back(doc);
    if (type == moModel_c::kindAssembly) static_cast<uiAssemblyDoc_c*>(doc)->attachRoutingUIMap();
    hostLogLine("document created " + toUtf8(title.str()));
    CComVariant d(static_cast<IDispatch*>(doc->comObject()));
    m_hostApp->events().fire(2, {d, CComVariant(static_cast<int32_t>(doc->docType()))});
    activateDocument(doc);
    return doc;
}

void CAmApp::activateDocument(uiModelDoc_c* doc) {
    if (doc == m_active) return;
    m_active = doc;
    hostLogLine("active document " + (doc ? toUtf8(doc->GetTitle().str()) : std::string("none")));
    m_hostApp->events().fire(4);
}

int CAmApp::closeDocument(uiModelDoc_c* doc) {
    auto it = std::find(m_docs.begin(), m_docs.end(), doc);
    if (it == m_docs.end()) return 0;
    hostDocument_c* com = doc->comObject();
    if (com) com->events().fire(2);
    // The destroy event may have closed other documents; find it again.
    it = std::find(m_docs.begin(), m_docs.end(), doc);
    if (it != m_docs.end()) m_docs.erase(it);
    hostLogLine("document closed " + toUtf8(doc->GetTitle().str()));
    removeUnsavedRouteParts(doc);
    // Part files a rebuild of this document wrote and no save took hold
    // again what its saved routes have, unless a document still open uses
    // them; a part still open reads the length back.
    std::vector<moModel_c*> stillOpen;
    for (uiModelDoc_c* d : m_docs) stillOpen.push_back(d->getModel());
    for (const CString& file : moLocalPartFile_c::restoreUnsavedPartFiles(doc->getModel(), stillOpen))
        if (uiModelDoc_c* part = findDocument(file); part && part->getModel())
            moLocalPartFile_c::setModelLength(part->getModel(), moLocalPartFile_c::fileLength(file));
    bool wasActive = m_active == doc;
    if (wasActive) m_active = nullptr;
    if (com) {
        com->detachDocument();
        doc->setComObject(nullptr);
        com->Release();
    }
    delete doc;
    if (wasActive) activateDocument(m_docs.empty() ? nullptr : m_docs.back());
    // The last document closed: nothing uses the part files still kept.
    if (m_docs.empty()) moLocalPartFile_c::restoreUnsavedPartFiles(nullptr, {});
    return 1;
}

void CAmApp::closeAllDocuments() {
    while (!m_docs.empty()) closeDocument(m_docs.back());
}

void CAmApp::setUserTypeLibReferences(const std::vector<CString>& names) {
    for (const auto& n : names) {
        if (std::find(m_typeLibs.begin(), m_typeLibs.end(), n) == m_typeLibs.end()) m_typeLibs.push_back(n);
        hostLogLine("type library referenced " + toUtf8(n.str()));
    }
}

void CAmApp::removeUserTypeLibReferences(const std::vector<CString>& names) {
    for (const auto& n : names) {
        m_typeLibs.erase(std::remove(m_typeLibs.begin(), m_typeLibs.end(), n), m_typeLibs.end());
        hostLogLine("type library reference removed " + toUtf8(n.str()));
    }
}

void CAmApp::createPnIDTab() {
    m_pnidTab = 1;
    hostLogLine("P&ID tab created");
}

void CAmApp::refreshPnIDTab(const void* modelHandle) {
    if (!m_pnidTab) return;
    ++m_pnidRefreshes;
    m_pnidModel = modelHandle;
    hostLogLine("P&ID tab refreshed");
}

void CAmApp::destroyPnIDTab() {
    m_pnidTab = 0;
    hostLogLine("P&ID tab destroyed");
}

void CAmApp::waitCursor(int delta) {
    if (delta > 0) {
        ++m_waitCursor;
        hostLogLine("wait cursor on");
    } else if (delta < 0 && m_waitCursor > 0) {
        --m_waitCursor;
        hostLogLine("wait cursor off");
    }
}
