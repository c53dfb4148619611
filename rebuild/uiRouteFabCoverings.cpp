// The covering steps of the rebuild: segment coverings made again from the
// covering records of the route's parts, fitting coverings and their cuts.
#include "afx/suObList.h"
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "rebuild/rebuildIds.h"
#include "resources/stringTable.h"
#include "routedoc/routeOwnTop.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moCoveringData.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFittingCovering.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/rtmoFabRoutePenetratingPipe.h"
#include "sketch/sgLineHandle.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {
// In any other update mode the covering steps return without changing a covering.
constexpr int kUpdateModeFull = 0;

using refList_t = std::vector<moFabRouteTubeRef_c*>;

// A part of the route with the entities it covers: its own, and all those
// of the route segment its first entity belongs to.
struct coveredPart_s {
    moFabRouteCompFactory_c* ref;
    std::vector<sgEntHandle> own;
};

// Lists fittings on segments, then pipes, then tubes. Each entry has at least one entity in own,
// which is why the callers take own.front() without a check.
std::vector<coveredPart_s> coveredParts(moFabricatedRoute_c* route) {
    std::vector<coveredPart_s> out;
    suObArray& fittings = route->getSkConArray();
    for (int i = 0; i < fittings.GetSize(); ++i) {
        auto* f = static_cast<moFabRouteFittingRef_c*>(fittings.GetAt(i));
        if (f && f->getHandle() && f->getHandle()->isSegment()) out.push_back({f, {*f->getHandle()}});
    }
    for (moFabRoutePipeRef_c* p : route->getPipes())
        if (p->getLineHandle() && p->getLineHandle()->isValid()) out.push_back({p, {*p->getLineHandle()}});
    for (moFabRouteTubeRef_c* t : route->getTubes())
        if (!t->getTubeSegments().empty()) out.push_back({t, t->getTubeSegments()});
    return out;
}

bool hasPartOn(moFabricatedRoute_c* route, const sgEntHandle& e) {
    for (const coveredPart_s& p : coveredParts(route))
        for (const sgEntHandle& h : p.own)
            if (h == e) return true;
    return false;
}

// The result is never empty: when the segment is unknown or has no entities, it holds just the
// first entity. The map gives pairs of type and index, while the handle is built from index and
// type.
std::vector<sgEntHandle> segmentEntities(moPropertySketchMap_c* props, unsigned segmentId, const sgEntHandle& first) {
    std::vector<sgEntHandle> out;
    if (props && segmentId != moBaseRouteProperty_c::kNoSegment)
        for (auto [type, index] : props->getSketchEntitiesForRouteSegment(segmentId, 0))
            out.emplace_back(first.getSketch(), index, type);
    if (out.empty()) out.push_back(first);
    return out;
}

// The route's covering part, as its first covering holds it. Taken again
// after stale coverings went: the last of them takes the part with it.
moComponent_c* coveringPartOf(moFabricatedRoute_c* route) {
    const refList_t& coverings = route->getSmartCoverings();
    return coverings.empty() ? nullptr : coverings.front()->getComponent();
}

// Null is ignored and a repeated object is dropped, so a list handed on for deletion names each
// covering once.
void addOnce(suObList& list, CObject* o) {
    if (o && !list.Find(o)) list.AddTail(o);
}

}  // namespace

