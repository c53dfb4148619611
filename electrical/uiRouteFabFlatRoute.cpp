// The update of a flattened route after its route or its flat layout
// changed: tube bodies along the flat segments, then the length notes.
#include "app/CAmApp.h"
#include "app/suEventLog.h"
#include "app/uiEnvironment.h"
#include "electrical/flattenedFeatures.h"
#include "electrical/uiFlatRouteAnnotations.h"
#include "electrical/uiFormBoardEditToolsPopup.h"
#include "model/moComponent.h"
#include "model/moComponentCopy.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "win/files.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {
// Configuration names of the parts made for the flattened route's tube
// and covering bodies.
constexpr int kStrFlatTubeConfig = 23679;
constexpr int kStrFlatCoveringConfig = 2017;

// The tubes of the module changed in this update (one update at a time).
int g_tubesChanged = 0;

// Holds the document's update guard for one update.
class guardScope_c {
public:
    explicit guardScope_c(int& guard) : m_guard(guard) { m_guard = 1; }
    ~guardScope_c() { m_guard = 0; }
    guardScope_c(const guardScope_c&) = delete;
    guardScope_c& operator=(const guardScope_c&) = delete;

private:
    int& m_guard;
};

// Sets a boolean preference on for one scope; its old value comes back on
// every way out.
class preferenceScope_c {
public:
    explicit preferenceScope_c(int id) : m_id(id), m_old(uiEnvironment_c::get()->getBOOL(id)) {
        if (!m_old) uiEnvironment_c::get()->setBOOL(id, 1);
    }
    ~preferenceScope_c() { uiEnvironment_c::get()->setBOOL(m_id, m_old); }
    preferenceScope_c(const preferenceScope_c&) = delete;
    preferenceScope_c& operator=(const preferenceScope_c&) = delete;

private:
    int m_id;
    int m_old;
};

// The top document opened again for the update (when it had no view); it
// is closed on every way out of the update.
class reopenedScope_c {
public:
    reopenedScope_c() = default;
    ~reopenedScope_c() {
        if (m_doc) m_doc->OnCloseDocument();
    }
    reopenedScope_c(const reopenedScope_c&) = delete;
    reopenedScope_c& operator=(const reopenedScope_c&) = delete;
    // 0 when the document could not be opened again.
    int reopen(uiAssemblyDoc_c* top) {
        if (!top || top->hasActiveBrepView()) return 1;
        // Opened in the background: the document the person works in stays
        // the active one. One that was open already is not closed after.
        int wasOpen = 1;
        uiModelDoc_c* doc = am_HasApp() ? am_GetApp()->startFileOpen(0, top->GetPathName(), 0, &wasOpen) : nullptr;
        if (!doc) return 0;
        if (doc != top && !wasOpen) m_doc = doc;
        return 1;
    }

private:
    uiModelDoc_c* m_doc = nullptr;
};

void writeNotes(moFlattenedRoute_c* flat, bool movedOnly) {
    uiFlatRouteAnnotations_c notes(flat);
    notes.createAnnotationForAll(movedOnly);
}

std::wstring lower(const CString& text) {
    std::wstring w = text.str();
    for (auto& c : w) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return w;
}

// An orphan's body is an imported body of its part, not a feature: its
// name leaves the part.
void dropImportedBody(const moFabRouteTubeRef_c* t) {
    moModel_c* part = t->getComponent() ? t->getComponent()->getModel(0) : nullptr;
    if (!part) return;
    auto& names = part->importedBodies();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const CString& n) { return lower(n) == lower(t->getTubeName()); }),
                names.end());
}

// Takes the bodies of the list away when the route document cannot run
// the deletion (no parent or top document): the flattened route's own
// references are freed with it, an orphan reference takes its imported
// body out of its part.
void deleteBodies(moFlattenedRoute_c* flat, const std::vector<moFabRouteTubeRef_c*>& bodies) {
    for (moFabRouteTubeRef_c* t : bodies) {
        if (flat->deleteSmartTubeRef(t)) continue;
        dropImportedBody(t);
        delete t;
    }
}

