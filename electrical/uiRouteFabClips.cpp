// Clips and wires of the route document: whether a sketch point is held by
// a clip, detaching route entities from a clip, the unhook operation and
// two small wire and splice services.
#include "app/messageBox.h"
#include "electrical/uiRouteFabHarnessIds.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "ui/asmRoutingClipCompDelUndoObject.h"
#include "ui/routingSketchUndoObject.h"
#include "ui/skUndoObject.h"
#include "ui/uiBaseView.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {
// The component an external entity was brought in by, when it names
// exactly one reference; null otherwise.
moComponent_c* soleComponentOf(const sgEntHandle& ent) {
    const std::vector<sgRefWrapper_s> wrappers = ent.getRefWrappers();
    if (wrappers.size() != 1 || !wrappers[0].component ||
        !wrappers[0].component->IsKindOf(RUNTIME_CLASS(moComponent_c)))
        return nullptr;
    return static_cast<moComponent_c*>(wrappers[0].component);
}

// The other entities of the live relations of the given kinds on ent.
void relatedByKinds(const sgEntHandle& ent, std::initializer_list<int> kinds, std::vector<sgEntHandle>* out) {
    sgSketch* sk = ent.getSketch();
    std::vector<int> rels;
    sk->getConstraints(ent, &rels);
    for (int i : rels) {
        const sgRelation_s* r = sk->getRelation(i);
        if (!r || r->deleted || std::find(kinds.begin(), kinds.end(), r->kind) == kinds.end()) continue;
        for (int k = 0; k < r->entCount; ++k)
            if (!(r->ents[k] == ent)) out->push_back(r->ents[k]);
    }
}

// The selected sketch points and segments of the document, in the order
// the selection manager hands them out backwards (most recent first).
std::vector<uoSelectedObj_c*> selectedSketchItems(uiAssemblyDoc_c* doc) {
    std::vector<uoSelectedObj_c*> out;
    uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr;
    if (!sel) return out;
    for (uoSelectedObj_c* o : sel->getSelectedObjects(-1))
        if (o->getSelType() == uoSelType_sketchPoint || o->getSelType() == uoSelType_sketchSegment) out.push_back(o);
    return out;
}

const sgEntHandle* entityOf(uoSelectedObj_c* o) {
    CObject* obj = o ? o->getObject() : nullptr;
    return obj && obj->IsKindOf(RUNTIME_CLASS(sgEntHandle)) ? static_cast<sgEntHandle*>(obj) : nullptr;
}

bool isLine(const sgEntHandle* e) {
    return e && e->isValid() && e->getType() == sgEntHandle::typeLine;
}
}  // namespace

int uiRouteFab_c::doesEntityHaveClip(const sgPointHandle* pt, moComponent_c** clip) {
    if (!pt || !pt->isValid()) return 0;
    std::vector<sgEntHandle> collected;
    relatedByKinds(*pt, {sgConstraintCoincident}, &collected);
    size_t tested = 0;
    // The collected entities not tested yet: an external one whose component
    // belongs to a clip holds the point.
    auto testCollected = [&]() -> int {
        for (; tested < collected.size(); ++tested) {
            const sgEntHandle& e = collected[tested];
            if (!e.isValid() || !e.isExternal(1)) continue;
            for (const sgRefWrapper_s& w : e.getRefWrappers()) {
                if (!w.component || !w.component->IsKindOf(RUNTIME_CLASS(moComponent_c))) continue;
                if (moComponent_c* owner = static_cast<moComponent_c*>(w.component)->getOwningComponent(0)) {
                    if (clip) *clip = owner;
                    return 1;
                }
            }
        }
        return 0;
    };
    if (testCollected()) return 1;
    suDynamicArray<sgEntHandle> users;
    pt->getEntitiesUsingPoint(-1, 0, nullptr, &users);
    for (const sgEntHandle& e : users) {
        if (!e.isValid()) continue;
        if (!e.isConstructionGeom() && e.isExternal(1)) {
            moComponent_c* comp = soleComponentOf(e);
            if (comp && comp->getOwningComponent(0)) {
                if (clip) *clip = comp;
                return 1;
            }
            continue;
        }
        if (e.getType() != sgEntHandle::typeLine) continue;
        relatedByKinds(e, {sgConstraintOnAxis, sgConstraintParallel, sgConstraintCoincident, sgConstraintCollinear},
                       &collected);
        if (testCollected()) return 1;
    }
    return 0;
}