// Matches existing coverings to the covering records of each part. Usable coverings are first
// pooled by route segment, apart for fixed-length and plain ones; each record then takes a
// covering out of its pool or makes a new one. What is left in the pools, and what failed to
// build, is deleted at the end. The result is 0 only when the parent or top document is missing by
// then.
int uiRouteFab_c::updateAllCoverings(moPipeSketchMap_c* pipeMap, int*) {
    if (m_updateMode != kUpdateModeFull) return 1;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* props = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !props) return 1;
    suObList stale;
    std::map<unsigned, refList_t> plain, fixed;

    // Existing coverings: kept for re-use by name, or stale.
    refList_t existing = route->getSmartCoverings();
    if (!existing.empty()) resolveLightweightComp(existing.front());
    // existing is a copy of the route's list, so taking a covering off the route inside the loop
    // does not disturb the iteration.
    for (moFabRouteTubeRef_c* c : existing) {
        // A covering with the skip mark enters neither the pools nor the stale list, so this step
        // neither re-uses nor deletes it.
        if (c->getSkipMark()) continue;
        const sgEntHandle* ent = c->getTubeSegments().empty() ? nullptr : &c->getTubeSegments().front();
        moCoveringData_s data;
        // Stale means that the covering's first entity is gone, that no part of the route lies on
        // it any more, or that it has no covering data left.
        if (!ent || !ent->isValid() || !hasPartOn(route, *ent) || !route->getCoveringData(ent, &data) ||
            data.count == 0) {
            addOnce(stale, c);
            continue;
        }
        // With no usable component behind it, the reference is taken off the route and freed
        // directly instead of going through the stale list.
        if (!c->getComponent() || !c->getComponent()->getModel(0) || !c->isValidRef()) {
            route->removeSmartCoveringRef(c);
            delete c;
            continue;
        }
        moBaseRouteProperty_c* p = props->getProperty(ent);
        refList_t& list =
            (data.fixedLength ? fixed : plain)[p ? p->routeSegmentId() : moBaseRouteProperty_c::kNoSegment];
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    }
    int deleted = 0;
    if (!stale.IsEmpty()) deleteTubesAndCoverings(&stale, pipeMap, &deleted, 0, 0);
    stale.RemoveAll();
    moComponent_c* coveringPart = coveringPartOf(route);

    std::vector<unsigned> doneSegments;
    std::vector<uiModelDoc_c*> docs;
    int failed = 0;
    for (const coveredPart_s& part : coveredParts(route)) {
        // A fitting that keeps its component on failure (an in-line fitting)
        // is covered by a fitting covering, not a segment covering.
        if (part.ref->keepsComponent()) continue;
        const sgEntHandle& first = part.own.front();
        moCoveringData_s data;
        if (!route->getCoveringData(&first, &data)) continue;
        if (data.count == 0 && !data.fixedLength) continue;
        // Once the covering part could not be made, the remaining parts are passed over instead of
        // trying again for each.
        if (failed && !coveringPart) continue;
        // Both the flag and a positive length are needed: a part flagged as fixed-length with
        // length 0 is handled through the plain records.
        bool fixedLength = data.fixedLength == 1 && data.length > 0;
        if (!coveringPart || !coveringPart->getModel(0)) {
            coveringPart = getNewCoveringComp();
            if (!coveringPart || !coveringPart->getModel(0)) {
                // One mark is set per covering counted in the data, so a count of 3 marks three
                // times.
                for (int k = 0; k < data.count; ++k) route->markNode(1, 1, 0);
                failed = 1;
                coveringPart = nullptr;
                continue;
            }
        }
        moBaseRouteProperty_c* prop = props->getProperty(&first);
        if (!prop) continue;
        unsigned segmentId = prop->routeSegmentId();
        std::vector<sgEntHandle> segmentEnts = segmentEntities(props, segmentId, first);
        const auto& records = fixedLength ? prop->getFixedLengthCoverings() : prop->getCoverings();
        // Several parts can share a segment, and a fixed-length covering spans all of it, so only
        // the first part makes it. With two pipes on one segment, the first records the segment id
        // and the second stops here.
        if (fixedLength && std::find(doneSegments.begin(), doneSegments.end(), segmentId) != doneSegments.end())
            continue;
        // A reference into the map, so a covering taken out below is really gone from the pool; a
        // segment without earlier coverings gets an empty pool.
        refList_t& pool = (fixedLength ? fixed : plain)[segmentId];
        for (const moCoveringData_s& record : records) {
            if (!fixedLength && record.fixedLength != 0) continue;
            moFabRouteTubeRef_c* ref = nullptr;
            // The tube name only has to contain the record's name. A match leaves the pool at
            // once, so two parts of a segment with the same record get different coverings: with A
            // and B pooled, the first part takes A and the second B.
            for (auto it = pool.begin(); it != pool.end(); ++it)
                if ((*it)->getTubeName().Find(record.name) >= 0) {
                    ref = *it;
                    pool.erase(it);
                    break;
                }
            // A fixed-length covering runs over the whole segment, a plain one over this part only.
            const std::vector<sgEntHandle>& over = fixedLength ? segmentEnts : part.own;
            if (ref) {
                ref->setTubeSegments(over);
            } else {
                ref = new moFabRouteTubeRef_c(route, coveringPart, over);
                // The route gets the new reference before it is built, so a failed build is
                // cleared away in the same manner as a failed re-used covering.
                route->addSmartCoveringRef(ref);
                ref->setNewMark(1);
            }
            prop->refreshCoverings();
            prop->refreshCoveringColours();
            ref->setRebuildMark(1);
            if (fixedLength) ref->setFixedLengthCoveringData(record);
            else ref->setCoveringData(record);
            // A failed build is only noted here; deletion waits until all parts have been handled.
            if (!ref->build(pipeMap)) {
                addOnce(stale, ref);
                continue;
            }
            // Each open document of the covering part is noted once, so the post-processing below
            // runs once per document and not once per covering.
            uiModelDoc_c* doc = am_HasApp() ? am_GetApp()->findDocument(coveringPart->file()) : nullptr;
            if (doc && std::find(docs.begin(), docs.end(), doc) == docs.end()) docs.push_back(doc);
        }
        if (fixedLength && !prop->getFixedLengthCoverings().empty()) doneSegments.push_back(segmentId);
    }

    if (!getParentDoc() || !ownTopDocument(this)) return 0;
    // Coverings still pooled were claimed by no record, so they go together with the failed
    // builds.
    for (auto* m : {&plain, &fixed})
        for (auto& [id, list] : *m)
            for (moFabRouteTubeRef_c* c : list) addOnce(stale, c);
    deleted = 0;
    if (!stale.IsEmpty()) deleteTubesAndCoverings(&stale, pipeMap, &deleted, 0, 0);
    stale.RemoveAll();
    // This follows the deletions, so the configuration list is rebuilt from the final state of the
    // part.
    for (uiModelDoc_c* d : docs) {
        d->doPostProcessEdit(1, 0, 1);
        uiBrowserMgr_c::buildConfigurationList(d);
    }
    return 1;
}