// Deletes stale bodies the way every route deletion goes: a step that
// cannot be undone (one a part), their segments out of the pipe map, the active
// configuration brought up to date. Every body of the flattened route is a
// body of a part the route's tubes (or coverings) share, so the part goes
// only with its last body.
void deleteStaleBodies(uiRouteFab_c* doc, moFlattenedRoute_c* flat, const std::vector<moFabRouteTubeRef_c*>& bodies,
                       moPipeSketchMap_c* pipeMap) {
    if (bodies.empty()) return;
    // The bodies each part has: the flattened route's, and the orphans'.
    std::unordered_map<const moComponent_c*, int> left;
    const std::unordered_set<const moFabRouteTubeRef_c*> own(flat->getSmartTubeRefs().begin(),
                                                             flat->getSmartTubeRefs().end());
    for (const moFabRouteTubeRef_c* t : own) ++left[t->getComponent()];
    for (const moFabRouteTubeRef_c* t : bodies)
        if (!own.count(t)) ++left[t->getComponent()];
    // One deletion a part: the deletion takes a part away once the list's
    // last body has gone from it, so a list holds the bodies of one part.
    // The lists are made before any goes: a deletion frees its references.
    std::vector<std::pair<const moComponent_c*, std::vector<moFabRouteTubeRef_c*>>> parts;
    for (moFabRouteTubeRef_c* t : bodies) {
        auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.first == t->getComponent(); });
        if (it == parts.end()) it = parts.insert(parts.end(), {t->getComponent(), {}});
        t->setMultiBody(1);
        t->setBodyCount(left[t->getComponent()]--);
        if (t->m_isOrphan) dropImportedBody(t);
        it->second.push_back(t);
    }
    std::vector<moFabRouteTubeRef_c*> rest;
    for (const auto& [part, refs] : parts) {
        suObList list;
        for (moFabRouteTubeRef_c* t : refs) list.AddTail(t);
        int pending = 0;
        doc->deleteTubesAndCoverings(&list, pipeMap, &pending, nullptr, 0);
        // Without a parent or a top document the deletion does not run.
        for (POSITION pos = list.GetHeadPosition(); pos;)
            rest.push_back(static_cast<moFabRouteTubeRef_c*>(list.GetNext(pos)));
    }
    deleteBodies(flat, rest);
}

// The names, in lower case, of the flattened route's tube bodies (or of
// its coverings): one look-up a body of the part.
std::set<std::wstring> tubeNames(const moFlattenedRoute_c* flat, bool coverings) {
    std::set<std::wstring> names;
    for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        if ((t->isCovering() != 0) == coverings) names.insert(lower(t->getTubeName()));
    return names;
}

// The route segment's 2D entities that are in the flat sketch.
// The entities one after the other along their path, from the free end of
// the first end entity in the list; entities the chain does not reach keep
// their order after it. A body is laid along its entities in list order.
void sortAlongPath(std::vector<sgEntHandle>& list) {
    if (list.size() < 2) return;
    std::vector<std::pair<int, int>> ends;
    std::map<int, int> uses;
    for (const sgEntHandle& h : list) {
        sgSegmentHandle s(h.getSketch(), h.getIndex(), h.getType());
        ends.emplace_back(s.getStartPointHandle().getIndex(), s.getEndPointHandle().getIndex());
        ++uses[ends.back().first];
        ++uses[ends.back().second];
    }
    size_t cur = 0;
    int at = ends[0].first;
    for (size_t i = 0; i < ends.size(); ++i)
        if (uses[ends[i].first] == 1 || uses[ends[i].second] == 1) {
            cur = i;
            at = uses[ends[i].first] == 1 ? ends[i].first : ends[i].second;
            break;
        }
    std::vector<bool> taken(list.size(), false);
    std::vector<sgEntHandle> sorted;
    for (;;) {
        taken[cur] = true;
        sorted.push_back(list[cur]);
        at = ends[cur].first == at ? ends[cur].second : ends[cur].first;
        size_t next = list.size();
        for (size_t i = 0; i < list.size() && next == list.size(); ++i)
            if (!taken[i] && (ends[i].first == at || ends[i].second == at)) next = i;
        if (next == list.size()) break;
        cur = next;
    }
    for (size_t i = 0; i < list.size(); ++i)
        if (!taken[i]) sorted.push_back(list[i]);
    list = std::move(sorted);
}

