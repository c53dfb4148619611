// Parts without connection points of their own dropped on the route: split
// fittings that cut the route at their point, middle fittings that sit on
// it, and mated fittings.
#include "editing/routingXmlRulesDisplaycmd.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "pagedata/AlignFittingClosure.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "routedoc/uiRouteFabIds.h"
#include "routing/moFabRouteInLineMiddleFittingRef.h"
#include "routing/moFabRouteInLineSplitFittingRef.h"
#include "routing/moFabRouteMatedInlineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/skUndoObject.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"

#include <memory>
#include <vector>

namespace {

// The component of the document's edited model (its self component for
// the document's own model).
moComponent_c* editTargetComponent(uiAssemblyDoc_c* top) {
    moModel_c* m = top ? top->getEditTargetModel() : nullptr;
    if (!m) return nullptr;
    return m->getOwnerComponent() ? m->getOwnerComponent() : m->getSelfComponent();
}

// The chain of a component as the route sees it; null when none can be made.
std::unique_ptr<moChainComponent_c> chainFor(uiRouteFab_c* doc, moComponent_c* ref, uiAssemblyDoc_c* top) {
    std::unique_ptr<moComponent_c> comp(moComponent_c::createComponent(static_cast<moReference_c*>(ref), 0));
    moChainComponent_c* chain = nullptr;
    moComponent_c* target = nullptr;
    doc->iProduceChainAndCompTarget(comp.get(), editTargetComponent(top), &chain, &target);
    delete target;
    std::unique_ptr<moChainComponent_c> out(chain);
    if (out && !out->getReference()) out.reset();
    return out;
}

void openAlignPage(uiAssemblyDoc_c* top, moFabRouteInLineFittingRef_c* fitting) {
    dlgLoader_c(kPageAlignFitting, L"qmlroutingdve", top, new AlignFittingClosure_c(fitting));
}
}  // namespace

int uiRouteFab_c::dropSplitOrMiddleFitting(moComponent_c* ref, int routePoints, moRoutePoint_c* match,
                                           const sgPointHandle& drop, uiAssemblyDoc_c* top,
                                           moFabricatedRoute_c* route) {
    // The chain is made and checked before the sketch is touched, so a part
    // the route cannot hold leaves the sketch as it was.
    std::unique_ptr<moChainComponent_c> chain = chainFor(this, ref, top);
    if (!chain || !route) return 1;
    moComponent_c* target = editTargetComponent(top);

    std::unique_ptr<sgPointHandle> Q(drop.isValid() ? new sgPointHandle(drop) : nullptr);
    if (routePoints == 1 && Q) {
        sgSketch* sk = Q->getSketch();
        // Kept until the split has found its point: without one the sketch
        // and the split fittings go back as they were.
        skUndoObject before(top, sk, CString(), 0, nullptr, 1);
        std::vector<sgEntHandle> onSegments;
        std::vector<int> rels;
        sk->getConstraints(*Q, &rels);
        for (int r : rels) {
            const sgRelation_s* rel = sk->getRelation(r);
            if (rel->kind != sgConstraintCoincident) continue;
            for (int k = 0; k < rel->entCount; ++k) {
                const sgEntHandle& e = rel->ents[k];
                if (e.getType() == sgEntHandle::typeLine || e.getType() == sgEntHandle::typeSpline)
                    onSegments.push_back(e);
            }
        }
        const mgPoint_c at = Q->getPoint();
        bool dropPointGone = false;
        bool placed = true;
        for (const sgEntHandle& e : onSegments) {
            sgSegmentHandle seg(e);
            if (!seg.isValid()) continue;
            // y: the segment's point nearest the drop point (the split
            // finds it); the drop point itself goes once, before the first split.
            if (!dropPointGone) {
                sk->deleteEntity(*Q);
                dropPointGone = true;
            }
            suObList fittings;
            moFabRouteInLineSplitFittingRef_c::FindConnectedInlineSplitFittings(route, seg, &fittings);
            std::unique_ptr<sgEntHandle> N(seg.makeSplit(at, 0, 0));
            const sgPointHandle s = seg.getStartPointHandle(), t = seg.getEndPointHandle();
            for (POSITION pos = fittings.GetHeadPosition(); pos;) {
                auto* f = static_cast<moFabRouteInLineSplitFittingRef_c*>(fittings.GetNext(pos));
                const sgEntHandle* h = f->getHandle();
                if (N && h && h->isValid() && h->getIndex() != s.getIndex() && h->getIndex() != t.getIndex())
                    f->moveSegment(seg, *N);
            }
            if (!N || !N->getSketch()) {
                placed = false;
                continue;
            }
            // The fitting sits on the point now at the split position.
            int index = -1;
            placed = sk->pointExists(at, &index, 1e-8, 0, -1) != 0;
            if (placed) {
                sgSegmentHandle piece(*N);
                if (piece.getStartPoint().distance(at) <= 1e-8) Q.reset(new sgPointHandle(piece.getStartPointHandle()));
                else if (piece.getEndPoint().distance(at) <= 1e-8)
                    Q.reset(new sgPointHandle(piece.getEndPointHandle()));
                else Q.reset(new sgPointHandle(sk, index));
            }
            // The pieces are no longer joined.
            std::vector<int> joins;
            sk->getConstraints(*N, &joins);
            for (int r : joins) {
                const sgRelation_s* rel = sk->getRelation(r);
                if (!rel || rel->deleted || rel->entCount < 2) continue;
                if (rel->kind != sgConstraintTangent && rel->kind != sgConstraintSplitJoin) continue;
                if (rel->ents[0].isValid() && rel->ents[1].isValid() && (rel->uses(seg)))
                    sk->removeConstraint(rel->kind, &rel->ents[0], &rel->ents[1]);
            }
        }
        if (dropPointGone && (!placed || !Q || !Q->isValid())) {
            before.undo();
            return 0;
        }
    }

    moFabRouteInLineFittingRef_c* fitting = nullptr;
    if (routePoints == 1) {
        auto* split = new moFabRouteInLineSplitFittingRef_c(route, chain->getReference(), Q.get(), target, match);
        fitting = split;
        uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
        if (running && running->IsKindOf(RUNTIME_CLASS(routingXmlRulesDisplaycmd))) {
            auto* rules = static_cast<routingXmlRulesDisplaycmd*>(running);
            rules->setDroppedReference(ref);
            rules->setFollowUpCommand(kAfterRulesDisplay);
        } else {
            openAlignPage(top, split);
        }
    } else {
        fitting = new moFabRouteInLineMiddleFittingRef_c(route, chain->getReference(), Q.get(), target, match);
    }
    route->addFitting(fitting);
    return 1;
}

void uiRouteFab_c::createMatedInlineFittingRef(void* model, void*, void*, moReference_c* ref) {
    if (!model) return;
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    std::unique_ptr<moChainComponent_c> chain = chainFor(this, ref, top);
    if (!chain || !route) return;
    auto* fitting = new moFabRouteMatedInlineFittingRef(route, chain->getReference(), editTargetComponent(top));
    route->addFitting(fitting);
    openAlignPage(top, fitting);
}