// The route lines of the sketch that the selected items stand for: a
// selected line itself, every line at a selected point; with each, the
// position (in the selection's order) of the first item that stands for it.
struct uiRouteFab_c::clipPicks_s {
    std::unordered_map<int, size_t> firstPick;

    clipPicks_s(uiAssemblyDoc_c* top, const sgSketch* sk) {
        const std::vector<uoSelectedObj_c*> items = selectedSketchItems(top);
        for (size_t k = 0; k < items.size(); ++k) {
            const sgEntHandle* picked = entityOf(items[k]);
            if (!picked || !picked->isValid() || picked->getSketch() != sk) continue;
            if (picked->isPoint()) {
                suDynamicArray<sgEntHandle> at;
                sgPointHandle(*picked).getEntitiesUsingPoint(sgEntHandle::typeLine, 0, nullptr, &at);
                for (const sgEntHandle& l : at)
                    if (l.isValid()) firstPick.emplace(l.getIndex(), k);
            } else if (picked->getType() == sgEntHandle::typeLine) {
                firstPick.emplace(picked->getIndex(), k);
            }
        }
    }
    // The first item standing for the line, or none.
    std::optional<size_t> pickOf(const sgEntHandle& line) const {
        auto it = firstPick.find(line.getIndex());
        return it == firstPick.end() ? std::nullopt : std::optional<size_t>(it->second);
    }
};

