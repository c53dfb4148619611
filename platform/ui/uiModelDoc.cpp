#include "ui/uiModelDoc.h"
#include "afx/suPtrArray.h"
#include "app/CAmApp.h"
#include "app/appOpenRefusal.h"
#include "app/appSaveFlag.h"
#include "app/hostDocumentEvents.h"
#include "app/hostRouteHooks.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "log/hostLog.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moFiledConceptManager.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routing/flattenedRoutesShown.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/routeStorageNodes.h"
#include "sketch/sgSketch.h"
#include "ui/auDocument.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/suDocumentProperties.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocDrawMan.h"
#include "ui/uiEditScope.h"
#include "ui/uiFeatureEditRecord.h"
#include "ui/uiModelFrame.h"
#include "ui/uiNotifyObject.h"
#include "ui/uiPlantSave.h"
#include "ui/uiRedoList.h"
#include "ui/uiRefNameData.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uiUnsavedRouteParts.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoSketch.h"
#include "win/files.h"
#include "win/moduleLoader.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(uiBaseDoc_c, CCmdTarget)
IMPLEMENT_DYNAMIC(uiModelDoc_c, uiBaseDoc_c)
IMPLEMENT_DYNAMIC(uiPartDoc_c, uiModelDoc_c)
IMPLEMENT_DYNAMIC(uiDrawingDoc_c, uiModelDoc_c)
IMPLEMENT_DYNAMIC(uiAssemblyDoc_c, uiModelDoc_c)

namespace {
uiAssemblyDoc_c* g_top = nullptr;
}

uiModelDoc_c::uiModelDoc_c(int docType) : m_docType(docType) {}
uiModelDoc_c::~uiModelDoc_c() {
    closeUserInterface();
    uiDocDrawMan_c::forget(this);
    uiBrowserMgr_c::forget(this);
    ui_SetNoActiveView(this, 0);
    suDocumentProperties::forget(this);
    uiFeatureEditRecord_c::forget(this);
    uiRefNameData_c::forget(this);
    auDocument_c::forget(this);
    delete m_ownedMoveManipulator;
    delete m_notify;
    delete m_model;
}

void uiModelDoc_c::closeUserInterface() {
    uiCommandManager_c::get().abortAllRunningCommands(this, 0);
    if (m_view) {
        uiModelFrame_c* frame = m_view->GetParentFrame();
        delete m_view;
        m_view = nullptr;
        delete frame;
    }
    delete m_sketchInProgress;
    m_sketchInProgress = nullptr;
    delete m_selection;
    m_selection = nullptr;
    delete m_undo;
    m_undo = nullptr;
    delete m_redo;
    m_redo = nullptr;
}

void uiModelDoc_c::setSketchInProgress(uoSketch* s) {
    if (s == m_sketchInProgress) return;
    delete m_sketchInProgress;
    m_sketchInProgress = s;
}

uoSketch* uiModelDoc_c::releaseSketchInProgress() {
    uoSketch* s = m_sketchInProgress;
    m_sketchInProgress = nullptr;
    return s;
}

void uiModelDoc_c::OnViewMoveManipulator() {
    ++m_moveManipulators;
    hostLogLine("move manipulator started");
}

void uiModelDoc_c::destroyMoveManipulator(int) {
    if (!m_moveManipulators) return;
    m_moveManipulators = 0;
    hostLogLine("move manipulator destroyed");
}

moModel_c* uiModelDoc_c::getEditTargetModel() const {
    return m_editTarget ? m_editTarget : m_model;
}

void uiModelDoc_c::setEditTargetModel(moModel_c* m) {
    m_editTarget = m == m_model ? nullptr : m;
    moModel_c* t = getEditTargetModel();
    hostLogLine("edit target set " +
                (t ? toUtf8(t->pathName().IsEmpty() ? GetTitle().str() : t->pathName().str()) : std::string("none")));
}

int uiModelDoc_c::setupForEdit(uiEditScope_c* scope) {
    moComponent_c* comp = scope ? scope->getComponent() : nullptr;
    moModel_c* m = comp ? comp->getModel(1) : nullptr;
    if (!m) return 0;
    hostLogLine("edit scope set " + toUtf8(comp->name().str()));
    setEditTargetModel(m);
    // Sketches below it are now edited in its context.
    if (m != m_model) m->setEditedInPlace(1);
    return 1;
}

namespace {
// The host's registries of documents are never destroyed: a host may be
// shut down from a static destructor, closing documents after the
// registries made later than that static would be gone.
// Documents left with no active view.
std::set<const uiModelDoc_c*>& withoutActiveView() {
    static auto* docs = new std::set<const uiModelDoc_c*>;
    return *docs;
}
}  // namespace

void ui_SetNoActiveView(const uiModelDoc_c* doc, int none) {
    if (none) withoutActiveView().insert(doc);
    else withoutActiveView().erase(doc);
}

uiBaseView_c* uiModelDoc_c::activeBrepView() {
    if (!withoutActiveView().empty() && withoutActiveView().count(this)) return nullptr;
    if (!m_view) m_view = new uiBaseView_c(this, new uiModelFrame_c(this));
    return m_view;
}

uiSelectionMan_c* uiModelDoc_c::getSelectionMan() {
    if (!m_selection) m_selection = new uiSelectionMan_c(this);
    return m_selection;
}

uiNotifyObject_c* uiModelDoc_c::getNotificationObject() {
    if (!m_notify) m_notify = new uiNotifyObject_c;
    return m_notify;
}

uiRedoList_c* uiModelDoc_c::getRedoList() {
    getUndoStack();
    return m_redo;
}