// A segment's valid flat entities, last mapped first, sorted along the path.
std::vector<sgEntHandle> flatEntities(moFlattenedRoute_c* flat, unsigned id) {
    std::vector<sgEntHandle> list;
    const auto mapped = flat->getSketchEntitiesForRouteSegment(id);
    for (auto it = mapped.rbegin(); it != mapped.rend(); ++it)
        if (sgEntHandle h(flat->getFlatSketch(), it->second, it->first); h.isValid()) list.push_back(h);
    sortAlongPath(list);
    return list;
}

// The configurations of the document that holds the route.
moConfigurationMgr_c* configurationsOf(uiBaseDoc_c* parent) {
    auto* doc = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? static_cast<uiModelDoc_c*>(parent) : nullptr;
    return doc && doc->getModel() ? doc->getModel()->configurationMgr() : nullptr;
}

// The configurations of the document that holds the route, less the one
// that holds the flattened route itself (its own configuration, else the
// active one): they show the flattened route's bodies too.
std::vector<CString> otherConfigurations(uiBaseDoc_c* parent, const moFlattenedRoute_c* flat) {
    std::vector<CString> others;
    moConfigurationMgr_c* mgr = configurationsOf(parent);
    if (!mgr) return others;
    mgr->getConfigurationsList(3, 1, &others);
    const CString own =
        flat && !flat->getConfigurationName().IsEmpty() ? flat->getConfigurationName() : mgr->getActiveName();
    others.erase(
        std::remove_if(others.begin(), others.end(), [&](const CString& c) { return c.CompareNoCase(own) == 0; }),
        others.end());
    return others;
}

// The other configurations show the bodies through the route's component:
// the parent's edit target, else the route's component in the plant. A
// copy, freed by the caller.
std::unique_ptr<moComponent_c> routeComponentCopy(uiBaseDoc_c* parent, const moFabricatedRoute_c* r) {
    auto* doc = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? static_cast<uiModelDoc_c*>(parent) : nullptr;
    moComponent_c* target = doc ? doc->getEditTargetComponent() : nullptr;
    if (!target) target = uiRouteFab_c::findRouteComponent(r, nullptr);
    return std::unique_ptr<moComponent_c>(moComponentCopy(target, 0));
}

// The id of the route property of a flat entity's 3D entity; -1 without.
int propertyIdOf(moFlattenedRoute_c* flat, moPropertySketchMap_c* map, const sgEntHandle& ent) {
    const sgEntHandle first = map->getFirstEntityOfSegment(flat->getRouteSegID(ent));
    moBaseRouteProperty_c* prop = first.isValid() ? map->getProperty(&first) : nullptr;
    return prop ? prop->getId() : -1;
}

// A body's component can take it: the component and its part are there.
bool usable(const moComponent_c* c) {
    return c && c->getModel(0);
}
bool usable(const moFabRouteTubeRef_c* t) {
    return usable(t->getComponent());
}
// The tube part the flattener laid the bodies in is the route's only once
// it is a part file inserted into the route (the flattener's own is made
// in memory): before, the bodies go into one made from the part template.
bool inRoute(const moComponent_c* c) {
    return usable(c) && c->parent();
}

bool fileThere(const CString& path) {
    const uint32_t a = path.IsEmpty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.GetString());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The part file the flattened route's bodies go into when it has no part