void uiRouteFab_c::removeRoutingClip(moComponent_c* clip, void* context) {
    if (!clip) return;
    clip->getOwningComponent(1);
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    uiAssemblyDoc_c* top = topDocument();
    auto* ctx = static_cast<asmRoutingClipDeleteContext_s*>(context);
    skUndoObject* sketchUndo = nullptr;
    if (ctx && ctx->undo && sk)
        sketchUndo = new skUndoObject(top, sk, CString(kClipDeleteSketchUndoName), 0, nullptr, 1);

    std::vector<sgEntHandle*> detached;
    auto detach = [&](const sgEntHandle& line) {
        for (const sgEntHandle* d : detached)
            if (*d == line) return;
        detached.push_back(line.clone());
    };
    auto tiesToClip = [&](const sgEntHandle& e) {
        if (!e.isValid() || !e.isExternal(1)) return false;
        moComponent_c* comp = soleComponentOf(e);
        return comp && (comp == clip || comp->getOwningComponent(0) == clip);
    };
    // The relations that may tie a route entity to the clip: those of the
    // external entities brought in through the clip or its parts, in the
    // sketch's order of relations.
    std::vector<int> rels;
    if (sk) {
        std::vector<sgEntHandle> externals;
        sk->getEntitiesOfComponent(clip, &externals);
        for (const moComponent_c* part : clip->getOwnedComponents()) sk->getEntitiesOfComponent(part, &externals);
        for (const sgEntHandle& e : externals)
            if (tiesToClip(e)) sk->getConstraints(e, &rels);
        std::sort(rels.begin(), rels.end());
        rels.erase(std::unique(rels.begin(), rels.end()), rels.end());
    }
    std::unique_ptr<clipPicks_s> ownPicks;
    const clipPicks_s* picks = m_clipPicks;
    if (!rels.empty() && !picks) {
        ownPicks = std::make_unique<clipPicks_s>(top, sk);
        picks = ownPicks.get();
    }
    for (int i : rels) {
        const sgRelation_s* r = sk->getRelation(i);
        if (!r || r->deleted || r->state == 1 || r->entCount != 2) continue;
        const bool ext0 = r->ents[0].isExternal(1), ext1 = r->ents[1].isExternal(1);
        if (ext0 == ext1) continue;
        const sgEntHandle external = ext0 ? r->ents[0] : r->ents[1];
        const sgEntHandle tied = ext0 ? r->ents[1] : r->ents[0];
        if (!tiesToClip(external) || !tied.isValid()) continue;
        // The candidates the tied entity stands for: the line itself, or the
        // route lines at a tied point (none when more than two entities meet there).
        std::vector<sgEntHandle> candidates;
        if (tied.getType() == sgEntHandle::typeLine) {
            candidates.push_back(tied);
        } else if (tied.isPoint()) {
            suDynamicArray<sgEntHandle> users;
            sgPointHandle(tied).getEntitiesUsingPoint(-1, 0, nullptr, &users);
            std::vector<sgEntHandle> live;
            for (const sgEntHandle& u : users)
                if (u.isValid() && !u.isConstructionGeom()) live.push_back(u);
            if (live.size() > 2) continue;
            for (const sgEntHandle& u : live)
                if (u.getType() == sgEntHandle::typeLine && !u.isExternal(1)) candidates.push_back(u);
        }
        // Detached in the order of the selected items that stand for them,
        // the candidates' order among those of one item.
        std::vector<std::pair<size_t, size_t>> hits;
        for (size_t c = 0; c < candidates.size(); ++c)
            if (std::optional<size_t> k = picks->pickOf(candidates[c])) hits.emplace_back(*k, c);
        if (hits.empty()) continue;
        std::sort(hits.begin(), hits.end());
        for (const auto& hit : hits) detach(candidates[hit.second]);
        const sgRelation_s copy = *r;
        sk->removeConstraint(copy.kind, &copy.ents[0], &copy.ents[1]);
    }
    if (route) route->setClipConstrainedEntList(detached);
    for (sgEntHandle* d : detached) delete d;
    if (sketchUndo) ctx->undo->setSketchUndoObj(sketchUndo);
}