uiUndoStack_c* uiModelDoc_c::getUndoStack() {
    // The two lists come together: an undone step leaves its redo step (or
    // its refusal) on the redo list, and a new step clears that list.
    if (!m_undo) {
        m_undo = new uiUndoStack_c;
        m_redo = new uiRedoList_c;
        m_undo->setRedoList(m_redo);
        m_redo->setUndoStack(m_undo);
    }
    return m_undo;
}

int uiModelDoc_c::isAnySketchAvailable() const {
    if (m_sketchAvailable >= 0) return m_sketchAvailable;
    // A route sub-assembly edited in place brings its route sketch.
    moModel_c* t = getEditTargetModel();
    return isRouteAssembly(t) && static_cast<moRouteAssembly_c*>(t)->getRoute() ? 1 : 0;
}

void uiModelDoc_c::setModel(moModel_c* m) {
    if (m == m_model) return;
    delete m_model;
    m_model = m;
}

void uiModelDoc_c::addCommandTarget(CCmdTarget* t) {
    if (t && std::find(m_targets.begin(), m_targets.end(), t) == m_targets.end()) m_targets.push_back(t);
}

void uiModelDoc_c::removeCommandTarget(CCmdTarget* t) {
    m_targets.erase(std::remove(m_targets.begin(), m_targets.end(), t), m_targets.end());
}

int uiModelDoc_c::routeCommand(unsigned id) {
    // A handler may change the list (a command map installed or removed).
    std::vector<CCmdTarget*> targets = m_targets;
    for (CCmdTarget* t : targets)
        if (t->OnCmdMsg(id)) return 1;
    return 0;
}

void uiModelDoc_c::OnInsertConnectionPoint() {
    hostLogLine("host command insert connection point");
}
void uiModelDoc_c::OnInsertRoutePoint() {
    hostLogLine("host command insert route point");
}
void uiModelDoc_c::insertPostSelect(unsigned id, int n) {
    m_postSelect = id;
    hostLogLine("post-selection requested " + std::to_string(id) + " " + std::to_string(n));
}

uiAssemblyDoc_c::~uiAssemblyDoc_c() {
    if (g_top == this) g_top = nullptr;
    // Commands and pages may use the route documents: they go first.
    closeUserInterface();
    if (m_routeUIMap) removeCommandTarget(m_routeUIMap);
    delete m_routeUIMap;
    m_routeUIMap = nullptr;
    delete m_routeApp;
    m_routeApp = nullptr;
}

int uiAssemblyDoc_c::attachRoutingUIMap() {
    if (m_routeUIMap) return 1;
    HMODULE rtu = GetModuleHandleW(L"qmlrtu");
    // Finding the library may itself have given the document its map.
    if (!rtu || m_routeUIMap) return m_routeUIMap ? 1 : 0;
    using createFn_t = CCmdTarget* (*)(uiAssemblyDoc_c*);
    auto create = reinterpret_cast<createFn_t>(GetProcAddress(rtu, "createRouteUIMap"));
    CCmdTarget* map = create ? create(this) : nullptr;
    if (!map) return 0;
    m_routeUIMap = map;
    addCommandTarget(map);
    if (!m_routeApp) m_routeApp = new uiRouteAppCtrl_c(this);
    hostLogLine("command map installed " + toUtf8(GetTitle().str()));
    return 1;
}

namespace {
int appendConpoints(const moModel_c* model, int routeType, suPtrArray* out, bool inside, int depth) {
    if (!model || depth > 32) return 0;
    int n = 0;
    for (moConnectionPoint_c* cp : model->getConnectionPoints()) {
        if (routeType != moRouteAllConpoints && routeType != moRouteAny && cp->getRouteType() != routeType) continue;
        if (out) out->Add(cp);
        ++n;
    }
    if (inside)
        for (moComponent_c* c : model->getComponents())
            n += appendConpoints(c->getModel(0), routeType, out, true, depth + 1);
    return n;
}
}  // namespace

int uiAssemblyDoc_c::getConpointFromComp(const moComponent_c* comp, int routeType, suPtrArray* out) const {
    return comp ? appendConpoints(comp->getModel(0), routeType, out, false, 0) : 0;
}

int uiAssemblyDoc_c::getAssemblyConpointFromComp(const moComponent_c* comp, int routeType, suPtrArray* out) const {
    return comp ? appendConpoints(comp->getModel(0), routeType, out, true, 0) : 0;
}

int uiAssemblyDoc_c::isRouteComp(const moComponent_c* comp) const {
    moModel_c* m = comp ? comp->getModel(0) : nullptr;
    return m ? m->getRouteCompType() : 0;
}

int uiAssemblyDoc_c::iDoEditSketch(moComponent_c* editComp, sgSketch* feature, int, int) {
    if (!feature) return 0;
    setSketchInProgress(new uoSketch(this, editComp, feature));
    hostLogLine("sketch edit started");
    moFiledConceptManager_c::broadcast("sketch edit started");
    if (uiAssemblyDoc_c* route = getActiveRoute()) {
        CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
        const bool listed = app && app->isOpen(this);
        hostRouteHooks_c::prepareForEditSketch(route, feature, editComp);
        // A page the route document waited on may have closed this document:
        // no edit was started, and nothing of it is touched.
        if (listed && !app->isOpen(this)) return 0;
    }
    return 1;
}

int uiAssemblyDoc_c::endSketchEdit(int rebuild) {
    if (!getSketchInProgress()) return 0;
    setSketchInProgress(nullptr);
    hostLogLine("sketch edit ended");
    if (uiAssemblyDoc_c* route = getActiveRoute()) {
        if (rebuild) {
            CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
            const bool listed = app && app->isOpen(this);
            hostRouteHooks_c::updateFabRoute(route);
            // A page of the rebuild may have closed this document and its
            // route document: nothing of them is left to clean up.
            if (listed && !app->isOpen(this)) return 0;
        }
        hostRouteHooks_c::cleanupSketchHelper(route);
    }
    return 1;
}

