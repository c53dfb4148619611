// The tube step of the rebuild: tubes kept, updated or deleted, and new
// tubes for the chains of segments that have none.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/messageBox.h"
#include "app/suIncrementalTimerHelper.h"
#include "fabrication/uiCreateOrEditSpoolCmd.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "rebuild/partLength.h"
#include "rebuild/rebuildIds.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteSlopedPipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "routing/rtmoFabRoutePenetratingSlopePipeRef.h"
#include "routing/rtmoFabRoutePenetratingTube.h"
#include "routing/rtmoPipePenetrationUpdater.h"
#include "sketch/sgLineHandle.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSuppressionStateSetter.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {
constexpr int kUpdateModeFull = 0;
constexpr int kDisplayStateNoTubes = 1;
constexpr double kDiameterTol = 1e-8;

// The part document of a tube, when it is open.
uiModelDoc_c* partDocument(const moFabRouteTubeRef_c* tube) {
    return openPartDocument(tube ? tube->getComponent() : nullptr);
}

void addOnce(std::vector<uiModelDoc_c*>& docs, uiModelDoc_c* d) {
    if (d && std::find(docs.begin(), docs.end(), d) == docs.end()) docs.push_back(d);
}

void addOnce(suObList& list, moFabRouteTubeRef_c* t) {
    if (t && !list.Find(t)) list.AddTail(t);
}

// A sloped pipe is a pipe part: its part file carries the cut length of
// its run, which its mass follows. A pipe kept over a chain that changed
// (its line split by a fitting dropped on it) is cut again too, or it
// would keep the unsplit run's length and weight. Written only when the
// length differs, so a rebuild that changes nothing writes nothing.
void cutSlopedPipe(moFabRouteTubeRef_c* tube) {
    if (!tube || !tube->getComponent()) return;
    const bool penetrating = tube->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c));
    if (!penetrating && !tube->IsKindOf(RUNTIME_CLASS(moFabRouteSlopedPipeRef_c))) return;
    // One that penetrates another part ends at that part's outside, as a
    // level one does: cut there first, so its part takes the length left
    // and not the whole line's (nor none, which weighs nothing real).
    if (penetrating) {
        auto* p = static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(tube);
        if (p->isPenetrating() && !p->isPenetrationRemoved() && !p->hasValidCuts())
            rtmoPipePenetrationUpdater_c(p, nullptr, 0.0, 1).updateCuts();
    }
    // The pipe's own run: its centre line, which stops at the fittings at
    // its ends (a reducer dropped on the line takes the end up to its
    // centre); the lines' length where the part has none.
    double length = 0.0;
    const moModel_c* model = tube->getComponent()->getModel(0);
    const std::vector<mgPoint_c>* centre = model ? &model->getCentreLine() : nullptr;
    if (centre && centre->size() > 1) {
        for (size_t i = 1; i < centre->size(); ++i) length += (*centre)[i].distance((*centre)[i - 1]);
    } else {
        for (const sgEntHandle& h : tube->getTubeSegments())
            if (h.getType() == sgEntHandle::typeLine) {
                sgLineHandle line(h);
                length += (line.getLineEndPoint() - line.getLineStartPoint()).length();
            }
    }
    const CString text = moLocalPartFile_c::lengthText(length);
    if (model && moLocalPartFile_c::modelLength(model) == text &&
        moLocalPartFile_c::fileLength(tube->getPathName()) == text)
        return;
    // A length the part file cannot take would leave the cut length wrong on disk.
    writePartLength(tube->getPathName(), tube->getComponent(), length);
}

// The first line of the chain that carries a slope, and its slope details.
moPipeSlopeDetails_s* slopedLine(moPipeSlopeMgr_c* slopes, const std::vector<sgEntHandle>& chain) {
    for (const sgEntHandle& h : chain) {
        if (h.getType() != sgEntHandle::typeLine) continue;
        sgLineHandle line(h);
        if (!slopes->hasSlope(&line) && !slopes->isSlopeSplitLine(&line)) continue;
        if (moPipeSlopeDetails_s* d = slopes->getPipeSlopeDetails(&line, 0)) return d;
    }
    return nullptr;
}

