// Local part files of the route's pipes and the insertion of part files as
// components of the route assembly.
#include "app/CAmApp.h"
#include "app/auAm.h"
#include "app/messageBox.h"
#include "app/suFileUtils.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moAssembly.h"
#include "model/moBaseConfiguration.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "rebuild/openModelCache.h"
#include "rebuild/partLength.h"
#include "rebuild/rebuildIds.h"
#include "rebuild/rtuiConfListDlg.h"
#include "resources/stringTable.h"
#include "routedoc/routeAssemblyModel.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeFileHelpers.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteLibrary.h"
#include "routing/moRouteType.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/uiAssemblyAddExistingModelCmd.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoNotSupported.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace rebuildIds;

namespace {
// The host's marker of virtual components, and its form inside a sub-assembly name.
constexpr const wchar_t* kVirtualCompFlag = L"^";
constexpr const wchar_t* kVirtualCompSubAsmFlag = L"~";

std::wstring lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(c));
    return s;
}
std::wstring fileNameOf(const std::wstring& path) {
    size_t at = path.find_last_of(L"\\/");
    return at == std::wstring::npos ? path : path.substr(at + 1);
}
std::wstring titleOf(const std::wstring& path) {
    std::wstring n = fileNameOf(path);
    size_t dot = n.rfind(L'.');
    return dot == std::wstring::npos ? n : n.substr(0, dot);
}
std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    wchar_t last = folder.back();
    return last == L'\\' || last == L'/' ? folder + name : folder + L"\\" + name;
}
bool fileThere(const std::wstring& path) {
    uint32_t a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}
// One of the identifiers of a library part that fit the run: the only one,
// else the person's choice, except in play-back and regression runs, where
// the first is taken. 0 when there is none or the person cancelled.
int chooseIdentifier(std::vector<CString>& ids, CString* chosen) {
    if (ids.empty()) return 0;
    *chosen = ids.front();
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    if (ids.size() == 1 || !app || app->isPlayBackOn(false) || app->isRegressionTestOn()) return 1;
    rtuiConfListDlg_c dlg(CString(), CString(), nullptr);
    dlg.m_names = &ids;
    dlg.setInitialSelection(0);
    if (dlg.DoModal() != 1) return 0;
    *chosen = dlg.m_selected;
    return 1;
}
// The configurations of a library part with their properties, read from
// its document: the one open in the host as it stands, else the file opened
// for the read (left in the background) and closed again. 0 when the file
// is not there or does not open as a model with configurations.
int readLibraryConfigurations(const CString& libFile, std::vector<moRouteLibrary_c::config_s>* configs) {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    if (!app || !fileThere(winFiles_c::get().absolute(libFile.str()))) return 0;
    int wasOpen = 1;
    uiModelDoc_c* doc = app->startFileOpen(0, libFile, 1, &wasOpen);
    if (!doc) return 0;
    moConfigurationMgr_c* mgr = doc->getModel() ? doc->getModel()->configurationMgr() : nullptr;
    if (mgr)
        for (int i = 0; i < mgr->count(); ++i)
            if (const moConfigurationMgr_c::configuration_s* c = mgr->getConfiguration(i))
                configs->push_back({c->name, c->properties});
    if (!wasOpen) doc->OnCloseDocument();
    return mgr ? 1 : 0;
}
}  // namespace

namespace {
double g_pipeCutLength = 0.0;
}  // namespace

pipeCutLengthScope_s::pipeCutLengthScope_s(double length) : m_before(g_pipeCutLength) {
    g_pipeCutLength = length;
}
pipeCutLengthScope_s::~pipeCutLengthScope_s() {
    g_pipeCutLength = m_before;
}
double pipeCutLengthScope_s::wanted() {
    return g_pipeCutLength;
}

std::wstring partFileKey(const CString& path) {
    return lower(winFiles_c::get().absolute(path.str()));
}

namespace {
pipeFileIndex_c* g_pipeFiles = nullptr;
}  // namespace

struct pipeFileIndex_c::impl_s {
    // Part file key -> the cut lengths of the pipes with a component on it.
    std::map<std::wstring, std::multiset<double>> lengthsOnFile;
    // Library part name (lower case) and identifier -> the pipes with a
    // component and a part file, in groups of one cut length: a group's key
    // is the length of its first pipe, its pipes lie within kSameCutLength
    // of it, by their place in the route. Most pipes of a route share a few
    // lengths: the first of a length that has its file is found without a
    // walk of every pipe of that length.
    using lengthGroup_t = std::map<size_t, std::pair<double, moFabRoutePipeRef_c*>>;
    std::map<std::pair<std::wstring, std::wstring>, std::map<double, lengthGroup_t>> byPart;
    void addCandidate(moFabRoutePipeRef_c* p, size_t place) {
        auto& groups = byPart[{lower(p->getLibraryFileName().str()), p->getPipeIdentifier().str()}];
        const double length = p->getLength();
        auto g = groups.lower_bound(length - kSameCutLength);
        if (g == groups.end() || g->first > length + kSameCutLength) g = groups.emplace(length, lengthGroup_t()).first;
        g->second.emplace(place, std::pair{length, p});
    }
    // Each pipe's place in the route.
    std::map<const moFabRoutePipeRef_c*, size_t> order;
};

pipeFileIndex_c::pipeFileIndex_c(moFabricatedRoute_c* route) : m(new impl_s), m_route(route), m_outer(g_pipeFiles) {
    const std::vector<moFabRoutePipeRef_c*> none;
    const std::vector<moFabRoutePipeRef_c*>& pipes = route ? route->getPipes() : none;
    for (size_t i = 0; i < pipes.size(); ++i) {
        moFabRoutePipeRef_c* p = pipes[i];
        m->order[p] = i;
        if (!p->getComponent()) continue;
        m->lengthsOnFile[partFileKey(p->getPathName())].insert(p->getLength());
        if (p->getPathName().IsEmpty()) continue;
        m->addCandidate(p, i);
    }
    g_pipeFiles = this;
}