uiAssemblyDoc_c* uiAssemblyDoc_c::getOrSetTop(uiBaseView_c*, uiAssemblyDoc_c* doc, int) {
    if (doc && g_top != doc) {
        g_top = doc;
        hostLogLine("top document set " + toUtf8(doc->GetTitle().str()));
    }
    return g_top;
}

namespace {
// The model holds the other among its components, at any depth.
bool holdsModel(const moModel_c* m, const moModel_c* wanted, int depth = 0) {
    if (!m || depth > 64) return false;
    for (const moComponent_c* c : m->getComponents()) {
        const moModel_c* sub = c->getModel(0);
        if (sub == wanted || (sub && holdsModel(sub, wanted, depth + 1))) return true;
    }
    return false;
}
}  // namespace

uiAssemblyDoc_c* uiAssemblyDoc_c::getOrSetTop() const {
    if (!am_HasApp()) return nullptr;
    const std::vector<uiModelDoc_c*>& docs = am_GetApp()->documents();
    for (uiModelDoc_c* d : docs) {
        if (!d->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))) continue;
        auto* a = static_cast<uiAssemblyDoc_c*>(d);
        if (a == this || a->getActiveRoute() == this) return a;
    }
    if (const moModel_c* own = getModel())
        for (uiModelDoc_c* d : docs)
            if (d->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)) && (d->getModel() == own || holdsModel(d->getModel(), own)))
                return static_cast<uiAssemblyDoc_c*>(d);
    return nullptr;
}

int modelDocState_c::isAssemblyDoc(const uiBaseDoc_c* d) {
    return d && d->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) && static_cast<const uiModelDoc_c*>(d)->isAssemblyDoc();
}
int modelDocState_c::isPartDoc(const uiBaseDoc_c* d) {
    return d && d->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) && static_cast<const uiModelDoc_c*>(d)->isPartDoc();
}
int modelDocState_c::isDrawingDoc(const uiBaseDoc_c* d) {
    return d && d->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) && static_cast<const uiModelDoc_c*>(d)->isDrawingDoc();
}

namespace {
// When the routing library arrives, the assemblies already open get their
// command maps.
const bool g_routingHook = [] {
    moduleLoader_c::get().addLoadListener([](const winModule_s& m) {
        if (m.name != "qmlrtu" || !am_HasApp()) return;
        std::vector<uiModelDoc_c*> docs = am_GetApp()->documents();
        for (uiModelDoc_c* d : docs)
            if (d->isAssemblyDoc() && d->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c)))
                static_cast<uiAssemblyDoc_c*>(d)->attachRoutingUIMap();
    });
    return true;
}();
}  // namespace

uiModelFrame_c* uiModelDoc_c::activeFrame() {
    uiBaseView_c* view = activeBrepView();
    return view ? view->GetParentFrame() : nullptr;
}

uiDvePage_c* uiModelDoc_c::activeDvePage() {
    uiModelFrame_c* frame = activeFrame();
    return frame ? frame->getActiveDVEDialog() : nullptr;
}

moComponent_c* uiModelDoc_c::findComponentByName(const CString& name) const {
    return m_model ? m_model->findComponentByName(name) : nullptr;
}

namespace {
constexpr int kMsgDocumentNotSaved = 90003;

// Route sub-assemblies whose parts the document being copied does not name
// (see uiCopyNamesOnly_c).
std::set<const moModel_c*>& namedOnlyByFile() {
    static auto* models = new std::set<const moModel_c*>;
    return *models;
}

void filesInUse(const moModel_c* m, std::set<std::wstring>* files, int depth = 0) {
    if (!m || depth > 32) return;
    for (const moComponent_c* c : m->getComponents()) {
        files->insert(lowerW(winFiles_c::get().absolute(c->file().str())));
        if (!namedOnlyByFile().count(c->getModel(0))) filesInUse(c->getModel(0), files, depth + 1);
    }
}

// Every file a document read or written in this session names: a route's
// part file among them stays when the route's document is later closed
// unsaved.
std::set<std::wstring>& filesSavedDocumentsName() {
    static auto* files = new std::set<std::wstring>;
    return *files;
}

docData_s docDataOf(moModel_c* model, int type, const CString& title,
                    const std::map<std::wstring, std::string>& storages, bool editLDR) {
    docData_s data;
    data.type = type;
    data.title = title;
    data.model = model;
    data.storages = storages;
    data.editLDR = editLDR;
    return data;
}

// The log line of a save, and the message of a refused one. Answers ok.
int toldSave(int ok, const CString& path, const std::string& why) {
    const std::wstring abs = winFiles_c::get().absolute(path.str());
    // A save made under the application's save flag says so.
    hostLogLine((ok ? "document saved " : "document not saved ") + toUtf8(abs) + (ok ? std::string() : ": " + why) +
                (am_GetSaveFlag() ? " (save flag 1)" : ""));
    if (!ok)
        ui_MessageBox(ut_FormatString1(kMsgDocumentNotSaved, CString(abs + L": " + fromUtf8(why))), MB_ICONEXCLAMATION);
    return ok;
}

int saveModel(moModel_c* model, int type, const CString& title, const std::map<std::wstring, std::string>& storages,
              bool editLDR, const CString& path) {
    if (path.IsEmpty()) return 0;
    docData_s data = docDataOf(model, type, title, storages, editLDR);
    std::string why;
    int ok = saveDocumentFile(path.str(), data, &why) ? 1 : 0;
    data.model = nullptr;
    if (ok) filesInUse(model, &filesSavedDocumentsName());
    return toldSave(ok, path, why);
}

// Whether the document would be written; a refusal is told as a save's.
int wouldSave(moModel_c* model, int type, const CString& title, const std::map<std::wstring, std::string>& storages,
              bool editLDR, const CString& path) {
    docData_s data = docDataOf(model, type, title, storages, editLDR);
    std::string why;
    const bool ok = documentWouldSave(path.str(), data, &why);
    data.model = nullptr;
    return ok ? 1 : toldSave(0, path, why);
}
}  // namespace

