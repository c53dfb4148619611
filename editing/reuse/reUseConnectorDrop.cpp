// The connector-mode drop of the re-use command: the moved component goes
// where its copy was dropped, and its stub lines are laid again from its
// connection points at their recorded lengths.
#include "app/CAmApp.h"
#include "app/appRouteDocCreator.h"
#include "app/messageBox.h"
#include "editing/reuse/reUseConnectorStubRelations.h"
#include "editing/reuse/reUseDimensions.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseRouteIds.h"
#include "editing/reuse/reUseRouteSplines.h"
#include "model/moAssembly.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtFittingDetachFromRoute.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "sketch/sgSketchPrepared.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoNotSupported.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <memory>

namespace {
// The connection point a stub line leaves the fitting from, or null.
moConnectionPoint_c* connectionPointFor(moFabRouteCompFactory_c* fitting, const sgEntHandle& entity, int tubing) {
    if (!fitting || !fitting->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) return nullptr;
    auto* inLine = static_cast<moFabRouteInLineFittingRef_c*>(fitting);
    if (tubing)
        if (moConnectionPoint_c* cp = inLine->getCPointOnEntity(&entity, 0)) return cp;
    return inLine->getConnectionPoint();
}

// Solved as a drag, on a solver built afresh: the stubs have new ends.
void solveAsDrag(sgSketch* sk) {
    sk->setPersistentSolving(1);
    sk->invalidatePersistentSolver();
    sk->update(nullptr, nullptr, nullptr, 1, 1, nullptr, 0.0);
    sk->cleanupDrag(1, 1, 0.0);
}
// The copy goes as the host's delete of a picked component takes it: out of
// its assembly's folders, configurations and the selection too, so that
// nothing kept names it. One in no assembly is only freed.
void deleteCopy(uiModelDoc_c* doc, moComponent_c* copy) {
    auto* assembly = doc && doc->isAssemblyDoc() ? static_cast<uiAssemblyDoc_c*>(doc) : nullptr;
    std::unique_ptr<uoSelectedObj_c> item(copy->parent() ? uoSelectedObj_c::createCompSelObj(assembly, copy) : nullptr);
    if (item && item->deleteSelection(assembly)) return;
    if (moModel_c* parent = copy->parent()) parent->removeComponent(copy);
    delete copy;
}
}  // namespace

int reUseRouteDragDropCmd_c::insertWithRouteHeld(uiBaseView_c* view, unsigned long keyState, const CPoint& point,
                                                 moModel_c* routeAssembly) {
    moFabricatedRoute_c* route = routeOfModel(routeAssembly);
    if (!route) return asmuiDragDropCmd_c::onDrop(view, keyState, point);
    // The route holds still while the host inserts the copy into its
    // assembly.
    auto* switched = static_cast<moRouteAssembly_c*>(routeAssembly);
    route->suspendUpdate(4, 1);
    const int heldValue = route->getInsertHeldValue();
    route->setInsertHeldValue(0);
    route->setInsertFlag(1);
    switched->setInsertSwitch(1);
    const int inserted = asmuiDragDropCmd_c::onDrop(view, keyState, point);
    route->suspendUpdate(0, 0);
    route->setInsertHeldValue(heldValue);
    route->setInsertFlag(0);
    switched->setInsertSwitch(0);
    return inserted;
}

int reUseRouteDragDropCmd_c::dropConnector(uiBaseView_c* view, unsigned long keyState, const CPoint& point,
                                           int tubing) {
    uiModelDoc_c* doc = getDocument();
    moModel_c* routeAssembly = doc ? doc->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(routeAssembly);
    uiUndoNotSupported_c marker(doc, CString());
    struct dropping_s {
        int& flag;
        explicit dropping_s(int& f) : flag(f) { flag = 1; }
        ~dropping_s() { flag = 0; }
    } dropping(m_droppingConnector);
    const int inserted = insertWithRouteHeld(view, keyState, point, routeAssembly);
    if (!routeAssembly || routeAssembly->kind() != moModel_c::kindAssembly) return 0;

    if (!m_dropped && inserted && m_reference)
        m_dropped = moAssembly_c::getLastRef(routeAssembly, m_reference->getModel(0));
    if (!inserted) m_dropped = nullptr;  // the preview went with a drop over empty space
    // Read now: the view lets go of it when the copy goes below.
    moComponent_c* const dragComponent = view ? view->getDragComponent() : nullptr;
    moComponent_c* copy = dragComponent ? dragComponent : m_dropped;
    const int refused = isRouteAssembly(routeAssembly) && copy && isRouteAssembly(copy->getModel(0));
    if (refused) ui_MessageBoxId(reUseMsgRouteIntoRoute, MB_ICONEXCLAMATION);

    if (m_factory) m_reference = m_factory->getComponent();
    const moComponent_c* editComp = routeAssembly->getOwnerComponent();
    const mgXform_c editXform = editComp ? editComp->getTotalTransform() : mgXform_c();
    const mgBBox_c& box = routeAssembly->getBox();
    if (!route) return 0;
    std::unique_ptr<uiBaseDoc_c> routeDoc(CAmApp::routeDocCreator ? CAmApp::routeDocCreator->newUiRouteFab_c(route, doc)
                                                                  : nullptr);

    mgXform_c final;
    if (!view || copy) {
        if (copy) {
            final = copy->getTransform();
            // The copy's mates go to the moved component; then the copy goes,
            // with whatever mate still names it.
            handMatesToMovedComponent(copy);
            if (view && view->getDragComponent() == copy) view->setDragComponent(nullptr);
            if (moModel_c* parent = copy->parent())
                for (moModel_c* m = parent; m; m = m->getOwnerComponent() ? m->getOwnerComponent()->parent() : nullptr)
                    m->deleteMatesOf(copy);
            if (copy == m_dropped) m_dropped = nullptr;
            deleteCopy(doc, copy);
        }
        if (refused) return 0;
    } else {
        // Over empty space: the cursor ray's point nearest the middle of the
        // edited assembly, as a plain move.
        mgPoint_c rayPoint;
        mgVector_c ray;
        double depth = 0.0;
        view->mapScreenPtToModelData(point, rayPoint, ray, depth);
        const mgPoint_c target = editXform.transform(box.isValid() ? box.sphCenter() : mgPoint_c());
        const mgVector_c u = ray.normalised();
        const mgPoint_c foot = rayPoint + u * u.dot(target - rayPoint);
        final = mgXform_c::translation(editXform.inverse().transform(foot).asVector());
    }

    // A drop through the view's drag component leaves the route sketch in
    // progress; the copy it was edited through is gone, so it is edited
    // through the edited assembly. A sketch already in progress stays as it
    // is: dropping it here would end an edit without its end (no route
    // update, no clean-up, the dimensions made in it lost).
    if (dragComponent && route->getRouteSketch() && !doc->getSketchInProgress())
        doc->setSketchInProgress(new uoSketch(doc, routeAssembly->getOwnerComponent(), route->getRouteSketch()));

    unsigned word = 0;
    if (m_reference) {
        // The moved component sits there in the route assembly's active
        // configuration, and now.
        if (moConfigurationMgr_c* configs = routeAssembly->configurationMgr())
            configs->setComponentPlacement(configs->getActiveIndex(), m_reference->name(), final);
        m_reference->setTransform(final);
        word = static_cast<unsigned>(m_reference->getReferenceNumber());
    }

    layStubsAgain(route, routeAssembly, final, tubing);

    showMovedComponent(1);
    m_reference = nullptr;
    routeDoc.reset();
    endDrop(word);
    return 1;
}