pipeFileIndex_c::~pipeFileIndex_c() {
    g_pipeFiles = m_outer;
    delete m;
}

pipeFileIndex_c* pipeFileIndex_c::of(const moFabricatedRoute_c* route) {
    for (pipeFileIndex_c* i = g_pipeFiles; i; i = i->m_outer)
        if (i->m_route == route) return i;
    return nullptr;
}

bool pipeFileIndex_c::holdsOtherLength(const std::wstring& key, double length) const {
    auto it = m->lengthsOnFile.find(key);
    if (it == m->lengthsOnFile.end() || it->second.empty()) return false;
    return *it->second.begin() < length - kSameCutLength || *it->second.rbegin() > length + kSameCutLength;
}

moFabRoutePipeRef_c* pipeFileIndex_c::firstFileOfLength(const CString& libName, const CString& identifier,
                                                        double length) const {
    auto part = m->byPart.find({lower(libName.str()), identifier.str()});
    if (part == m->byPart.end()) return nullptr;
    // The groups that may hold pipes of this length (a group's pipes lie
    // within kSameCutLength of its key); in each, the first in the route's
    // order whose file is there and holds this length only, and of those
    // the first.
    std::pair<size_t, moFabRoutePipeRef_c*> first{0, nullptr};
    for (auto g = part->second.lower_bound(length - 2 * kSameCutLength);
         g != part->second.end() && g->first <= length + 2 * kSameCutLength; ++g)
        for (const auto& [order, candidate] : g->second) {
            if (first.second && order >= first.first) break;
            moFabRoutePipeRef_c* p = candidate.second;
            if (std::fabs(candidate.first - length) > kSameCutLength || p->getPathName().IsEmpty()) continue;
            if (fileThere(p->getPathName().str()) && !holdsOtherLength(partFileKey(p->getPathName()), length)) {
                first = {order, p};
                break;
            }
        }
    return first.second;
}

void pipeFileIndex_c::added(moFabRoutePipeRef_c* pipe) {
    if (!pipe || m->order.count(pipe)) return;
    const size_t place = m->order.size();
    m->order[pipe] = place;
    if (!pipe->getComponent()) return;
    m->lengthsOnFile[partFileKey(pipe->getPathName())].insert(pipe->getLength());
    if (pipe->getPathName().IsEmpty()) return;
    m->addCandidate(pipe, place);
}

void pipeFileIndex_c::movedToFile(moFabRoutePipeRef_c* pipe, const std::wstring& fromKey) {
    if (!pipe || !pipe->getComponent()) return;
    auto from = m->lengthsOnFile.find(fromKey);
    if (from != m->lengthsOnFile.end())
        if (auto one = from->second.find(pipe->getLength()); one != from->second.end()) from->second.erase(one);
    m->lengthsOnFile[partFileKey(pipe->getPathName())].insert(pipe->getLength());
    // One that had no part file becomes a candidate for its length.
    auto place = m->order.find(pipe);
    if (fromKey != partFileKey(CString()) || place == m->order.end() || pipe->getPathName().IsEmpty()) return;
    m->addCandidate(pipe, place->second);
}

moFabRoutePipeRef_c* firstPipeFileOfLength(moFabricatedRoute_c* route, const CString& libName,
                                           const CString& identifier, double length) {
    if (!route || identifier.IsEmpty() || !(length > 0.0)) return nullptr;
    if (const pipeFileIndex_c* index = pipeFileIndex_c::of(route))
        return index->firstFileOfLength(libName, identifier, length);
    auto holdsOnly = [&](const std::wstring& key) {
        for (moFabRoutePipeRef_c* other : route->getPipes())
            if (other->getComponent() && partFileKey(other->getPathName()) == key &&
                std::fabs(other->getLength() - length) > kSameCutLength)
                return false;
        return true;
    };
    for (moFabRoutePipeRef_c* p : route->getPipes()) {
        if (!p->getComponent() || p->getPathName().IsEmpty() || p->getLibraryFileName().CompareNoCase(libName) != 0 ||
            p->getPipeIdentifier() != identifier || std::fabs(p->getLength() - length) > kSameCutLength)
            continue;
        const std::wstring key = partFileKey(p->getPathName());
        if (fileThere(p->getPathName().str()) && holdsOnly(key)) return p;
    }
    return nullptr;
}

void emptyOpenModelCache(std::map<std::wstring, void*>* cache) {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    for (const auto& [key, doc] : *cache) {
        if (!app || !doc || key.rfind(kOpenedByModelCache, 0) != 0) continue;
        // Only while still open: a step may have closed it meanwhile.
        uiModelDoc_c* open = app->findDocument(CString(key.substr(kOpenedByModelCache.size())));
        if (open && open == doc) app->closeDocument(open);
    }
    cache->clear();
}

uiModelDoc_c* uiRouteFab_c::openModelFor(const CString& path) {
    // Kept by full path when a step inserted the part, by file name when
    // the elbow step found its document open.
    for (const std::wstring& key :
         {lower(winFiles_c::get().absolute(path.str())), lower(suFullPath_c(path).getNameWithExt().str())}) {
        auto it = m_openModels.find(key);
        if (it != m_openModels.end() && it->second) return static_cast<uiModelDoc_c*>(it->second);
    }
    return nullptr;
}