namespace {
// The streams a route sub-assembly's own file keeps: written when the route
// was saved from its own document (a harness rebuilt there keeps its lists
// in them). The plant reads none of them, and writes them back as they are
// when it writes the route.
std::map<std::wstring, std::string> storagesInFile(const CString& file) {
    std::map<std::wstring, std::string> out;
    std::string bytes;
    if (!readFileBytes(file.str(), bytes)) return out;
    const nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    if (!j.is_object() || !j.contains("storages") || !j["storages"].is_object()) return out;
    for (const auto& item : j["storages"].items())
        if (item.value().is_string()) out[fromUtf8(item.key())] = item.value().get<std::string>();
    return out;
}

constexpr int kMsgFileConverted = 24927;

// A document an older host saved is converted as it is written: the user
// agrees first, unless he asked not to be asked again. "No" writes nothing.
bool conversionAgreed() {
    int answer = mfcutAdvancedMessageBox_c::storedAnswer(kAskFileConverted);
    if (answer == -1) {
        mfcutAdvancedMessageBox_c box(kAskFileConverted, kMsgFileConverted, MB_YESNO | MB_ICONQUESTION);
        answer = box.DoModal();
        if (box.isDontAskAgainTicked()) mfcutAdvancedMessageBox_c::storeAnswer(kAskFileConverted, answer);
    }
    return answer == IDYES;
}
}  // namespace

uiCopyNamesOnly_c::uiCopyNamesOnly_c(const std::vector<const moModel_c*>& routeAsms) {
    namedOnlyByFile().insert(routeAsms.begin(), routeAsms.end());
}

uiCopyNamesOnly_c::~uiCopyNamesOnly_c() {
    namedOnlyByFile().clear();
}

int uiModelDoc_c::saveCopyAs(const CString& path) {
    if (getVersionNumber() < kCurrentVersion && !conversionAgreed()) {
        hostLogLine("document not converted " + toUtf8(path.str()));
        return 0;
    }
    // The streams of a route deleted since are not written. The document
    // lets go of them only once it is itself saved: a copy, or a save that
    // failed, leaves them for the deletion's undo to find.
    std::map<std::wstring, std::string> streams = m_storages;
    const int gone = dropNodesOfGoneComponents(m_model, &streams);
    bool ldr = isAssemblyDoc() && static_cast<uiAssemblyDoc_c*>(this)->isEditLDR();
    if (!saveModel(m_model, m_docType, GetTitle(), streams, ldr, path)) return 0;
    const std::wstring own = GetPathName().IsEmpty() ? std::wstring() : winFiles_c::get().absolute(GetPathName().str());
    if (gone && lowerW(own) == lowerW(winFiles_c::get().absolute(path.str()))) {
        m_storages = std::move(streams);
        hostLogLine("route streams dropped " + std::to_string(gone));
    }
    return 1;
}

namespace {
// The part files the route made that no open document uses any more go
// (pipes a rebuild or a slope replaced): only those the route named itself,
// and none of `alsoUsed`.
void removeUnusedGeneratedParts(moFabricatedRoute_c* route, const std::set<std::wstring>& alsoUsed = {}) {
    if (!route || route->generatedPartFiles().empty()) return;
    std::set<std::wstring> used = alsoUsed;
    for (uiModelDoc_c* d : am_GetApp()->documents()) filesInUse(d->getModel(), &used);
    std::vector<std::wstring> kept;
    for (const std::wstring& f : route->generatedPartFiles()) {
        if (used.count(lowerW(winFiles_c::get().absolute(f)))) kept.push_back(f);
        else if (fileSizeOf(f) >= 0) DeleteFileW(f.c_str());
    }
    route->setGeneratedPartFiles(std::move(kept));
}

// A free name in `folder` for a part file named as `file`: numbered when a
// file of that name is already there (another document's).
CString freePartPath(const CString& folder, const CString& file, CString* title) {
    const suFullPath_c name(file);
    *title = name.getName();
    CString to = folder + L"\\" + name.getNameWithExt();
    for (int n = 2; fileSizeOf(to.str()) >= 0; ++n) {
        *title = name.getName() + L"_" + CString(std::to_wstring(n).c_str());
        to = folder + L"\\" + *title + name.getExtension();
    }
    return to;
}

// A part component of a route given another file for the time a copy of
// the route is written, and given its own back afterwards.
struct partFileSwap_s {
    moComponent_c* comp;
    CString file;
};

// Parts a route made in this session's temporary folder (pipes, tubes,
// cables and coverings made while its plant had no file of its own) are
// saved beside the route's document, which names them there from now on:
// the temporary folder goes with the session, and a route opened again
// reads its parts at once. A harness's own cable and covering parts, which
// the session changes after making them (their bodies, the route kind they
// carry), are saved where they lie. For a copy of the route (`swaps` given)
// every part the route made (a harness's, and the pipes and tubes with the
// session's lengths) is saved beside the copy instead, which names them
// there until `swaps` is undone: the route's own files stay as they were,
// and the route's later saves neither change nor delete the copy's.
int keepMadePartsWithRoute(moModel_c* routeAsm, const CString& routeFile,
                           std::vector<partFileSwap_s>* swaps = nullptr) {
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(routeAsm)->getRoute();
    if (!route) return 1;
    const std::wstring temp = lowerW(winFiles_c::get().absolute(winFiles_c::get().tempFolder()));
    const CString folder = suFullPath_c(CString(winFiles_c::get().absolute(routeFile.str()))).getDirectory();
    std::vector<std::wstring> made = route->generatedPartFiles();
    std::set<std::wstring> madeHere;
    std::map<std::wstring, CString> copied;
    if (route->isElectricalRoute() || swaps)
        for (const std::wstring& f : made) madeHere.insert(lowerW(winFiles_c::get().absolute(f)));
    for (moComponent_c* c : routeAsm->getComponents()) {
        moModel_c* part = c->getModel(0);
        const std::wstring from = lowerW(winFiles_c::get().absolute(c->file().str()));
        if (!part || part->kind() != moModel_c::kindPart) continue;
        const bool inTemp = from.compare(0, temp.size(), temp) == 0;
        if (!inTemp && !(swaps && madeHere.count(from))) {
            if (madeHere.count(from) && !saveModel(part, 1, suFullPath_c(c->file()).getName(), {}, false, c->file()))
                return 0;
            continue;
        }
        // Pipes cut to one stock length share a part file: it is written
        // once and every pipe that used it names that one copy.
        CString to;
        if (auto it = copied.find(from); it != copied.end()) {
            to = it->second;
        } else {
            CString title;
            to = freePartPath(folder, c->file(), &title);
            if (!saveModel(part, 1, title, {}, false, to)) return 0;
            copied.emplace(from, to);
        }
        if (inTemp) hostLog_c::get().addW(L"part kept with route " + c->name().str() + L" at " + to.str());
        else swaps->push_back({c, c->file()});
        for (std::wstring& f : made)
            if (lowerW(winFiles_c::get().absolute(f)) == from) f = to.str();
        c->setFile(to);
        part->setPathName(to);
    }
    route->setGeneratedPartFiles(std::move(made));
    return 1;
}
}  // namespace