// for them: made from the host's part template in the folder for new part
// files, in the configuration named by string configText. The covering
// pass asks the host for its templates only once (moreFallbacks false).
// Empty when none could be made.
CString flatPartFile(uiRouteFab_c* doc, moFabricatedRoute_c* r, const CString& current, int configText,
                     bool moreFallbacks) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    CString templ = current;
    if (!fileThere(templ)) templ = env->getString(prefPartTemplatePath);
    if (!fileThere(templ)) {
        uiDocManager_c::get()->createTemplatesIfRequired(1);
        templ = env->getString(prefPartTemplatePath);
    }
    if (moreFallbacks && !fileThere(templ)) {
        uiDocManager_c::get()->updateTemplatesFor2000(nullptr, 0);
        templ = env->getString(prefPartTemplatePath);
    }
    templ = r->changeFittingFileNameToFullPath(templ);
    CString folder, path, config;
    doc->calcNewPartFolder(&folder);
    if (!doc->getLocalTubeFile(templ, folder, ut_LoadString(configText), CString(), &path, &config, nullptr, 0.0, 1, 1))
        return CString();
    return path;
}

// The part file inserted into the route as the component the bodies go
// into; the top view's dropped component is cleared.
moComponent_c* insertFlatPart(uiRouteFab_c* doc, const CString& path) {
    const int virtualPart = uiEnvironment_c::get()->getBOOL(prefRoutePartsInAssemblyFolder) ? 0 : 1;
    moComponent_c* comp = doc->addPartFileAsComponent(path, 0, CString(), 1, virtualPart);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (top && top->hasActiveBrepView()) top->activeBrepView()->setDragComponent(nullptr);
    return comp;
}

std::vector<unsigned> segmentIds(moPropertySketchMap_c* map) {
    int n = 0;
    map->getAllRouteSegmentIds(&n, nullptr, 1);
    std::vector<unsigned> ids(static_cast<size_t>(n));
    map->getAllRouteSegmentIds(&n, ids.data(), 0);
    return ids;
}
}  // namespace

int uiRouteFab_c::updateFlatRouteAnnotation(moFlattenedRoute_c* flat) {
    if (!flat) return 0;
    writeNotes(flat, false);
    return 1;
}