void uiRouteFab_c::calcNewPartFolder(CString* folder) {
    CString out;
    uiBaseDoc_c* parent = getParentDoc();
    if (uiEnvironment_c::get()->getBOOL(prefRoutePartsInAssemblyFolder)) {
        // A virtual component has no folder of its own: its new parts go to
        // the working folder, else the system's temporary folder.
        uiAssemblyDoc_c* top = ownTopDocument(this);
        moModel_c* target = top ? top->getEditTargetModel() : nullptr;
        if (target && target->isVirtualComp()) {
            out = am_HasApp() ? am_GetApp()->getCurrentWorkingDirectory() : CString();
            if (out.IsEmpty()) out = su_GetSystemTempDirectory();
        } else if (parent) {
            getDirectoryFromPath(out, parent->GetPathName());
        }
    } else {
        // The virtual-component folder of the parent model, made when
        // missing: it lies beside the parent's document, so a saved plant
        // names parts that are there in the next session. A parent never
        // written has no folder yet: its parts wait in the session's folder
        // until the route is saved, which takes them along.
        uiModelDoc_c* parentModelDoc =
            parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? static_cast<uiModelDoc_c*>(parent) : nullptr;
        out = su_getOrCreateVirtualCompFolder(parentModelDoc ? parentModelDoc->getModel() : nullptr);
        if (out.IsEmpty()) {
            std::wstring f = winFiles_c::get().tempFolder() + L"virtual components";
            CreateDirectoryW(f.c_str());
            out = CString(f);
        }
    }
    if (folder) *folder = out;
}

namespace {
// The top document's current configuration is to be built again before it
// is next shown: it takes the part just inserted.
void markTopConfigurationForRebuild(uiAssemblyDoc_c* top) {
    moConfigurationMgr_c* configs = top && top->getModel() ? top->getModel()->configurationMgr() : nullptr;
    if (configs && configs->getActiveIndex() >= 0) configs->setBuildState(configs->getActiveIndex(), 1);
}
}  // namespace

moComponent_c* uiRouteFab_c::addPartFileAsComponent(const CString& path, int open, const CString& config, int refresh,
                                                    int virtualFlag) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    uiAssemblyDoc_c* top = ownTopDocument(this);
    // A route assembly opened as a document of its own is no component of
    // anything: its parts go into the assembly the document shows.
    moModel_c* routeAsm = routeAssemblyModelOf(route);
    if (!getParentDoc() || !top || !routeAsm) return nullptr;
    // An assembly rolled back above its mates takes no new component.
    if (const moModel_c* assembly = top->getModel();
        assembly && assembly->IsKindOf(RUNTIME_CLASS(moAssembly_c)) &&
        static_cast<const moAssembly_c*>(assembly)->isRolledbackBeforeFirstMateGroup())
        return nullptr;
    // Not while the user inserts a model himself.
    if (uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
        running && running->IsKindOf(RUNTIME_CLASS(uiAssemblyAddExistingModelCmd_c)))
        return nullptr;
    std::wstring key = lower(winFiles_c::get().absolute(path.str()));
    // A model cannot be a component of itself.
    if (key == lower(winFiles_c::get().absolute(getParentDoc()->GetPathName().str()))) {
        ui_MessageBoxId(kMsgIntoItself, MB_ICONEXCLAMATION);
        return nullptr;
    }
    // The part's document: the one this rebuild has at hand, else opened
    // now (hidden: the route's document stays the active one) and kept at
    // hand until the rebuild ends.
    uiModelDoc_c* partDoc = openModelFor(path);
    if (!partDoc) {
        int wasOpen = 1;
        partDoc = am_HasApp() ? am_GetApp()->startFileOpen(0, path, open, &wasOpen) : nullptr;
        if (!partDoc) {
            hostLogLine("part file not inserted " + toUtf8(path.str()));
            return nullptr;
        }
        m_openModels[key] = partDoc;
        if (!wasOpen) m_openModels[kOpenedByModelCache + key] = partDoc;
    }
    const bool openedHere = m_openModels.count(kOpenedByModelCache + key) != 0;
    // Outside a rebuild nothing empties the cache: the call lets go of what
    // it opened.
    struct release_s {
        uiRouteFab_c* self;
        const std::wstring& key;
        ~release_s() {
            if (self->m_rebuildGuard) return;
            std::map<std::wstring, void*> mine;
            for (const std::wstring& k : {key, kOpenedByModelCache + key})
                if (auto it = self->m_openModels.find(k); it != self->m_openModels.end()) {
                    mine.insert(*it);
                    self->m_openModels.erase(it);
                }
            emptyOpenModelCache(&mine);
        }
    } release{this, key};
    moModel_c* source = partDoc->getModel();
    if (!source || !partDoc->IsKindOf(RUNTIME_CLASS(uiPartDoc_c))) {
        hostLogLine("part file not inserted " + toUtf8(path.str()) + ": not a part");
        return nullptr;
    }
    // A part that cannot have the named configuration is refused.
    if (!config.IsEmpty() && !source->configurationMgr()) return nullptr;
    // The rebuild changed the part, not the user: nothing to ask about when
    // a document it opened is closed.
    if (openedHere) partDoc->SetModifiedFlag(0);
    // The component holds its own model, made from the open document's.
    docData_s d;
    d.type = moModel_c::kindPart;
    d.model = source;
    const std::string bytes = documentBytes(d, partDoc->GetPathName().str());
    d = docData_s{};
    std::string why;
    if (!readDocument(bytes, partDoc->GetPathName().str(), &d, &why) || !d.model) {
        delete d.model;
        hostLogLine("part file not inserted " + toUtf8(path.str()) + ": " + why);
        return nullptr;
    }
    moModel_c* model = d.model;
    // The named configuration, when the part has it, is the one inserted:
    // made current in the component's model, not in the document, which the
    // user may have open showing another, and brought up to date (records
    // of components the part no longer holds go) before it is placed.
    if (!config.IsEmpty())
        if (moConfigurationMgr_c* configs = model->configurationMgr();
            configs && configs->getConfigFromList(config) >= 0) {
            configs->setCurConfig(config);
            configs->updateActiveConfiguration(model, 1, 1, 0);
        }
    // The parent document's current configuration takes in the component
    // (its records of components gone are dropped); marking it to be built
    // is the refresh flag's business.
    auto updateParentConfiguration = [this] {
        if (moModel_c* parentModel = getParentDoc()->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                                         ? static_cast<uiModelDoc_c*>(getParentDoc())->getModel()
                                         : nullptr)
            if (moConfigurationMgr_c* configs = parentModel->configurationMgr(); configs && configs->count() > 0)
                configs->updateActiveConfiguration(parentModel, 1, 0, 0);
    };
    // A component left unresolved when its document was opened (a part made
    // in an earlier session's temporary folder) takes the part made again at
    // its file: a second component beside it would stay in the document.
    for (moComponent_c* c : routeAsm->getComponents()) {
        if (c->getModel(0) || lower(winFiles_c::get().absolute(c->file().str())) != key) continue;
        model->setPathName(path);
        c->setModel(model);
        updateParentConfiguration();
        m_newPartVirtualFlags[key] = virtualFlag;
        if (refresh) {
            uiUndoNotSupported_c noUndo(top, CString());
            markTopConfigurationForRebuild(top);
            m_configRefresh = 1;
        }
        m_componentsChanged = 1;
        if (!m_rebuildGuard) forgetRebuildCaches();
        hostLogLine("component resolved " + toUtf8(c->name().str()));
        return c;
    }
    // The component is named after the part, numbered within the route assembly.
    if (!m_rebuildGuard || m_componentNames.empty()) {
        m_componentNames.clear();
        for (moComponent_c* c : routeAsm->getComponents()) m_componentNames.insert(lower(c->name().str()));
    }
    std::wstring base = titleOf(path.str());
    std::wstring name;
    long long& next = m_largestNumber[L"component|" + lower(base)];
    for (long long n = next + 1;; ++n) {
        name = base + L"-" + std::to_wstring(n);
        if (!m_componentNames.count(lower(name))) {
            next = n;
            break;
        }
    }
    m_componentNames.insert(lower(name));
    if (!m_rebuildGuard) forgetRebuildCaches();
    model->setPathName(path);
    auto* comp = new moComponent_c(CString(name), path);
    comp->setModel(model);
    // The host's insert-model command places the part at the route
    // assembly's origin; while it runs the route inserts nothing else, and
    // no command of the document runs beside it.
    uiCommandManager_c::get().abortAllRunningCommands(top, 0);
    auto* insert = new uiAssemblyAddExistingModelCmd_c(top, source, config);
    if (insert->run() != 1) {
        // A refused run has freed the command.
        delete comp;
        return nullptr;
    }
    insert->placeComponentAt(routeAsm, comp, mgXform_c());
    updateParentConfiguration();
    insert->done();
    m_newPartVirtualFlags[key] = virtualFlag;
    uiUndoNotSupported_c noUndo(top, CString());
    if (refresh) {
        markTopConfigurationForRebuild(top);
        m_configRefresh = 1;
    }
    m_componentsChanged = 1;
    hostLogLine("component added " + toUtf8(name) + (config.IsEmpty() ? "" : " (" + toUtf8(config.str()) + ")"));
    // Elbows go into the route's components folder, every other part into
    // its equipment folder.
    addCompToFeatureFolder(comp, isElbowModel(model, nullptr) ? 1 : 2);
    return comp;
}