// Brings each fitting covering up to date or removes it, depending on its keep flag. References to
// be deleted gather in doomed, which is emptied after each kept covering and once more after the
// loop.
int uiRouteFab_c::updateAllFittingCoverings(moPipeSketchMap_c* pipeMap, int*) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route) return 0;
    if (m_updateMode != kUpdateModeFull) return 1;
    suObList doomed;
    moComponent_c* coveringPart = nullptr;
    bool first = true;
    for (moFittingCovering_c* fc : route->getFittingCoverings()) {
        if (!fc->getKeepFlag()) {
            for (moFabRouteTubeRef_c* r : fc->removeCoveringAndCuts()) addOnce(doomed, r);
            continue;
        }
        // The covering part is asked for at the first kept covering only, so a route without one
        // does not request it; later coverings share the result, even a null one.
        if (first) {
            coveringPart = getNewCoveringComp();
            first = false;
        }
        refList_t stale;
        double cut = 0.0;
        int cutsChanged = 0;
        fc->updateFittingCovering(route, coveringPart, &stale, &cut, &cutsChanged);
        for (moFabRouteTubeRef_c* r : stale) addOnce(doomed, r);
        int deleted = 0;
        if (!doomed.IsEmpty()) deleteTubesAndCoverings(&doomed, pipeMap, &deleted, 0, cutsChanged);
        doomed.RemoveAll();
        // The old cuts are removed before new ones are made with the size the update gave, and
        // only when the update reported a change, so that cuts do not pile up.
        if (fc->isValidFittingForCoveringCuts() == 1 && cutsChanged) {
            fc->removeCoveringCuts();
            fc->addCutsOnFittingCoverings(fc->getFitting()->getComponent(), cut);
        }
    }
    int deleted = 0;
    // This takes the references from removed coverings that no kept covering followed in the loop.
    if (!doomed.IsEmpty()) deleteTubesAndCoverings(&doomed, pipeMap, &deleted, 0, 0);
    doomed.RemoveAll();
    // A pipe penetrating a covered fitting cuts the fitting's covering.
    for (moFabRoutePipeRef_c* pipe : route->getPipes())
        if (pipe->IsKindOf(RUNTIME_CLASS(rtmoFabRoutePenetratingPipe_c)) && pipe->isPenetrating() &&
            !static_cast<rtmoFabRoutePenetratingPipe_c*>(pipe)->hasInvalidPenetration())
            moFittingCovering_c().addCutsOnFittingCoverings(pipe->getComponent(), 0);
    return 1;
}