int uiRouteFab_c::updateFlatRoute(bool partial) {
    if (m_flatUpdateGuard) return 0;
    guardScope_c guard(m_flatUpdateGuard);
    if (suEventLog_c* events = suEventLog_c::ofApp()) events->logRoutingCommandData(0, kEventRouteRebuild, 0);
    g_tubesChanged = 0;
    moFlattenedRoute_c* flat = m_flatRoute;
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    auto endSteps = [&] {
        CleanupRouteFabSketchHelper();
        uiAssemblyDoc_c* top = topDocument();
        if (uiRouteAppCtrl_c* app = top ? top->getActiveRouteApp() : nullptr) app->setAmFlattening(0);
        m_flatRoute = nullptr;
        return 1;
    };
    if (!flat || !r) return endSteps();
    if (!flat->m_fullUpdateRequest) {
        if (!partial) {
            writeNotes(flat, false);
            return 0;
        }
        if (!flat->m_forcedUpdate) {
            closeFormBoardPopup();
            if (flat->m_noteFlag) writeNotes(flat, true);
            return 0;
        }
    }
    if (moIsRibbonSubType(r->getRouteSubType())) flat->m_fullUpdateRequest = 0;
    reopenedScope_c reopened;
    if (!reopened.reopen(topDocument())) return 0;
    preferenceScope_c preference(prefFlatRouteUpdate);
    moPropertySketchMap_c* map = r->getPropertySketchMap();
    if (!map) return 0;
    moPipeSketchMap_c pipeMap(r);
    std::vector<moFabRouteTubeRef_c*> existing;
    for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        if (!t->isCovering()) existing.push_back(t);
    // Each existing tube under the segment of its first tube segment (the
    // first tube in list order wins); the first tube with a model gives the
    // tube component.
    std::unordered_map<unsigned, moFabRouteTubeRef_c*> bySegment;
    moComponent_c* tubeComp = nullptr;
    for (moFabRouteTubeRef_c* t : existing) {
        if (!tubeComp && inRoute(t->getComponent())) tubeComp = t->getComponent();
        const auto& ts = t->getTubeSegments();
        if (!ts.empty() && ts.front().isValid()) bySegment.emplace(flat->getRouteSegID(ts.front()), t);
    }
    std::unordered_set<moFabRouteTubeRef_c*> reused;
    std::vector<moFabRouteTubeRef_c*> failed;
    const std::vector<unsigned> movedList = flat->getMoveRotatedRouteSegXFormsInfo();
    const std::unordered_set<unsigned> moved(movedList.begin(), movedList.end());
    CString tubeFile;
    for (unsigned id : segmentIds(map)) {
        const auto ents = flat->getSketchEntitiesForRouteSegment(id);
        moFabRouteTubeRef_c* found = nullptr;
        if (auto it = bySegment.find(id); it != bySegment.end() && !reused.count(it->second)) {
            found = it->second;
            reused.insert(found);
        }
        if (partial && !moved.empty() && !moved.count(id)) continue;
        if (ents.empty() && !found) continue;
        std::vector<sgEntHandle> list = flatEntities(flat, id);
        if (!tubeComp && inRoute(flat->getTubeComponent())) tubeComp = flat->getTubeComponent();
        // A document of no parent inserts nothing into the route: the
        // bodies stay in the flattener's part.
        if (!tubeComp && !getParentDoc() && usable(flat->getTubeComponent())) tubeComp = flat->getTubeComponent();
        const bool partMissing = !tubeComp || !tubeComp->getModel(0);
        if (partMissing || (found && !usable(found))) {
            // No tube part to put the body in: one is made from the part
            // template and inserted; without one the route model rebuilds.
            // One part file for the run, whichever segment asked first.
            if (tubeFile.IsEmpty()) tubeFile = flatPartFile(this, r, CString(), kStrFlatTubeConfig, true);
            const CString& file = tubeFile;
            if (file.IsEmpty()) {
                r->requestRebuild(1, 1);
                continue;
            }
            if (!tubeComp || !tubeComp->getModel(0)) tubeComp = insertFlatPart(this, file);
            if (!tubeComp || !tubeComp->getModel(0)) continue;
        }
        if (found && found->getComponent() != tubeComp && !inRoute(found->getComponent()))
            found->setComponent(tubeComp);
        moFabRouteTubeRef_c* tube = found;
        if (!tube) {
            tube = new moFabRouteTubeRef_c(r, tubeComp, list);
            flat->addSmartTubeRef(tube);
            g_tubesChanged = 1;
        } else {
            tube->setTubeSegments(list);
        }
        tube->setRouteSegmentId(id);
        const double oldLength = tube->getLength();
        const mgXform_c oldXform = tube->getXform();
        const CString oldName = tube->getTubeName();
        tube->m_updateField1 = 1;
        tube->m_updateField2 = 1;
        tube->m_routePropertyId = list.empty() ? -1 : propertyIdOf(flat, map, list.front());
        tube->m_flag = flat->m_regenFlag == 0 ? 1 : 0;
        if (!tube->regenerate()) failed.push_back(tube);
        if (!g_tubesChanged && lower(tube->getTubeName()) != lower(oldName)) g_tubesChanged = 1;
        const bool oldIdentity = oldXform.equals(mgXform_c::identity(), -1.0);
        if (!oldIdentity || oldLength > 0.0) {
            if (std::fabs(tube->getLength() - oldLength) > 1e-8 ||
                (!oldIdentity && !oldXform.equals(tube->getXform(), -1.0)))
                flat->addRouteSegmentToEditedRouteSegmentList(id);
        }
        tube->m_updateField2 = 0;
        tube->m_routePropertyId = -1;
        tube->m_flag = 0;
    }
    uiBaseDoc_c* holder = getParentDoc() ? getParentDoc() : topDocument();
    if (const std::vector<CString> others = otherConfigurations(holder, flat); !others.empty())
        flat->updateDisplay(routeComponentCopy(holder, r).get(), others, 1);
    std::vector<moFabRouteTubeRef_c*> removal;
    for (moFabRouteTubeRef_c* t : existing)
        if (!reused.count(t)) removal.push_back(t);
    removal.insert(removal.end(), failed.begin(), failed.end());
    if (tubeComp) useImportedTubeBodies(tubeComp, nullptr, &removal);
    if (!removal.empty()) g_tubesChanged = 1;
    deleteStaleBodies(this, flat, removal, &pipeMap);
    updateFlatCoverings(&pipeMap);
    flat->m_fullUpdateRequest = 0;
    if (g_tubesChanged && flat->getFlatSketch()) {
        // The flat sketch's bodies changed: the other configurations take
        // the sketch feature as it is now.
        const std::vector<CString> features = flattenedFeatureNames(flat);
        moConfigurationMgr_c* mgr = configurationsOf(getParentDoc() ? getParentDoc() : topDocument());
        if (mgr && !features.empty()) mgr->addOrUpdateFeaturesInOtherConfigs(features.back());
        g_tubesChanged = 0;
    }
    if (!partial || flat->m_noteFlag) writeNotes(flat, false);
    if (partial) flat->clearMoveRotatedRouteSegXFormsInfo();
    return endSteps();
}