namespace {
// The route-kind text a shared tube part is marked with (0 for none).
int routeKindText(int type, int sub) {
    if (type == moRouteTubing) return kStrRouteKindTubing;
    if (type != moRouteElectrical) return 0;
    if (sub == moRouteSubTypePlain || sub == moRouteSubTypePlain1) return kStrRouteKindHarness;
    if (sub == moRouteSubTypeRibbon) return kStrRouteKindRibbon;
    if (sub == moRouteSubTypeRibbonNoExtend) return kStrRouteKindRibbon2;
    return 0;
}
}  // namespace

int uiRouteFab_c::isMultiBodyTube(const moBaseRouteProperty_c* property, int type, int sub) {
    // The cables of a harness are bodies of one part the route's segments
    // share, as are the segments of a property that says so.
    return (property && property->isSharedPart()) ||
                   (type == moRouteElectrical && (sub == moRouteSubTypePlain || sub == moRouteSubTypePlain1))
               ? 1
               : 0;
}

namespace {
// The part file the last spawn of a local part file wrote where no file was
// (empty when it wrote none or saved over one): the file a refused component
// takes away again, known without listing its folder for every part.
CString& partFileMade() {
    static CString made;
    return made;
}

// A part file written for a component that could not be added goes again,
// when this call wrote it where no file was (`made`, the spawn's own note).
void removeNewPartFile(const CString& made, const CString& path) {
    if (path.IsEmpty() || made.IsEmpty() || !equalNoCase(made.str(), path.str()) || !fileThere(path.str())) return;
    if (DeleteFileW(path.str().c_str())) hostLogLine("part file removed, not inserted " + toUtf8(path.str()));
    else hostLogLine("part file not inserted, not removed " + toUtf8(path.str()));
}
}  // namespace