namespace {
// A route sub-assembly's file can be open twice: in its plant and as a
// document of its own, each with its own copy. Every write of a file in the
// session gives it a new version; each document knows the version its copy
// was read or last written at. A plant's save does not write its copy over
// a file another document saved since: the designer's later work is kept.
std::map<std::wstring, long>& fileVersions() {
    static auto* versions = new std::map<std::wstring, long>;
    return *versions;
}

std::map<const uiModelDoc_c*, std::map<std::wstring, long>>& versionsDocumentsHold() {
    static auto* held = new std::map<const uiModelDoc_c*, std::map<std::wstring, long>>;
    return *held;
}

std::wstring fileKey(const CString& path) {
    return lowerW(winFiles_c::get().absolute(path.str()));
}

void noteFileWritten(const uiModelDoc_c* by, const CString& path) {
    static long last = 0;
    const std::wstring key = fileKey(path);
    fileVersions()[key] = ++last;
    if (by) versionsDocumentsHold()[by][key] = last;
}

void noteFilesRead(const uiModelDoc_c* by, const std::vector<CString>& paths) {
    for (const CString& p : paths) {
        const std::wstring key = fileKey(p);
        auto it = fileVersions().find(key);
        versionsDocumentsHold()[by][key] = it == fileVersions().end() ? 0 : it->second;
    }
}

// What a document's copy of a route sub-assembly and the route's file held
// when the document read the file or last wrote it: a plant's save tells
// from them which of the two changed since.
struct heldRoute_s {
    size_t copy = 0;
    size_t file = 0;
};

std::map<const uiModelDoc_c*, std::map<std::wstring, heldRoute_s>>& routesDocumentsHold() {
    static auto* held = new std::map<const uiModelDoc_c*, std::map<std::wstring, heldRoute_s>>;
    return *held;
}

// The route sub-assembly's copy as it would be written, without the streams
// its file keeps (those come from the file, not from the copy).
size_t routeCopyHash(moModel_c* routeAsm, const CString& file) {
    docData_s data = docDataOf(routeAsm, 2, suFullPath_c(file).getName(), {}, false);
    const std::string bytes = documentBytes(data, winFiles_c::get().absolute(file.str()));
    data.model = nullptr;
    return std::hash<std::string>{}(bytes);
}

size_t fileHash(const CString& file) {
    std::string bytes;
    return readFileBytes(file.str(), bytes) ? std::hash<std::string>{}(bytes) : 0;
}

void noteRouteHeld(const uiModelDoc_c* by, moModel_c* routeAsm, const CString& file) {
    routesDocumentsHold()[by][fileKey(file)] = {routeCopyHash(routeAsm, file), fileHash(file)};
}

// Whether the document changed its copy of the route, and whether the file
// changed, since the document read or wrote it. A route the document took
// in later has no record: its copy is its own.
bool routeCopyChanged(const uiModelDoc_c* doc, moModel_c* routeAsm, const CString& file) {
    auto held = routesDocumentsHold().find(doc);
    if (held == routesDocumentsHold().end()) return true;
    auto it = held->second.find(fileKey(file));
    return it == held->second.end() || it->second.copy != routeCopyHash(routeAsm, file);
}

bool routeFileChanged(const uiModelDoc_c* doc, const CString& file) {
    auto held = routesDocumentsHold().find(doc);
    if (held == routesDocumentsHold().end()) return true;
    auto it = held->second.find(fileKey(file));
    return it == held->second.end() || it->second.file != fileHash(file);
}

// Whether another document wrote the file after this one's copy was read.
// A copy the document took in later (a route dropped or inserted) is its
// own to write.
bool writtenSinceRead(const uiModelDoc_c* doc, const CString& path) {
    const std::wstring key = fileKey(path);
    auto written = fileVersions().find(key);
    auto held = versionsDocumentsHold().find(doc);
    if (written == fileVersions().end() || held == versionsDocumentsHold().end()) return false;
    auto mine = held->second.find(key);
    return mine != held->second.end() && written->second > mine->second;
}
}  // namespace