void uiRouteFab_c::unrouteThroughClip(int presetAnswer, int noQuestion, int noUndo) {
    uiBaseDoc_c* parent = getParentDoc();
    uiAssemblyDoc_c* top = parent ? uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0) : nullptr;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!top || !route) return;
    moPropertySketchMap_c* map = route->getPropertySketchMap();

    std::vector<uoSelectedObj_c*> items = selectedSketchItems(top);
    // Copies of the picked entities: detaching changes the selection's sketch.
    std::vector<std::unique_ptr<sgEntHandle>> picked;
    for (uoSelectedObj_c* o : items) {
        const sgEntHandle* e = entityOf(o);
        picked.emplace_back(e ? e->clone() : nullptr);
    }
    // Hand-overs gathered before (a clamp deleted) are re-routed below even
    // when this selection unhooks nothing.
    const bool handOversPending = !route->getClipConstrainedEntList().empty();
    uiUndoObject_c* step = nullptr;
    if (!noUndo && top->getEditTargetModel()) {
        step = new routingSketchUndoObject(top, top->getEditTargetModel(),
                                           uiUndoObject_c::nameOfString(kStrRemoveClips), route->getRouteSketch());
        top->getUndoStack()->push(step);
    }
    route->setUnhookFlag(1);
    // The selected items' lines, read once for every clip detached below.
    const clipPicks_s picks(top, route->getRouteSketch());
    m_clipPicks = &picks;

    std::vector<moBaseRouteProperty_c*> fixedProps;
    moFabRouteMatedInlineFittingRef* mated = nullptr;
    int unhooked = 0;
    for (size_t k = 0; k < picked.size(); ++k) {
        const auto& e = picked[k];
        if (!e || !e->isValid()) continue;
        if (e->isSegment()) {
            if (!isLine(e.get())) continue;
            sgLineHandle line(*e);
            moBaseRouteProperty_c* p = map ? map->getPropertyEx(&line) : nullptr;
            if (p && p->isFixedLengthOn() && p->fixedLength() > 0.0 &&
                std::find(fixedProps.begin(), fixedProps.end(), p) == fixedProps.end())
                fixedProps.push_back(p);
            moComponent_c* clip = nullptr;
            sgPointHandle a = line.getStartPointHandle(), b = line.getEndPointHandle();
            if (!doesEntityHaveClip(&a, nullptr) || !doesEntityHaveClip(&b, &clip) || !clip) continue;
            moFabRouteCompFactory_c* record = route->getFittingOfReference(clip);
            if (record && record->IsKindOf(RUNTIME_CLASS(moFabRouteMatedInlineFittingRef)))
                mated = static_cast<moFabRouteMatedInlineFittingRef*>(record);
            removeRoutingClip(clip, nullptr);
            if (!noUndo && !mated) {
                moModel_c* holder = clip->parent();
                if (moConfigurationMgr_c* mgr = holder ? holder->configurationMgr() : nullptr)
                    for (int i = 0; i < mgr->count(); ++i) {
                        if (!(mgr->getConfiguration(i)->flags & moConfigurationMgr_c::kFlagFlattenedRoute)) continue;
                        mgr->setSuppressionState(i, clip->name(), 0);
                        mgr->setComponentVisibility(i, clip->name(), 0);
                    }
            }
            ++unhooked;
        } else if (e->isPoint()) {
            sgPointHandle pt(*e);
            moComponent_c* clip = nullptr;
            if (!doesEntityHaveClip(&pt, &clip) || !clip) continue;
            removeRoutingClip(clip, nullptr);
            ++unhooked;
        }
    }
    m_clipPicks = nullptr;
    if (!unhooked) {
        ui_MessageBoxId(kMsgNothingUnhooked, MB_ICONEXCLAMATION);
        // A refused unhook changed nothing: leave no empty step for the
        // user's next undo to spend.
        if (step && !handOversPending && top->getUndoStack()->top() == step) top->getUndoStack()->discardTop();
    }
    reRouteOnRemoveClipFromRoute(0, presetAnswer, noQuestion, mated);
    route->setUnhookFlag(0);

    for (moBaseRouteProperty_c* p : fixedProps) {
        std::unique_ptr<sgEntHandle> first;
        if (map && p->routeSegmentId() != moBaseRouteProperty_c::kNoSegment) {
            auto ents = map->getSketchEntitiesForRouteSegment(p->routeSegmentId(), 0);
            if (!ents.empty())
                first = std::make_unique<sgEntHandle>(route->getRouteSketch(), ents[0].second, ents[0].first);
        }
        route->iModifyRouteSegmentsForFixedLength(first.get(), 1, 1);
    }
    if (!fixedProps.empty() && route->getRouteSketch())
        route->getRouteSketch()->update(nullptr, nullptr, nullptr, 1, 1);

    if (unhooked)
        if (uiBaseView_c* view = top->activeBrepView()) {
            view->setViewNeedsRebuild(1);
            view->refreshGraphics();
        }
}

void uiRouteFab_c::unRouteWires(void* a, void* b) {
    if (!a && !b) unrouteAllWires();
}

void uiRouteFab_c::unrouteAllWires() {
    if (moFabricatedRoute_c* r = getMoFabricatedRoute()) r->unrouteWire(nullptr);
}

void uiRouteFab_c::removeSpliceSphereData(const sgPointHandle* pt) {
    moFabricatedRoute_c* r = getMoFabricatedRoute();
    if (r && pt && r->getProfileFeature()) r->removeSpliceSphereData(pt->getIndex());
}