moComponent_c* uiRouteFab_c::getNewPipeOrTubeComp(moBaseRouteProperty_c* property, int* reused, int forceTube) {
    if (reused) *reused = 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || !property) return nullptr;
    int type = property->routeType() >= 0 ? property->routeType() : route->getRouteType(0);
    int sub = property->subType() >= 0 ? property->subType() : route->getRouteSubType();
    const bool multiBody = isMultiBodyTube(property, type, sub) != 0;
    const bool tube = property->isFormBend() || forceTube || type == moRouteTubing || multiBody;
    const bool ribbon = routeIsRibbonCable(route) != 0;
    CString lib;
    if (!multiBody && !ribbon) {
        lib = route->changeFittingFileNameToFullPath(property->partFileName());
        if (property->partFileName().IsEmpty() || !fileThere(lib.str())) {
            ui_MessageBox(ut_FormatString1(kMsgPartFileMissing, lib), MB_ICONEXCLAMATION);
            return nullptr;
        }
    } else {
        // A part to share: the first tube's of the same route type.
        for (moFabRouteTubeRef_c* t : route->getTubes()) {
            if (t->getTubeSegments().empty()) continue;
            const sgEntHandle& first = t->getTubeSegments().front();
            if (!first.isValid() || getRouteTypeForSketchEntity(&first) != type ||
                !isRouteComponentAlive(t->getComponent()) || !t->getComponent()->getModel(0))
                continue;
            if (reused) *reused = 1;
            return t->getComponent();
        }
        // None yet: the property's part as it is named, else the part template.
        lib = property->partFileName();
        if (lib.IsEmpty() || !fileThere(lib.str()) || type == moRouteTubing) lib = partTemplatePath();
        lib = route->changeFittingFileNameToFullPath(lib);
    }
    CString folder, path, config;
    calcNewPartFolder(&folder);
    int reuse = 0;
    // The part file is written before its component is added: one this call
    // wrote goes again when the component cannot be added, so no part file
    // is left that no document names.
    partFileMade() = CString();
    if (tube ? !getLocalTubeFile(lib, folder, property->componentId(), property->configurationName(), &path, &config,
                                 &reuse, property->diameter(), type, multiBody ? 1 : 0)
             : !getLocalPipeFile(lib, folder, property->componentId(), &path, &config, &reuse, property->diameter()))
        return nullptr;
    int virtualFlag = uiEnvironment_c::get()->getBOOL(prefRoutePartsInAssemblyFolder) ? 0 : 1;
    std::wstring key = lower(winFiles_c::get().absolute(path.str()));
    if (auto it = m_newPartVirtualFlags.find(key); it != m_newPartVirtualFlags.end()) virtualFlag = it->second;
    moComponent_c* comp = addPartFileAsComponent(path, 0, CString(), 1, virtualFlag);
    if (!comp) removeNewPartFile(partFileMade(), path);
    if (comp && multiBody && comp->getModel(0))
        if (int kind = routeKindText(type, sub))
            comp->getModel(0)->setCustomProperty(ut_LoadString(kStrRouteKindProperty), ut_LoadString(kind));
    return comp;
}

int uiRouteFab_c::getLocalPipeFile(const CString& libFile, const CString& folder, const CString& identifier,
                                   CString* outPath, CString* outConfig, int* reused, double diameter) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (reused) *reused = 0;
    if (!route || libFile.IsEmpty() || folder.IsEmpty()) return 0;
    if (identifier.IsEmpty()) {
        std::vector<moRouteLibrary_c::config_s> configs;
        if (!readLibraryConfigurations(libFile, &configs)) return 0;
        std::vector<CString> ids;
        for (const auto& c : configs) {
            double od = 0.0;
            CString id = moRouteLibrary_c::text(c.props, L"Pipe Identifier");
            if (moRouteLibrary_c::number(c.props, L"Outside Diameter", &od) && std::fabs(od - diameter) <= 1e-6 &&
                !id.IsEmpty())
                ids.push_back(id);
        }
        CString id;
        if (!chooseIdentifier(ids, &id)) return 0;
        return getLocalPipeFile(libFile, folder, id, outPath, outConfig, reused, diameter);
    }
    // A file carries one cut length: a pipe of the same part, identifier
    // and length takes the first file of that part and identifier whose
    // pipes all have that length. A reference that lost its component is
    // remade on its own file.
    const CString libName(fileNameOf(libFile.str()));
    moFabRoutePipeRef_c* same = nullptr;
    for (moFabRoutePipeRef_c* p : route->getPipes())
        if (!p->getComponent() && !p->getPathName().IsEmpty() && p->getLibraryFileName().CompareNoCase(libName) == 0 &&
            p->getPipeIdentifier() == identifier && fileThere(p->getPathName().str())) {
            same = p;
            break;
        }
    if (const double wanted = pipeCutLengthScope_s::wanted(); !same && wanted > 0.0)
        same = firstPipeFileOfLength(route, libName, identifier, wanted);
    if (same) {
        if (reused) *reused = 1;
        if (outPath) *outPath = same->getPathName();
        if (outConfig) *outConfig = CString();
        // The file goes in as its first component did.
        if (moModel_c* m = isRouteComponentAlive(same->getComponent()) ? same->getComponent()->getModel(0) : nullptr)
            m_newPartVirtualFlags[partFileKey(same->getPathName())] = m->isVirtualComp();
        return 1;
    }
    // The first configuration of the identifier, unless a later one of it
    // bears the route's pipe configuration name.
    const moBaseRouteProperty_c* routeProperty =
        route->getPropertySketchMap() ? route->getPropertySketchMap()->getDefaultProperty() : nullptr;
    const CString routeConfig = routeProperty ? routeProperty->configurationName() : CString();
    std::vector<moRouteLibrary_c::config_s> configs;
    if (!readLibraryConfigurations(libFile, &configs)) return 0;
    const moRouteLibrary_c::config_s* chosen = nullptr;
    for (const auto& c : configs) {
        if (moRouteLibrary_c::text(c.props, L"Pipe Identifier") != identifier) continue;
        if (!chosen) {
            chosen = &c;
        } else if (!c.name.IsEmpty() && !routeConfig.IsEmpty() && c.name == routeConfig) {
            chosen = &c;
            break;
        }
    }
    if (!chosen) return 0;
    if (outConfig) *outConfig = chosen->name;
    return iSpawnLocalPipeFile(libFile, folder, chosen->name, identifier, outPath, 0);
}