// What becomes of a tube of the route: -1 the rebuild fails (a penetrating
// sloped pipe without the route's profile), 0 it goes, 1 it is kept. A
// sloped pipe that penetrates hands its penetration to its line's slope.
int tubeKept(moFabricatedRoute_c* route, moFabRouteTubeRef_c* tube, const std::set<int>& pipedLines,
             moBaseRouteProperty_c* prop) {
    int keep = 1;
    const std::vector<sgEntHandle>& segs = tube->getTubeSegments();
    moComponent_c* comp = tube->getComponent();
    if (prop) {
        int type = prop->routeType() >= 0 ? prop->routeType() : route->getRouteType(0);
        // A cable whose part no longer has the configuration its property names.
        if (type == moRouteElectrical && comp && comp->getModel(0) && !tube->isSharedComponent() &&
            prop->configurationName() != comp->getModel(0)->getCurrentConfiguration() &&
            prop->subType() != moRouteSubTypeElectrical3)
            keep = 0;
        if (prop->getReplaceFlag() && std::fabs(prop->diameter() - tube->getTubeOuterDiameter()) > kDiameterTol)
            keep = 0;
    }
    if (route->getPipeSlopeMgr() && tube->isPenetrating() &&
        tube->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c))) {
        auto* p = static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(tube);
        if (!route->getProfileFeature()) return -1;
        const sgEntHandle* at = p->getPenetrationPoint();
        if (at && at->isPoint() && !segs.empty() && segs.front().getType() == sgEntHandle::typeLine) {
            sgLineHandle line(segs.front());
            if (moPipeSlopeDetails_s* d = route->getPipeSlopeMgr()->getPipeSlopeDetails(&line, 1)) {
                d->penetration = std::make_unique<sgPointHandle>(*at);
                d->penetrated = comp;
            }
        }
    }
    // A sloped pipe whose line lost its slope (removed, or its add
    // undone) goes with its part: the pipe step makes the line's plain
    // pipe, and one line holds one pipe.
    if ((tube->IsKindOf(RUNTIME_CLASS(moFabRouteSlopedPipeRef_c)) ||
         tube->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c))) &&
        (!route->getPipeSlopeMgr() || !slopedLine(route->getPipeSlopeMgr(), segs)))
        keep = 0;
    // So does any tube on a line the pipe step gave a pipe (a sloped
    // pipe read back from a saved route is a plain tube on its line).
    for (const sgEntHandle& h : segs)
        if (keep && h.getType() == sgEntHandle::typeLine && pipedLines.count(h.getIndex())) keep = 0;
    return keep && comp ? 1 : 0;
}

// The chains of segments without a tube. A line the pipe step gave pipes
// (a sloped line broken at stock lengths) takes no tube: the chain goes on
// either side of it.
std::vector<std::vector<sgEntHandle>> chainsWithoutTube(moFabricatedRoute_c* route, moPipeSketchMap_c* pipeMap,
                                                        int setting, const std::set<int>& pipedLines) {
    std::vector<std::vector<sgEntHandle>> chains;
    std::vector<std::vector<sgEntHandle>> unused;
    pipeMap->getUnusedTubeSegments(route, &unused, setting);
    for (const std::vector<sgEntHandle>& chain : unused) {
        chains.emplace_back();
        for (const sgEntHandle& h : chain) {
            if (h.getType() != sgEntHandle::typeLine || !pipedLines.count(h.getIndex())) {
                chains.back().push_back(h);
                continue;
            }
            if (!chains.back().empty()) chains.emplace_back();
        }
    }
    return chains;
}

// A new tube on a chain with a slope becomes the sloped pipe (penetrating
// where the slope records a penetration), filed in the spool the plain pipe
// it replaces was in; answers the tube the route now holds.
moFabRouteTubeRef_c* slopedInstead(moFabricatedRoute_c* route, moFabRouteTubeRef_c* tube, moComponent_c* comp,
                                   const std::vector<sgEntHandle>& chain) {
    moPipeSlopeMgr_c* slopes = route->getPipeSlopeMgr();
    moPipeSlopeDetails_s* d = slopes ? slopedLine(slopes, chain) : nullptr;
    if (!d) return tube;
    moFabRouteTubeRef_c* replacement = nullptr;
    if (d->penetration) {
        if (d->penetration->isValid()) {
            auto* p = new rtmoFabRoutePenetratingSlopePipeRef_c(route, tube->getComponent(), chain);
            p->setCompPenetrationPoint(*d->penetration);
            replacement = p;
        }
    } else {
        replacement = new moFabRouteSlopedPipeRef_c(route, comp, chain);
    }
    if (replacement) {
        route->replaceTubeRef(tube, replacement);
        tube = replacement;
    }
    // The plain pipe it replaces was filed in a spool.
    if (tube->getSpoolName().IsEmpty() && !d->spool.IsEmpty()) tube->setSpoolName(d->spool);
    return tube;
}