void uiRouteFab_c::useImportedTubeBodies(moComponent_c* tubeComp, const std::vector<CString>*,
                                         std::vector<moFabRouteTubeRef_c*>* list) {
    moModel_c* part = tubeComp ? tubeComp->getModel(0) : nullptr;
    if (!part || !list || !m_flatRoute) return;
    const std::set<std::wstring> owned = tubeNames(m_flatRoute, false);
    for (const CString& body : part->importedBodies()) {
        if (owned.count(lower(body))) continue;
        auto* orphan = new moFabRouteTubeRef_c(getMoFabricatedRoute(), tubeComp, {});
        orphan->setTubeName(body);
        orphan->m_isOrphan = 1;
        list->push_back(orphan);
    }
}

void uiRouteFab_c::queryImportedCoveringBodies(const std::vector<moFabRouteTubeRef_c*>& coverings,
                                               std::vector<moFabRouteTubeRef_c*>* list) {
    moComponent_c* comp = nullptr;
    for (moFabRouteTubeRef_c* c : coverings)
        if (c->getComponent() && c->getComponent()->getModel(0)) {
            comp = c->getComponent();
            break;
        }
    moModel_c* part = comp ? comp->getModel(0) : nullptr;
    if (!part || !list || !m_flatRoute) return;
    const std::set<std::wstring> owned = tubeNames(m_flatRoute, true);
    for (const CString& body : part->importedBodies()) {
        if (body.IsEmpty() || owned.count(lower(body))) continue;
        auto* orphan = new moFabRouteTubeRef_c(getMoFabricatedRoute(), comp, {});
        orphan->setTubeName(body);
        orphan->setCovering(1);
        orphan->m_isOrphan = 1;
        list->push_back(orphan);
    }
}