namespace {
// The copy of a library part opened as a document of its own: the wanted
// configuration (named in any case) made current and brought up to date,
// the others removed (a derived one keeps the configuration it derives
// from); with useFirst and no such configuration the first is used and
// nothing removed. The configuration used shows its own name unless it has
// an alternate name of its own. Saved under path and closed. *result: 1
// when the configuration was found, the first used, or the part has a
// single one. Answers 1 when the copy was saved under path; 0 when it did
// not open as a document of its own or could not be saved there.
int keepOneConfiguration(const CString& copy, const CString& config, int useFirst, const CString& path, int* result) {
    *result = 0;
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    int wasOpen = 0;
    uiModelDoc_c* doc = app ? app->startFileOpen(0, copy, 0, &wasOpen) : nullptr;
    if (!doc || wasOpen) return 0;
    moModel_c* model = doc->getModel();
    moConfigurationMgr_c* configs = model ? model->configurationMgr() : nullptr;
    if (!configs) {
        // Opened here: not left open while its file goes.
        doc->SetModifiedFlag(0);
        app->closeDocument(doc);
        return 0;
    }
    int used = configs->getConfigFromList(config);
    if (used >= 0) {
        // The part's own spelling of the name from here on.
        const CString keep = configs->getConfiguration(used)->name;
        const CString parent = configs->getConfiguration(used)->parent;
        configs->setCurConfig(keep);
        configs->updateActiveConfiguration(model, 0, 0, 0);
        if (moBaseConfiguration_c kept(configs, used); kept.getFlags() & moBaseConfiguration_c::kFlagNotFamilyMember)
            kept.convertToFamilyMember();
        std::vector<CString> names;
        configs->getConfigurationsList(3, 0, &names);
        for (const CString& n : names) {
            if (n == keep || (!parent.IsEmpty() && n == parent)) continue;
            // A configuration whose model is loaded lets go of it first.
            moBaseConfiguration_c(model, configs->getConfigFromList(n)).releaseModel();
            configs->removeConfig(n);
        }
        used = configs->getConfigFromList(keep);
        *result = 1;
    } else if (useFirst && configs->count() > 0) {
        used = 0;
        *result = 1;
    } else if (!configs->hasMultipleConfigurations(3)) {
        // The part's single configuration is the one used.
        used = configs->count() > 0 ? 0 : -1;
        *result = 1;
    }
    if (used >= 0) {
        moBaseConfiguration_c shown(configs, used);
        if (!((shown.getFlags() & moBaseConfiguration_c::kFlagShowsAlternateName) &&
              !shown.getAlternateName().IsEmpty())) {
            shown.setAlternateName(shown.getName());
            shown.setFlags(shown.getFlags() | moBaseConfiguration_c::kFlagShowsAlternateName);
        }
    }
    // The made part is named by its file, not by the copy.
    if (doc->GetTitle().CompareNoCase(CString(titleOf(copy.str()))) == 0) doc->SetTitle(CString(titleOf(path.str())));
    // A library part saved by an older host is converted in the copy without
    // asking the user: the question is the library's, not his.
    int saved = 0;
    {
        suLockAnswer_c converted(kAskFileConverted, IDYES);
        saved = doc->saveCopyAs(path);
    }
    // The copy itself is not kept: closed without a question.
    doc->SetModifiedFlag(0);
    app->closeDocument(doc);
    return saved;
}
// The name of a new local part file: the proposed path stands in play-back
// and regression tests, and when the route's parts are named without
// asking; otherwise an API client, the cloud platform's save dialog or the
// host's save dialog (after the save-help message) gives it. 0 when the
// person cancelled.
int nameLocalPartFile(uiRouteFab_c* doc, int routeType, const CString& config, std::wstring* path) {
    CAmApp* app = am_HasApp() ? am_GetApp() : nullptr;
    if (app && (app->isPlayBackOn(false) || app->isRegressionTestOn())) return 1;
    const std::wstring savedDir = winFiles_c::get().currentDirectory();
    CString folder = suFullPath_c(CString(*path)).getDirectory();
    SetCurrentDirectoryW(folder.GetString());
    auto finish = [&](int answer) {
        if (answer && suFullPath_c(CString(*path)).getExtension().IsEmpty()) *path += L".QMLPRT";
        SetCurrentDirectoryW(savedDir.c_str());
        return answer;
    };
    uiEnvironment_c* env = uiEnvironment_c::get();
    if (auAm_c* au = auAm_c::get(); au && au->PromptForFilenameNotify(0, CString(*path), 1, 17) == 1) {
        CString name = au->getApiUserPromptedFilename();
        au->resetApiUserPromptedFilename();
        if (name.IsEmpty()) return finish(0);
        CString nameFolder = suFullPath_c(name).getDirectory();
        if (nameFolder.IsEmpty()) {
            *path = joinPath(folder.str(), name.str());
        } else {
            *path = name.str();
            SetCurrentDirectoryW(nameFolder.GetString());
        }
        return finish(1);
    }
    if (env->getBOOL(prefChangeRouteCount) || !env->getBOOL(prefRoutePartsInAssemblyFolder)) return finish(1);
    if (isCloudModeActive(true) && !uiDocManager_c::get()->getPCDlgUsedInFenwald()) {
        suFullPath_c proposed{CString(*path)};
        CString name = proposed.getName();
        if (!doc->ShowOrvendiaplexDlg(&name, proposed.getExtension()) || name.IsEmpty()) return finish(0);
        *path = joinPath(folder.str(), name.str());
        return finish(1);
    }
    if (mfcutAdvancedMessageBox_c::storedAnswer(kSaveHelpKey) == -1) {
        int id = routeType == moRoutePiping       ? kMsgSaveHelpPiping
                 : routeType == moRouteElectrical ? kMsgSaveHelpElectrical
                                                  : kMsgSaveHelpOther;
        mfcutAdvancedMessageBox_c box(kSaveHelpKey, id, MB_OK);
        int answer = box.DoModal();
        if (box.isDontAskAgainTicked() && answer != IDCANCEL)
            mfcutAdvancedMessageBox_c::storeAnswer(kSaveHelpKey, answer);
    }
    CString chosen(*path);
    suFullPath_c::makeQuellmarinExtUpperCase(chosen);
    if (!uiDocManager_c::get()->doSimpleFileDialog(&chosen, kStrSaveNewPartTitle, isCloudModeActive(true) ? 0x40 : 0,
                                                   config, kStrSaveNewPartNote) ||
        chosen.IsEmpty())
        return finish(0);
    // The proposal taken as shown keeps its own spelling (file names do
    // not differ by case).
    if (!equalNoCase(chosen.str(), *path)) *path = chosen.str();
    return finish(1);
}
}  // namespace