// Whether a route of this type and sub-type makes its tubes from a tube
// part file of their own.
int takesTubeFile(int type, int sub) {
    return type == moRoutePiping || type == moRouteUserDefined ||
                   (type == moRouteElectrical &&
                    (sub == moRouteSubTypeConduit || sub == moRouteSubTypeDucting || sub == moRouteSubTypeCableTray))
               ? 1
               : 0;
}

// What the tube was made from, so a later tube of the same part is known.
void recordPartData(moFabRouteTubeRef_c* tube, const moBaseRouteProperty_c* prop) {
    const CString lib = prop->partFileName();
    const int slash = std::max(lib.ReverseFind(L'\\'), lib.ReverseFind(L'/'));
    tube->setPartData(slash >= 0 ? lib.Mid(slash + 1) : lib, prop->componentId());
}

// A tube kept: brought up to date with its segments (made again where they
// changed, a penetrating tube swapped with its penetrator when it asks to
// be); one that cannot be goes with `doomed`, and the part documents it
// changed are listed.
void updateKeptTube(uiRouteFab_c* doc, moFabricatedRoute_c* route, moPipeSketchMap_c* pipeMap,
                    moFabRouteTubeRef_c* tube, const moBaseRouteProperty_c* prop, int setting, suObList& doomed,
                    std::vector<uiModelDoc_c*>& changedDocs) {
    doc->resolveLightweightComp(tube);
    if (!tube->getComponent()->getModel(0)) {
        // The part cannot be read now: the tube stays as it is.
        if (!tube->getTubeSegments().empty()) pipeMap->registerTube(tube);
        else addOnce(doomed, tube);
        return;
    }
    int partChanged = 0, second = 0;
    if (!pipeMap->getModifiedTubeSegments(route, tube, setting) || route->getDisplayState() == kDisplayStateNoTubes) {
        tube->setUpdateStarted(1);
        if (!tube->update(pipeMap, &partChanged, 0, tube->isPenetrating() ? 2 : 0, 0, 0, &second))
            addOnce(doomed, tube);
        else cutSlopedPipe(tube);
        return;
    }
    tube->setRegenerate(1);
    if (prop) tube->setChangeNameOnExitRoute(prop->routeType() >= 0 ? prop->routeType() : route->getRouteType(0));
    tube->setUpdateStarted(1);
    moFabRouteTubeRef_c* target = tube;
    int ok = tube->update(pipeMap, &partChanged, 0, 0, 0, 0, &second);
    if (tube->isPenetrating() && tube->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c)) &&
        static_cast<rtmoFabRoutePenetratingTube_c*>(tube)->m_swap) {
        if (moFabRouteTubeRef_c* other = route->swapPenetratorWithTube(pipeMap, tube, nullptr, nullptr)) {
            target = other;
            ok = other->update(pipeMap, &partChanged, 0, 0, 0, 0, nullptr);
        }
    }
    if (ok) {
        addOnce(changedDocs, partDocument(target));
        cutSlopedPipe(target);
    } else {
        addOnce(doomed, target);
    }
}
}  // namespace

void uiRouteFab_c::validateTubePenetrations() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return;
    std::vector<moFabRouteTubeRef_c*> tubes = route->getTubes();
    for (moFabRouteTubeRef_c* t : tubes) {
        if (!t->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingTube_c))) continue;
        auto* p = static_cast<rtmoFabRoutePenetratingTube_c*>(t);
        if (!p->isPenetrating() || (p->isValidPenetration() && !p->m_invalidPenetration)) continue;
        p->m_invalidPenetration = 1;
        resolveLightweightComp(p);
        p->cleanPenetrationCuts();
    }
    for (moFabRouteTubeRef_c* t : tubes) {
        if (!t->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingSlopePipeRef_c))) continue;
        auto* p = static_cast<rtmoFabRoutePenetratingSlopePipeRef_c*>(t);
        if (!p->isPenetrating() || (p->isValidPenetration() && !p->m_invalidPenetration)) continue;
        p->m_invalidPenetration = 1;
        resolveLightweightComp(p);
        p->cleanPenetrationCuts();
        p->deletePenetrationPoint();
    }
}