// The simpler counterpart of updateAllCoverings: each part gets one covering over its own
// entities, looked up by the part's first entity and not by name, with no pools and no
// fixed-length case.
int uiRouteFab_c::updateCoverings(moPipeSketchMap_c* pipeMap) {
    if (m_updateMode != kUpdateModeFull) return 1;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* props = route ? route->getPropertySketchMap() : nullptr;
    if (!route || !props) return 1;
    suObList stale;
    refList_t existing = route->getSmartCoverings();
    if (!existing.empty()) resolveLightweightComp(existing.front());
    for (moFabRouteTubeRef_c* c : existing) {
        if (c->getSkipMark()) continue;
        // This check comes before the stale test, so a covering without a usable component is
        // freed directly even when its entity is gone too.
        if (!c->getComponent() || !c->getComponent()->getModel(0) || !c->isValidRef()) {
            route->removeSmartCoveringRef(c);
            delete c;
            continue;
        }
        const sgEntHandle& ent = c->getTubeSegments().front();
        moCoveringData_s data;
        if (!ent.isValid() || !hasPartOn(route, ent) || !route->getCoveringData(&ent, &data) || data.count == 0)
            addOnce(stale, c);
    }
    int deleted = 0;
    if (!stale.IsEmpty()) deleteTubesAndCoverings(&stale, pipeMap, &deleted, 0, 0);
    stale.RemoveAll();
    moComponent_c* coveringPart = coveringPartOf(route);
    bool partMissing = false;
    for (const coveredPart_s& part : coveredParts(route)) {
        moCoveringData_s data;
        if (!route->getCoveringData(&part.own.front(), &data) || data.count == 0) continue;
        // After one failed attempt to make the covering part, the node is marked once and the
        // remaining parts are skipped.
        if (partMissing) continue;
        if (!coveringPart) {
            coveringPart = getNewCoveringComp();
            if (!coveringPart) {
                route->markNode(1, 1, 0);
                partMissing = true;
                continue;
            }
            // Set only on a part obtained here; one taken from an existing covering keeps its
            // setting.
            autoIgnoreCompInBOM(coveringPart, 1);
        }
        moFabRouteTubeRef_c* ref = route->getCovering(&part.own.front());
        if (ref) {
            ref->setTubeSegments(part.own);
        } else {
            ref = new moFabRouteTubeRef_c(route, coveringPart, part.own);
            route->addSmartCoveringRef(ref);
            ref->setNewMark(1);
        }
        // The data and the rebuild mark are set for new and re-used coverings alike, before build
        // is called.
        ref->setCoveringData(data);
        ref->setRebuildMark(1);
        if (!ref->build(pipeMap)) addOnce(stale, ref);
    }
    if (!getParentDoc() || !ownTopDocument(this)) return 0;
    deleted = 0;
    if (!stale.IsEmpty()) deleteTubesAndCoverings(&stale, pipeMap, &deleted, 0, 0);
    stale.RemoveAll();
    return 1;
}