void removeUnsavedRouteParts(uiModelDoc_c* closing) {
    // A closed document's copies are gone with it.
    versionsDocumentsHold().erase(closing);
    routesDocumentsHold().erase(closing);
    moModel_c* model = closing ? closing->getModel() : nullptr;
    // A route assembly open as a document of its own is its route's too.
    if (moFabricatedRoute_c* own = routeOfModel(model)) removeUnusedGeneratedParts(own, filesSavedDocumentsName());
    forEachRouteNode(model, [](moComponent_c*, moFabricatedRoute_c* route, const std::wstring&) {
        removeUnusedGeneratedParts(route, filesSavedDocumentsName());
    });
}

namespace {
void routeAssembliesBelow(moModel_c* m, std::vector<std::pair<moModel_c*, CString>>* out, std::set<moModel_c*>* seen);
}

void forgetFilesDocumentsNamed() {
    filesSavedDocumentsName().clear();
}

void noteFilesOpenedDocumentNames(uiModelDoc_c* opened) {
    if (!opened) return;
    filesInUse(opened->getModel(), &filesSavedDocumentsName());
    std::vector<std::pair<moModel_c*, CString>> subs;
    std::set<moModel_c*> seen;
    routeAssembliesBelow(opened->getModel(), &subs, &seen);
    std::vector<CString> read = {opened->GetPathName()};
    for (const auto& [sub, file] : subs) {
        read.push_back(file);
        noteRouteHeld(opened, sub, file);
    }
    noteFilesRead(opened, read);
}

namespace {
// The route sub-assemblies of a model, also those below its plain
// sub-assemblies (a skid holding its own route), each once, with the file
// it is written to.
void routeAssembliesBelow(moModel_c* m, std::vector<std::pair<moModel_c*, CString>>* out, std::set<moModel_c*>* seen) {
    if (!m) return;
    for (moComponent_c* c : m->getComponents()) {
        moModel_c* sub = c->getModel(0);
        if (!sub || !seen->insert(sub).second) continue;
        if (isRouteAssembly(sub)) out->push_back({sub, sub->pathName().IsEmpty() ? c->file() : sub->pathName()});
        else if (sub->kind() == moModel_c::kindAssembly) routeAssembliesBelow(sub, out, seen);
    }
}
}  // namespace

int uiModelWouldSave(moModel_c* model, const CString& path) {
    if (!model || path.IsEmpty()) return 0;
    const int type = model->kind() == moModel_c::kindAssembly ? 2 : 1;
    return wouldSave(model, type, suFullPath_c(path).getName(), {}, false, path);
}

int uiCopyWouldSave(uiModelDoc_c* doc, const CString& path) {
    if (!doc || path.IsEmpty()) return 0;
    const bool ldr = doc->isAssemblyDoc() && static_cast<uiAssemblyDoc_c*>(doc)->isEditLDR();
    return wouldSave(doc->getModel(), doc->docType(), doc->GetTitle(), doc->storages(), ldr, path);
}

int uiRouteFileIsCurrent(moModel_c* routeAsm, const CString& file) {
    std::string onDisk;
    if (!routeAsm || !readFileBytes(file.str(), onDisk)) return 0;
    docData_s data = docDataOf(routeAsm, 2, suFullPath_c(file).getName(), storagesInFile(file), false);
    const std::string now = documentBytes(data, winFiles_c::get().absolute(file.str()));
    data.model = nullptr;
    return now == onDisk ? 1 : 0;
}

int uiSaveRouteAt(moModel_c* routeAsm, const CString& file, const CString& to) {
    if (!routeAsm || !isRouteAssembly(routeAsm)) return 0;
    moFabricatedRoute_c* route = static_cast<moRouteAssembly_c*>(routeAsm)->getRoute();
    const std::vector<std::wstring> made = route ? route->generatedPartFiles() : std::vector<std::wstring>();
    std::vector<partFileSwap_s> swaps;
    int ok = keepMadePartsWithRoute(routeAsm, to, &swaps);
    if (ok) ok = saveModel(routeAsm, 2, suFullPath_c(to).getName(), storagesInFile(file), false, to);
    // The route names its own parts again; the copy keeps its copies.
    if (!swaps.empty()) {
        for (const partFileSwap_s& w : swaps) {
            w.comp->setFile(w.file);
            if (moModel_c* part = w.comp->getModel(0)) part->setPathName(w.file);
        }
        std::vector<std::wstring> back = made;
        if (route) {
            // Parts moved out of the temporary folder keep their new place.
            const std::vector<std::wstring> now = route->generatedPartFiles();
            for (size_t i = 0; i < back.size() && i < now.size(); ++i) {
                bool swapped = false;
                for (const partFileSwap_s& w : swaps)
                    swapped = swapped || lowerW(winFiles_c::get().absolute(w.file.str())) ==
                                             lowerW(winFiles_c::get().absolute(back[i]));
                if (!swapped) back[i] = now[i];
            }
            route->setGeneratedPartFiles(std::move(back));
        }
    }
    return ok;
}