void reUseRouteDragDropCmd_c::layStubsAgain(moFabricatedRoute_c* route, moModel_c* routeAssembly,
                                            const mgXform_c& final, int tubing) {
    uiModelDoc_c* doc = getDocument();
    sgSketch* sk = route->getRouteSketch();
    suObList fittings;
    if (sk && m_reference) rtFittingMoveHelper_c::findFittings(route, m_reference, &fittings);
    for (POSITION pos = fittings.GetHeadPosition(); pos;) {
        auto* fitting = static_cast<moFabRouteCompFactory_c*>(fittings.GetNext(pos));
        std::unique_ptr<sgPointHandle> routePoint(fitting ? fitting->getRoutePoint() : nullptr);
        if (!routePoint || !routePoint->isValid()) continue;
        suDynamicArray<sgEntHandle> at;
        routePoint->getEntitiesUsingPoint(-1, 1, nullptr, &at);
        int settled = 0;
        for (int i = 0; i < at.count(); ++i) {
            const sgSegmentHandle entity(at[i]);
            if (!entity.isValid() || entity.isConstructionGeom()) continue;
            sgPointHandle start = entity.getStartPointHandle(), end = entity.getEndPointHandle();
            const int bothAtFittings = route->findFitting(&start, 1) && route->findFitting(&end, 1);
            if (bothAtFittings && !tubing)
                route->addToConnectioListForFittingRotation(rtFittingDetachFromRoute_c().getConnectioList());
            rtFittingMoveHelper_c::deleteConstraints(entity, 0);
            rtFittingMoveHelper_c::deleteConstraints(*routePoint, 0);
            // Related once the entity is freed, or the freeing would take the
            // new relations with it.
            if (tubing) reUseRelateTubingStubs(route, fitting, entity, at, settled);

            double length = m_invoking ? m_invoking->getParentEntityLength(&entity) : 0.0;
            if (tubing && length == 0.0) length = entityCurveLength(&entity);
            if (!tubing && doc->isAssemblyDoc()) {
                // The dimension is made in the route sketch; a sketch already
                // in edit there stays in edit.
                const reUseRouteSketchInEdit_c inEdit(doc, routeAssembly->getOwnerComponent(), sk);
                sgEntHandle dimensioned(entity);
                addEntityLengthDimension(&dimensioned, static_cast<uiAssemblyDoc_c*>(doc), length);
            }

            // Without a connection point there is nowhere to lay the stub:
            // it stays where it is.
            moConnectionPoint_c* cp = connectionPointFor(fitting, entity, tubing);
            sgPrepareEntity(entity, 1);
            if (cp) {
                mgVector_c u = mgVector_c(cp->getDirection());
                if (tubing && bothAtFittings) u = u * 0.0;
                // A zero direction is never made a unit vector: the stub then
                // shrinks onto its start.
                if (!u.isZero()) u = u.normalised();
                const mgPoint_c p = final.transform(cp->getPoint());
                const mgPoint_c q = p + final.transform(u) * length;
                const sgPointHandle other = entity.getOtherEndPointHandle(*routePoint);
                // Each point set is listed for the drag clean-up below.
                routePoint->set(p);
                sgAppendMovedPoint(*routePoint);
                if (other.isValid()) {
                    sgPointHandle(other).set(q);
                    sgAppendMovedPoint(other);
                }
            }
            if (entity.getType() == sgEntHandle::typeLine && fitting->isDrivingFitting()) {
                if (tubing) rtFittingMoveHelper_c::addDrivingFittingConstraintsForReuse(fitting, entity);
                else
                    rtFittingMoveHelper_c::addDrivingFittingConstraints(reUseDrivingFittingFor(route, entity, fitting),
                                                                        entity);
            }
        }
        solveAsDrag(sk);
    }
}