int uiRouteFab_c::iSpawnLocalPipeFile(const CString& libFile, const CString& folder, const CString& config,
                                      const CString& identifier, CString* outPath, int useFirstConfig) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (config.IsEmpty() || !outPath || !route) return 0;
    // The identifier keeps only the characters a part name may hold; with
    // none left the part is named for its kind (a ribbon cable for its
    // configuration).
    const std::wstring allowed = ut_LoadString(kStrPartNameCharacters).str();
    std::wstring base;
    for (wchar_t c : identifier.str())
        if (allowed.find(c) != std::wstring::npos) base += c;
    if (base.empty())
        base = routeIsRibbonCable(route)    ? config.str()
               : route->isElectricalRoute() ? ut_LoadString(kStrCablePartName).str()
                                            : ut_LoadString(kStrPipePartName).str();
    moComponent_c* routeComp = findRouteComponent(route, nullptr);
    std::wstring asmName = routeComp ? titleOf(routeComp->file().str()) : std::wstring(L"Route");
    // A route assembly opened as a document of its own names its parts
    // after its file, as its plant does.
    if (!routeComp)
        if (uiAssemblyDoc_c* top = ownTopDocument(this);
            top && routeOfModel(top->getModel()) == route && !top->GetPathName().IsEmpty())
            asmName = titleOf(top->GetPathName().str());
    if (asmName.empty() && routeComp) asmName = routeComp->name().str();
    for (size_t at; (at = asmName.find(kVirtualCompFlag)) != std::wstring::npos;)
        asmName.replace(at, 1, kVirtualCompSubAsmFlag);
    const std::wstring sep = uiEnvironment_c::get()->getBOOL(prefRoutePartsInAssemblyFolder) ? L"-" : kVirtualCompFlag;
    const std::wstring tail = sep + asmName + L".qmlprt";

    // Names in use: the folder's part files and the route's pipe files,
    // gathered once per rebuild and kept up to date as files are made.
    std::wstring folderKey = lower(winFiles_c::get().absolute(folder.str()));
    auto known = m_namesInUse.find(folderKey);
    if (!m_rebuildGuard || known == m_namesInUse.end()) {
        std::set<std::wstring> names;
        for (const std::wstring& n : findFiles(folder.str(), L"*.qmlprt")) names.insert(lower(n));
        for (moFabRoutePipeRef_c* p : route->getPipes())
            if (!p->getPathName().IsEmpty()) names.insert(lower(fileNameOf(p->getPathName().str())));
        // The tubes' parts too: of the bodies of one shared part the first
        // names it.
        bool sharedSeen = false;
        for (moFabRouteTubeRef_c* t : route->getTubes()) {
            if (t->isMultiBody() && std::exchange(sharedSeen, true)) continue;
            if (!t->getPathName().IsEmpty()) names.insert(lower(fileNameOf(t->getPathName().str())));
        }
        known = m_namesInUse.insert_or_assign(folderKey, std::move(names)).first;
        m_largestNumber.erase(folderKey + L"|" + lower(base + tail));
    }
    std::set<std::wstring>& used = known->second;
    std::wstring name = base + tail;
    // A document of a name open in the host (a part made and not yet saved,
    // another plant's) holds the name as well.
    auto taken = [&](const std::wstring& n) {
        if (am_HasApp() && am_GetApp()->getOpenDocument(CString(titleOf(n)))) used.insert(lower(n));
        return used.count(lower(n)) != 0;
    };
    if (taken(name)) {
        // The largest number already given to "<base>_<n><sep><assembly>",
        // read with the assembly name as it stands in the names.
        std::wstring lb = lower(base), lt = lower(tail);
        auto largestIt = m_largestNumber.find(folderKey + L"|" + lb + lt);
        if (largestIt == m_largestNumber.end()) {
            long long largest = 0;
            for (const std::wstring& u : used) {
                if (u.size() <= lb.size() + 1 + lt.size() || u.compare(0, lb.size(), lb) != 0 || u[lb.size()] != L'_' ||
                    u.compare(u.size() - lt.size(), lt.size(), lt) != 0)
                    continue;
                std::wstring digits = u.substr(lb.size() + 1, u.size() - lb.size() - 1 - lt.size());
                if (digits.empty() || digits.size() > 9 ||
                    !std::all_of(digits.begin(), digits.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
                    continue;
                largest = std::max(largest, std::stoll(digits));
            }
            largestIt = m_largestNumber.emplace(folderKey + L"|" + lb + lt, largest).first;
        }
        // Never a name in use.
        for (long long n = largestIt->second + 1;; ++n) {
            name = base + L"_" + std::to_wstring(n) + tail;
            if (!taken(name)) {
                largestIt->second = n;
                break;
            }
        }
    }
    std::wstring path = joinPath(folder.str(), name);
    if (!nameLocalPartFile(this, route->getRouteType(0), config, &path)) return 0;
    // A name given in the save dialog may be a file that is there already.
    const bool wasThere = fileThere(path);
    size_t dot = path.rfind(L'.');
    std::wstring tmp = path.substr(0, dot) + L"_tmp" + path.substr(dot);
    if (!CopyFileW(libFile.GetString(), tmp.c_str(), 0)) return 0;
    if (lower(winFiles_c::get().absolute(suFullPath_c(CString(path)).getDirectory().str())) == folderKey)
        used.insert(lower(fileNameOf(path)));
    *outPath = CString(path);
    // A library shipped read-only gives a read-only copy, which could be
    // neither saved over nor deleted.
    SetFileAttributesW(tmp.c_str(), FILE_ATTRIBUTE_NORMAL);
    int result = 0;
    const int saved = keepOneConfiguration(CString(tmp), config, useFirstConfig, CString(path), &result);
    if (!saved && fileThere(tmp)) {
        // A copy that opened but was not saved: nothing was made, and a file
        // already at the path is not the part.
        DeleteFileW(tmp.c_str());
        *outPath = CString();
        return 0;
    }
    if (!result && !fileThere(path)) {
        // Nothing was made: no copy left behind and no path to a missing file.
        DeleteFileW(tmp.c_str());
        *outPath = CString();
        return 0;
    }
    DeleteFileW(tmp.c_str());
    partFileMade() = wasThere ? CString() : CString(path);
    route->noteGeneratedPartFile(winFiles_c::get().absolute(path));
    if (!m_rebuildGuard) forgetRebuildCaches();
    return result;
}

namespace {
// Configurations of a library part whose "Outside Diameter" is the diameter.
bool fitsDiameter(const moRouteLibrary_c::config_s& c, double diameter) {
    double od = 0.0;
    return moRouteLibrary_c::number(c.props, L"Outside Diameter", &od) && std::fabs(od - diameter) <= 1e-6;
}
}  // namespace

int uiRouteFab_c::getLocalTubeFile(const CString& libFile, const CString& folder, const CString& identifier,
                                   const CString& config, CString* outPath, CString* outConfig, int* reused,
                                   double diameter, int, int multiBody) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (reused) *reused = 0;
    if (!route || libFile.IsEmpty() || folder.IsEmpty()) return 0;
    // A tube of the same library part and identifier is already in the
    // route; the new tube still gets a local file of its own.
    if (!identifier.IsEmpty()) {
        const std::wstring libName = lower(fileNameOf(libFile.str()));
        for (moFabRouteTubeRef_c* t : route->getTubes())
            if (reused && lower(t->getLibraryFileName().str()) == libName && t->getTubeIdentifier() == identifier) {
                *reused = 1;
                break;
            }
    }
    std::vector<moRouteLibrary_c::config_s> configs;
    if (!readLibraryConfigurations(libFile, &configs)) return 0;
    // A sloped pipe is made as a tube from the route's pipe part, whose
    // configurations carry pipe identifiers.
    auto identifierOf = [](const moRouteLibrary_c::config_s& c) {
        CString id = moRouteLibrary_c::text(c.props, L"Tube Identifier");
        return id.IsEmpty() ? moRouteLibrary_c::text(c.props, L"Pipe Identifier") : id;
    };
    bool ribbon = routeIsRibbonCable(route) != 0;
    // Without an identifier the run's diameter picks it (the person
    // choosing among several), except on a ribbon cable, whose part is
    // made from its first configuration.
    if (identifier.IsEmpty() && !ribbon) {
        std::vector<CString> ids;
        for (const auto& c : configs)
            if (CString id = identifierOf(c); fitsDiameter(c, diameter) && !id.IsEmpty()) ids.push_back(id);
        if (!ids.empty()) {
            CString id;
            if (!chooseIdentifier(ids, &id)) return 0;
            return getLocalTubeFile(libFile, folder, id, config, outPath, outConfig, reused, diameter, 1, 0);
        }
    }
    const moRouteLibrary_c::config_s* chosen = nullptr;
    if (ribbon || multiBody) {
        if (!configs.empty()) chosen = &configs.front();
    } else {
        for (const auto& c : configs)
            if (!identifier.IsEmpty() && identifierOf(c) == identifier) {
                chosen = &c;
                break;
            }
    }
    CString spawnId = identifier;
    if (!chosen && !config.IsEmpty())
        for (const auto& c : configs)
            if (fitsDiameter(c, diameter) && c.name == config) {
                chosen = &c;
                spawnId = config;
                break;
            }
    // A part without configurations (the part template) is copied whole.
    CString name = chosen ? chosen->name : CString(L"Default");
    if (!chosen && !configs.empty()) return 0;
    if (outConfig) *outConfig = chosen ? chosen->name : CString();
    return iSpawnLocalPipeFile(libFile, folder, name, spawnId, outPath, multiBody);
}