int uiModelDoc_c::save() {
    if (GetPathName().IsEmpty() || am_FileSaveRefused(GetPathName())) return 0;
    // Another document (the plant holding this route) wrote this document's
    // file after its copy was read: the copy is older than the file and is
    // not written over it, as the plant does not write over a route saved
    // from its own document.
    if (writtenSinceRead(this, GetPathName()))
        return toldSave(0, GetPathName(), "written since it was opened, by another document; open it again");
    std::vector<std::pair<moModel_c*, CString>> routeAssemblies;
    std::set<moModel_c*> seen;
    routeAssembliesBelow(m_model, &routeAssemblies, &seen);
    // Every document of the plant is checked before any is written: a
    // refusal leaves all their files as they were.
    for (const auto& [sub, file] : routeAssemblies) {
        // The route's own document saved it since this plant read it, and
        // both changed it: neither copy is written over the other.
        if (writtenSinceRead(this, file) && routeFileChanged(this, file) && routeCopyChanged(this, sub, file))
            return toldSave(0, GetPathName(),
                            "route " + toUtf8(winFiles_c::get().absolute(file.str())) +
                                " was saved from its own document since this plant read it, and both changed it; "
                                "neither is written over the other (open the plant again to take the saved route)");
        if (!wouldSave(sub, 2, suFullPath_c(file).getName(), storagesInFile(file), false, file)) return 0;
    }
    if (!uiCopyWouldSave(this, GetPathName())) return 0;
    // The conversion of a document an older host saved is agreed before any
    // file is written, and not asked again by the document's own write.
    if (getVersionNumber() < kCurrentVersion && !conversionAgreed()) {
        hostLogLine("document not converted " + toUtf8(GetPathName().str()));
        return 0;
    }
    suLockAnswer_c agreed(kAskFileConverted, IDYES);
    std::vector<moFabricatedRoute_c*> routes;
    if (moFabricatedRoute_c* own = routeOfModel(m_model)) routes.push_back(own);
    for (const auto& [sub, file] : routeAssemblies) {
        // The route's own document saved it since: its file is left as it
        // is when this plant changed nothing in its copy. When the plant
        // changed it (and the file holds what the plant read), the plant's
        // newer copy is written.
        if (writtenSinceRead(this, file) && !routeCopyChanged(this, sub, file)) {
            hostLogLine("sub-assembly not written over the newer file " +
                        toUtf8(winFiles_c::get().absolute(file.str())));
            continue;
        }
        routes.push_back(static_cast<moRouteAssembly_c*>(sub)->getRoute());
        if (!keepMadePartsWithRoute(sub, file)) return 0;
        // A file that already holds the plant's copy is left as it is: the
        // route's own document, open with edits of its own, can still save.
        if (uiRouteFileIsCurrent(sub, file)) {
            filesInUse(sub, &filesSavedDocumentsName());
            noteRouteHeld(this, sub, file);
            continue;
        }
        if (!saveModel(sub, 2, suFullPath_c(file).getName(), storagesInFile(file), false, file)) return 0;
        noteFileWritten(this, file);
        noteRouteHeld(this, sub, file);
    }
    if (!saveCopyAs(GetPathName())) return 0;
    noteFileWritten(this, GetPathName());
    // The pipes' part files the session wrote hold the lengths of the routes
    // saved (another pipe's rebuild or an undone cut may have left another),
    // and are this save's from now on: closing without a later save keeps
    // them. A file the session did not write holds what was opened or saved.
    for (moFabricatedRoute_c* r : routes)
        for (moFabRoutePipeRef_c* pipe : r ? r->getPipes() : std::vector<moFabRoutePipeRef_c*>())
            if (pipe->getComponent() && pipe->getLength() > 0 &&
                moLocalPartFile_c::writtenSinceSaved(pipe->getPathName()) &&
                !moLocalPartFile_c::setLength(pipe->getPathName(), pipe->getLength()))
                hostLogLine("pipe length not written at save " +
                            toUtf8(winFiles_c::get().absolute(pipe->getPathName().str())));
    moLocalPartFile_c::keepPartFilesOf(m_model);
    SetModifiedFlag(0);
    // The file on disk is this host's now.
    setVersionNumber(kCurrentVersion);
    // Only once the plant is saved: documents of parts the route deleted are
    // closed unsaved, and the part files the route made that nothing uses now
    // go. A refused save leaves the old files naming parts that are all there.
    std::vector<uiModelDoc_c*> dropped;
    for (uiModelDoc_c* d : am_GetApp()->documents())
        if (d != this && d->getSaveOption() == kSaveOptionDrop) dropped.push_back(d);
    for (uiModelDoc_c* d : dropped) {
        hostLogLine("document dropped unsaved " + toUtf8(winFiles_c::get().absolute(d->GetPathName().str())));
        am_GetApp()->closeDocument(d);
    }
    for (moFabricatedRoute_c* r : routes) removeUnusedGeneratedParts(r);
    return 1;
}

void uiModelDoc_c::OnCloseDocument() {
    am_GetApp()->closeDocument(this);
}

int uiModelDoc_c::iFileSaveAs(const CString& path, int) {
    if (path.IsEmpty()) return 0;
    // The file of another document open in the session is not written over:
    // that document would no longer be what its file holds, and two
    // documents would answer to one name.
    if (uiModelDoc_c* open = am_GetApp()->findDocument(path); open && open != this) {
        hostLogLine("save as refused " + toUtf8(winFiles_c::get().absolute(path.str())) + ": open in another document");
        return 0;
    }
    if (!saveCopyAs(path)) return 0;
    noteFileWritten(this, path);
    SetPathName(path);
    SetTitle(suFullPath_c(path).getName());
    if (m_model) m_model->setPathName(path);
    SetModifiedFlag(0);
    return 1;
}

int uiModelDoc_c::DoSave(moModel_c* model, const CString& path) {
    if (!model) return 0;
    // A route assembly written on its own (the copy of a plant that never
    // saved it) takes its made parts out of the session's temporary folder
    // as the plant's save does.
    if (isRouteAssembly(model) && !keepMadePartsWithRoute(model, path)) return 0;
    const int type = model->kind() == moModel_c::kindAssembly ? 2 : 1;
    if (!saveModel(model, type, suFullPath_c(path).getName(), {}, false, path)) return 0;
    model->setPathName(path);
    return 1;
}