int uiRouteFab_c::updateAndCreateNewTubes(moPipeSketchMap_c* pipeMap, int* changed) {
    suIncrementalTimerHelper_c timer(rebuildIds::kTimerTubeStep);
    if (m_updateMode != kUpdateModeFull) return 1;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 1;
    validateTubePenetrations();
    moPropertySketchMap_c* props = route->getPropertySketchMap();
    const int setting = route->getUserFavors();
    suObList doomed;
    std::vector<uiModelDoc_c*> changedDocs;

    // Existing tubes: kept, updated or deleted.
    std::vector<moFabRouteTubeRef_c*> tubes = route->getTubes();
    std::set<int> pipedLines;
    for (moFabRoutePipeRef_c* p : route->getPipes())
        if (p && p->getComponent() && p->getLineHandle() && p->getLineHandle()->isValid())
            pipedLines.insert(p->getLineHandle()->getIndex());
    for (moFabRouteTubeRef_c* tube : tubes) {
        const std::vector<sgEntHandle>& segs = tube->getTubeSegments();
        moBaseRouteProperty_c* prop =
            !segs.empty() && segs.front().isValid() && props ? props->getPropertyEx(&segs.front()) : nullptr;
        const int keep = tubeKept(route, tube, pipedLines, prop);
        if (keep < 0) return 0;
        if (!keep) {
            addOnce(doomed, tube);
            continue;
        }
        updateKeptTube(this, route, pipeMap, tube, prop, setting, doomed, changedDocs);
    }

    int deleted = 0;
    if (isRibbonCableRoute()) {
        if (!doomed.IsEmpty()) deleteTubes2(&doomed, pipeMap, nullptr);
    } else {
        if (!doomed.IsEmpty()) deleteTubesAndCoverings(&doomed, pipeMap, &deleted, 0, 0);
        if (deleted && changed) *changed = 1;
    }
    doomed.RemoveAll();

    // Chains without a tube get one.
    int stop = 0;
    for (const std::vector<sgEntHandle>& chain : chainsWithoutTube(route, pipeMap, setting, pipedLines)) {
        if (chain.empty()) continue;
        // A ribbon cable has one tube.
        if (routeIsRibbonCable(route) && !route->getTubes().empty()) break;
        if (route->getDisplayState() == kDisplayStateNoTubes) continue;
        moBaseRouteProperty_c* prop = props ? props->getProperty(&chain.front()) : nullptr;
        // A segment without a property of its own has the route's.
        if (!prop && props) prop = props->getDefaultProperty();
        if (!prop) continue;
        int type = prop->routeType() >= 0 ? prop->routeType() : route->getRouteType(0);
        int sub = prop->subType() >= 0 ? prop->subType() : route->getRouteSubType();
        // A part the segments share failed once: it fails for every chain.
        if (stop && isMultiBodyTube(prop, type, sub)) continue;
        const int tubeFile = takesTubeFile(type, sub);
        int reused = 0;
        moComponent_c* comp = getNewPipeOrTubeComp(prop, &reused, tubeFile);
        if (!comp) {
            route->markNode(1, 1, 0);
            if (isMultiBodyTube(prop, type, sub)) stop = 1;
            continue;
        }
        // The component is the route assembly's own: the tube refers to it.
        auto* tube = new moFabRouteTubeRef_c(route, comp, chain);
        // A tube on a part the route's segments share is one of its bodies.
        if (reused) tube->setSharedComponent(1);
        if (reused || isMultiBodyTube(prop, type, sub)) tube->setMultiBody(1);
        route->addSmartTubeRef(tube);
        tube = slopedInstead(route, tube, comp, chain);
        recordPartData(tube, prop);
        tube->setRegenerate(1);
        int partChanged = 0;
        if (tube->update(pipeMap, &partChanged, 0, 0, 0, 0, nullptr)) {
            addOnce(changedDocs, partDocument(tube));
            cutSlopedPipe(tube);
        } else {
            addOnce(doomed, tube);
        }
        if (!tube->getSpoolName().IsEmpty())
            uiCreateOrEditSpoolCmd_c::fileNewPartInSpool(tube->getSpoolName(), prop->getSpoolColor(),
                                                         tube->getComponent());
    }

    deleted = 0;
    if (!doomed.IsEmpty()) deleteTubesAndCoverings(&doomed, pipeMap, &deleted, 0, 0);
    if (deleted && changed) *changed = 1;
    doomed.RemoveAll();
    for (uiModelDoc_c* d : changedDocs) {
        d->doPostProcessEdit(1, 0, 1);
        uiBrowserMgr_c::buildConfigurationList(d);
    }
    return 1;
}

void uiRouteFab_c::resolveLightweightComp(moFabRouteCompFactory_c* ref) {
    // Resolved by the top assembly, as the host resolves any component, and
    // only while the route document has its parent.
    uiAssemblyDoc_c* top = getParentDoc() ? ownTopDocument(this) : nullptr;
    if (!top || !top->getModel()) return;
    uoSuppressionStateSetter_c::autoResolveLightWeight(top->getModel(), ref ? ref->getComponent() : nullptr);
}