CString uiRouteFab_c::partTemplatePath() {
    uiEnvironment_c* env = uiEnvironment_c::get();
    CString templ = env->getString(prefPartTemplatePath);
    if (!templ.IsEmpty() && fileThere(templ.str())) return templ;
    int made = uiDocManager_c::get()->createTemplatesIfRequired(1);
    templ = env->getString(prefPartTemplatePath);
    if (fileThere(templ.str()) || made != 1) return templ;
    // The last search-rule folder that holds the template wins.
    std::wstring folders = SearchRules_c::getFolders(9).str();
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(L';', start);
        if (end == std::wstring::npos) end = folders.size();
        std::wstring folder = folders.substr(start, end - start);
        if (!folder.empty() && fileThere(joinPath(folder, L"part.prtdot")))
            templ = CString(joinPath(folder, L"part.prtdot"));
        start = end + 1;
    }
    return templ;
}

moComponent_c* uiRouteFab_c::getNewCoveringComp() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return nullptr;
    for (moFabRouteTubeRef_c* t : route->getSmartCoverings())
        if (isRouteComponentAlive(t->getComponent())) return t->getComponent();
    // A reopened route knows its covering part only by the mark its file
    // carries: without it every reopen and rebuild added a covering part.
    const CString markName = ut_LoadString(kStrRouteKindProperty), mark = ut_LoadString(kStrCoveringPartName);
    if (moModel_c* routeAsm = routeAssemblyModelOf(route))
        for (moComponent_c* c : routeAsm->getComponents()) {
            CString value;
            if (c->getModel(0) && c->getModel(0)->getCustomProperty(markName, &value) && value == mark) return c;
        }
    CString folder, path, config;
    calcNewPartFolder(&folder);
    CString templ = partTemplatePath();
    partFileMade() = CString();
    if (!getLocalTubeFile(templ, folder, ut_LoadString(kStrCoveringPartName), CString(), &path, &config, nullptr, 0.0,
                          1, 1))
        return nullptr;
    int virtualFlag = uiEnvironment_c::get()->getBOOL(prefRoutePartsInAssemblyFolder) ? 0 : 1;
    moComponent_c* comp = addPartFileAsComponent(path, 0, CString(), 1, virtualFlag);
    if (!comp) removeNewPartFile(partFileMade(), path);
    if (comp && comp->getModel(0)) {
        comp->getModel(0)->setCustomProperty(markName, mark);
        moLocalPartFile_c::setConfigValue(comp->file(), markName, mark);
    }
    return comp;
}