moModel_c* uiModelDoc_c::modelForInsert(const CString& file, std::string* why) {
    docData_s data;
    uiModelDoc_c* open = am_GetApp()->findDocument(file);
    if (open && open->getModel()) {
        docData_s state;
        state.type = open->docType();
        state.title = open->GetTitle();
        state.model = open->getModel();
        const std::wstring abs = winFiles_c::get().absolute(file.str());
        const std::string bytes = documentBytes(state, abs);
        state.model = nullptr;
        if (!readDocument(bytes, abs, &data, why)) return nullptr;
    } else if (!loadDocumentFile(file.str(), &data, why)) {
        return nullptr;
    }
    data.model->setPathName(file);
    // A route inserted elsewhere takes none of the fittings of the
    // assembly it came from.
    if (isRouteAssembly(data.model))
        if (moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(data.model)->getRoute())
            r->takeParentFittingRefs();
    return data.model;
}

int uiAssemblyDoc_c::EditRebuild(int, int, int, int, int) {
    std::vector<moModel_c*> models;
    if (moComponent_c* target = getEditTargetComponent()) {
        models.push_back(target->getModel(0));
        models.push_back(target->parent());
    }
    models.push_back(getModel());
    std::vector<moModel_c*> done;
    for (moModel_c* m : models) {
        if (!m || std::find(done.begin(), done.end(), m) != done.end()) continue;
        done.push_back(m);
        m->markNode(1, 0, 0);
        if (moConfigurationMgr_c* mgr = m->configurationMgr()) mgr->clearNeedsRebuildAll();
    }
    hostLogLine("edit rebuild " + toUtf8(GetTitle().str()));
    return 1;
}

void uiAssemblyDoc_c::rawHandlePendingNotification(int, int) {
    uiNotifyObject_c* notes = getNotificationObject();
    const int rebuildWaits = notes->isPending(uiNotifyRebuildPending);
    const int dropped = notes->isPending(uiNotifyFileDropped);
    notes->processPending();
    // The model waiting for its rebuild is rebuilt: the document is
    // configured, its configurations built again.
    if (rebuildWaits) iConfigure(nullptr, 1, 0, 1, 0, 1, false);
    // The dropped file's component takes its place in the tree.
    if (dropped) uiBrowserMgr_c::buildTree(this, nullptr, 0, 0, true);
}

void uiAssemblyDoc_c::ElectricalDataUpdateNotify(int kind) {
    ++m_electricalUpdates;
    hostLogLine("electrical data updated " + toUtf8(GetTitle().str()) + " " + std::to_string(kind));
}

int uiAssemblyDoc_c::FeatureEditPreNotify(IDispatch* feature) {
    if (!feature) return 0;
    ++m_featureEditPreNotifies;
    hostLogLine("feature edit pre-notify " + toUtf8(GetTitle().str()));
    hostDocumentEvents_c::featureEditPreNotify(this, feature);
    return 1;
}

int uiAssemblyDoc_c::iConfigure(const CString*, int, int, int, int, int, bool) {
    // The update rebuilds the model's configurations: none is left waiting,
    // and the active one is built.
    if (moModel_c* m = getModel())
        if (moConfigurationMgr_c* mgr = m->configurationMgr()) {
            mgr->clearNeedsRebuildAll();
            if (const auto* active = mgr->getConfiguration(mgr->getActiveIndex()); active && active->buildState != 0)
                mgr->setBuildState(mgr->getActiveIndex(), 0);
        }
    hostLogLine("document configured " + toUtf8(GetTitle().str()));
    return 1;
}

int uiAssemblyDoc_c::showConfigForFlatRoute(const CString& oldConfig, const CString& newConfig, const CString&) {
    moConfigurationMgr_c* mgr = getModel() ? getModel()->configurationMgr() : nullptr;
    if (!mgr || !mgr->setCurConfig(newConfig)) return 0;
    hostLog_c::get().addW(L"configuration shown for flattened route " + newConfig.str() + L" (was " + oldConfig.str() +
                          L")");
    return 1;
}

void uiAssemblyDoc_c::postProcessFeatureEdit(uiModelDoc_c* editDoc, unsigned flags, int, int, int, int) {
    uiFeatureEditRecord_c::record(this, flags);
    if (editDoc) editDoc->doPostProcessEdit(1, 1, 0);
}

int uiModelDoc_c::iShowConfiguration(const CString& name, int, int, int, int, int) {
    moModel_c* model = getModel();
    moConfigurationMgr_c* configs = model ? model->configurationMgr() : nullptr;
    if (!configs || configs->getConfigFromList(name) < 0) return 0;
    if (configs->getActiveName().CompareNoCase(name.GetString()) != 0) configs->setCurConfig(name);
    // Components sit where the configuration places them.
    for (moComponent_c* c : model->getComponents()) {
        mgXform_c placement;
        if (c && configs->getComponentPlacement(configs->getActiveIndex(), c->name(), &placement))
            c->setTransform(placement);
    }
    showFlattenedRoutesOfConfiguration(model, name);
    hostLogLine("configuration shown " + toUtf8(name.str()));
    return 1;
}

void uiModelDoc_c::setDetailMask(int mask, int on) {
    m_detailMasks[mask] = on;
    hostLogLine("detail mask " + std::to_string(mask) + " set " + std::to_string(on));
}

int uiModelDoc_c::getDetailMask(int mask) const {
    auto it = m_detailMasks.find(mask);
    return it == m_detailMasks.end() ? 0 : it->second;
}