int uiRouteFab_c::updateFlatCoverings(moPipeSketchMap_c* pipeMap) {
    moFlattenedRoute_c* flat = m_flatRoute;
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    moPropertySketchMap_c* map = r ? r->getPropertySketchMap() : nullptr;
    if (!flat || !r || !pipeMap || !map) return 0;
    std::vector<moFabRouteTubeRef_c*> coverings;
    for (moFabRouteTubeRef_c* t : flat->getSmartTubeRefs())
        if (t->isCovering()) coverings.push_back(t);
    // The coverings of earlier runs by their segment's property,
    // apart as cut to a length (their name holds the name of one of the
    // property's fixed-length coverings) or plain. One without a name,
    // segment, property or part is not kept.
    // A covering an entry took leaves its list as a gap, and the list's
    // first open place moves past the gaps: with many segments on one
    // property, entries taken in list order cost a step each, not a pass.
    struct earlier_s {
        std::vector<moFabRouteTubeRef_c*> list;
        size_t from = 0;
        void push_back(moFabRouteTubeRef_c* c) { list.push_back(c); }
        void take(size_t i) {
            list[i] = nullptr;
            while (from < list.size() && !list[from]) ++from;
        }
    };
    using byProperty_t = std::map<const moBaseRouteProperty_c*, earlier_s>;
    byProperty_t fixedMap, plainMap;
    for (moFabRouteTubeRef_c* c : coverings) {
        if (c->getTubeName().IsEmpty()) continue;
        const auto& ts = c->getTubeSegments();
        const unsigned segment =
            !ts.empty() && ts.front().isValid() ? flat->getRouteSegID(ts.front()) : moBaseRouteProperty_c::kNoSegment;
        const sgEntHandle first3d = map->getFirstEntityOfSegment(segment);
        moBaseRouteProperty_c* prop = first3d.isValid() ? map->getPropertyEx(&first3d) : nullptr;
        if (!prop || !usable(c)) continue;
        bool fixed = false;
        for (const moCoveringData_s& f : prop->getFixedLengthCoverings())
            fixed = fixed || (!f.name.IsEmpty() && c->getTubeName().str().find(f.name.str()) != std::wstring::npos);
        (fixed ? fixedMap : plainMap)[prop].push_back(c);
    }
    std::vector<moFabRouteTubeRef_c*> removal = coverings;
    queryImportedCoveringBodies(coverings, &removal);
    // What of the removal list still goes: a covering a segment keeps
    // leaves it. The list keeps its order; the set answers at once.
    std::unordered_set<moFabRouteTubeRef_c*> going(removal.begin(), removal.end());
    // The coverings of earlier runs under the segment of their first tube
    // segment, in list order; the first covering with a part gives the
    // covering part.
    moComponent_c* coveringComp = nullptr;
    std::unordered_map<unsigned, std::vector<moFabRouteTubeRef_c*>> bySegment;
    const std::vector<unsigned> ids = segmentIds(map);
    for (moFabRouteTubeRef_c* c : removal) {
        if (!coveringComp && !ids.empty() && inRoute(c->getComponent())) coveringComp = c->getComponent();
        const auto& ts = c->getTubeSegments();
        if (!c->m_isOrphan && !ts.empty() && ts.front().isValid())
            bySegment[flat->getRouteSegID(ts.front())].push_back(c);
    }
    std::vector<moFabRouteTubeRef_c*> failed;
    CString coveringFile;
    for (unsigned id : ids) {
        // The segment's covering of an earlier run, the first in the list
        // that still goes.
        moFabRouteTubeRef_c* found = nullptr;
        if (auto it = bySegment.find(id); it != bySegment.end())
            for (moFabRouteTubeRef_c* c : it->second)
                if (going.count(c)) {
                    found = c;
                    break;
                }
        // A segment whose coverings the route model keeps keeps the
        // covering body it had.
        if (found) {
            moCoveringData_s kept;
            const sgEntHandle first3d = map->getFirstEntityOfSegment(id);
            if (first3d.isValid() && r->getCoveringData(&first3d, &kept) && kept.keep) going.erase(found);
        }
        std::vector<sgEntHandle> list = flatEntities(flat, id);
        if (list.empty()) continue;
        // What the route model says of the segment's coverings: not
        // covered, plain coverings, or coverings cut to a fixed length.
        const sgEntHandle ent3d = map->getFirstEntityOfSegment(flat->getRouteSegID(list.front()));
        moCoveringData_s record;
        if (!ent3d.isValid() || !r->getCoveringData(&ent3d, &record) || !record.covered) continue;
        // The part for the bodies: the one the coverings are in, else one
        // made from the part template (one file for the run).
        if (!coveringComp && !getParentDoc() && usable(flat->getTubeComponent()))
            coveringComp = flat->getTubeComponent();
        int fileReady = coveringComp && coveringComp->getModel(0) ? 1 : 0;
        if (!coveringComp) {
            if (coveringFile.IsEmpty()) coveringFile = flatPartFile(this, r, CString(), kStrFlatCoveringConfig, false);
            fileReady = coveringFile.IsEmpty() ? 0 : 1;
        }
        const bool fixed = record.fixedLength == 1 && record.length > 0.0;
        moBaseRouteProperty_c* prop = map->getPropertyEx(&ent3d);
        if (!prop) continue;
        const int propertyId = prop->getId();
        if (!coveringComp && !coveringFile.IsEmpty()) coveringComp = insertFlatPart(this, coveringFile);
        earlier_s& earlier = (fixed ? fixedMap : plainMap)[prop];
        bool built = true;
        for (const moCoveringData_s& entry : fixed ? prop->getFixedLengthCoverings() : prop->getCoverings()) {
            if (!fixed && entry.skip) continue;
            if (!fileReady || !coveringComp) {
                r->requestRebuild(1, 1);
                built = false;
                continue;
            }
            moFabRouteTubeRef_c* covering = nullptr;
            for (size_t i = earlier.from; i < earlier.list.size(); ++i)
                if (moFabRouteTubeRef_c* c = earlier.list[i];
                    c && c->getTubeName().str().find(entry.name.str()) != std::wstring::npos) {
                    covering = c;
                    earlier.take(i);
                    break;
                }
            if (covering) {
                going.erase(covering);
                if (covering->getTubeSegments() != list) covering->setTubeSegments(list);
            } else {
                covering = new moFabRouteTubeRef_c(r, coveringComp, list);
                covering->setCovering(1);
                covering->setRouteSegmentId(id);
                flat->addSmartTubeRef(covering);
                g_tubesChanged = 1;
            }
            if (fixed) covering->setFixedLengthCoveringData(entry);
            else covering->setCoveringData(entry);
            covering->setCoveringData(entry.name);
            covering->m_updateField1 = 1;
            covering->m_updateField2 = 1;
            covering->m_routePropertyId = propertyId;
            if (!covering->regenerate()) {
                failed.push_back(covering);
                built = false;
            }
            covering->m_updateField2 = 0;
            if (fixed) covering->m_routePropertyId = -1;
        }
        // The bodies now stand for the segment's coverings as they are.
        if (built) prop->markCoveringsBuilt();
    }
    uiBaseDoc_c* holder = getParentDoc() ? getParentDoc() : topDocument();
    if (const std::vector<CString> others = otherConfigurations(holder, flat); !others.empty())
        flat->updateDisplay(routeComponentCopy(holder, r).get(), others, 1);
    removal.erase(
        std::remove_if(removal.begin(), removal.end(), [&](moFabRouteTubeRef_c* c) { return !going.count(c); }),
        removal.end());
    // Coverings no entry took any more go, each once.
    auto goes = [&](moFabRouteTubeRef_c* c) {
        if (going.insert(c).second) removal.push_back(c);
    };
    for (byProperty_t* m : {&fixedMap, &plainMap})
        for (auto& [property, left] : *m)
            for (moFabRouteTubeRef_c* c : left.list)
                if (c) goes(c);
    fixedMap.clear();
    plainMap.clear();
    for (moFabRouteTubeRef_c* c : failed) goes(c);
    if (!removal.empty()) g_tubesChanged = 1;
    deleteStaleBodies(this, flat, removal, pipeMap);
    return 1;
}
