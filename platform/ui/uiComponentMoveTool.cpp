/*
 * Plays a drag or a turn of a component in steps and records it as one undo step. translate and
 * rotate share one course: setUp finds the route and the models concerned, the undo object notes
 * their state, the route document is asked for a customisation, the steps run through it, and it
 * then gets the final transform and the end of the drag. finish decides whether the undo object is
 * kept. The undo object must be made before the customisation starts, because it notes the state
 * to bring back.
 */
#include "ui/uiComponentMoveTool.h"
#include "afx/CString.h"
#include "app/messageBox.h"
#include "log/hostLog.h"
#include "model/documentLimits.h"
#include "model/moComponent.h"
#include "model/moComponentMoveCustomisation.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiComponentMoveUndoObject.h"
#include "ui/uiDragObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoAxisManipulator.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace {
// A component dragged so far that a plant could no longer hold its place.
constexpr int kMsgPlacedBeyondThePlant = 90020;

// What a drag works on; the pointers are borrowed. Those of the route stay null when no route is
// found, and models lists each model the undo step has to note, once, so that nothing is noted
// twice.
struct dragSetup_s {
    uiAssemblyDoc_c* routeDoc = nullptr;
    moComponent_c* owner = nullptr;  // holds the route
    moFabricatedRoute_c* route = nullptr;
    std::vector<moModel_c*> models;
};

dragSetup_s setUp(uiAssemblyDoc_c* top, moComponent_c* comp) {
    dragSetup_s s;
    s.routeDoc = top->getActiveRoute();
    // The route sub-assembly: the one of the route document, else the one
    // the component sits in.
    // None when the component is outside every route: then the models the
    // drag moves are only its own assembly and the top.
    moModel_c* routeAsm = s.routeDoc ? s.routeDoc->getModel() : nullptr;
    if (!isRouteAssembly(routeAsm)) routeAsm = top->getEditTargetModel();
    if (!isRouteAssembly(routeAsm)) routeAsm = comp->parent();
    if (!isRouteAssembly(routeAsm)) routeAsm = nullptr;
    if (routeAsm) {
        s.route = static_cast<moRouteAssembly_c*>(routeAsm)->getRoute();
        s.owner = routeAsm->getOwnerComponent();
        // A route assembly that names no owner is looked for among the top model's direct
        // components; if several show it, the last one is taken.
        if (!s.owner && top->getModel())
            for (moComponent_c* c : top->getModel()->getComponents())
                if (c->getModel(0) == routeAsm) s.owner = c;
        s.models.push_back(routeAsm);
    }
    if (comp->parent() && comp->parent() != routeAsm) s.models.push_back(comp->parent());
    if (top->getModel() && top->getModel() != routeAsm && top->getModel() != comp->parent())
        s.models.push_back(top->getModel());
    return s;
}

int refused(const CString& message, std::string* why) {
    if (!message.IsEmpty()) ui_MessageBox(message, MB_ICONEXCLAMATION);
    hostLogLine("drag refused");
    *why = "the drag was refused";
    return 0;
}

// Ends the drag: the undo step is kept when something moved.
void finish(uiAssemblyDoc_c* top, std::unique_ptr<uiComponentMoveUndoObject_c>& undo) {
    // Deletions are no longer kept from here on, and streams that are as they were noted are
    // dropped, so the undo step carries only changed ones.
    undo->stopKeepingDeleted();
    undo->forgetUnchangedStreams();
    if (!undo->changedAnything()) {
        // Differences too small to count as a change, and streams written meanwhile, are set back
        // here, since no undo step would do it later.
        undo->putBackPlacements();
        hostLogLine("drag changed nothing");
        return;
    }
    top->getUndoStack()->push(undo.release());
}
}  // namespace

int uiComponentMoveTool_c::translate(uiAssemblyDoc_c* top, moComponent_c* comp, const mgVector_c& delta, int steps,
                                     std::string* why) {
    if (!top || !comp || steps < 1) {
        *why = "nothing to drag";
        return 0;
    }
    // A place no document can hold would leave a plant that cannot be saved.
    const mgVector_c to = (comp->getTransform() * mgXform_c::translation(delta)).getTranslation();
    // Written as a negated <= so that a NaN, which fails that comparison, is refused too.
    for (double v : {to.x(), to.y(), to.z()})
        if (!(std::fabs(v) <= kMaxDocumentCoordinate)) return refused(ut_LoadString(kMsgPlacedBeyondThePlant), why);
    dragSetup_s s = setUp(top, comp);
    auto undo =
        std::make_unique<uiComponentMoveUndoObject_c>(top, s.route ? s.route->getRouteSketch() : nullptr, s.models);
    // Taken over by a unique_ptr once the call succeeds. It may stay null, and then the component
    // simply follows the proposed steps.
    moComponentMoveCustomisation_c* raw = nullptr;
    CString message;
    if (s.routeDoc && !s.routeDoc->createFittingTranslationCustomisation(s.owner, comp, &message, &raw))
        return refused(message, why);
    std::unique_ptr<moComponentMoveCustomisation_c> cust(raw);
    undo->startKeepingDeleted();
    uiDragObject_c dragObject(comp);
    uoAxisManipulator_c manipulator(top);
    mgXform_c last;
    if (cust) {
        cust->setDocument(top);
        cust->setDragObject(&dragObject);
        cust->onDragStart();
    }
    for (int k = 1; k <= steps; ++k) {
        // Each step is an increment: a delta of 0.3 in 3 steps proposes 0.1 each time, applied on
        // top of the current placement. updateDragXform may alter the proposal, so the component
        // can end elsewhere than at delta.
        mgXform_c proposed = mgXform_c::translation(delta / steps);
        if (cust) cust->updateDragXform(proposed);
        comp->setTransform(comp->getTransform() * proposed);
        last = proposed;
        mgVector_c t = proposed.getTranslation();
        char buf[160];
        std::snprintf(buf, sizeof buf, "drag step %d of %d handed back %.10g %.10g %.10g", k, steps, t.x(), t.y(),
                      t.z());
        hostLogLine(buf);
    }
    if (cust) {
        cust->applyFinalXform(last);
        cust->onDragEnd();
    }
    finish(top, undo);
    return 1;
}

int uiComponentMoveTool_c::rotate(uiAssemblyDoc_c* top, moComponent_c* comp, const mgVector_c& axis, double degrees,
                                  int steps, std::string* why) {
    if (!top || !comp || steps < 1 || axis.isZero()) {
        *why = "nothing to turn";
        return 0;
    }
    dragSetup_s s = setUp(top, comp);
    auto undo =
        std::make_unique<uiComponentMoveUndoObject_c>(top, s.route ? s.route->getRouteSketch() : nullptr, s.models);
    moComponentMoveCustomisation_c* raw = nullptr;
    CString message;
    if (s.routeDoc && !s.routeDoc->createFittingRotationCustomisation(top, s.owner, comp, nullptr, &message, &raw))
        return refused(message, why);
    std::unique_ptr<moComponentMoveCustomisation_c> cust(raw);
    undo->startKeepingDeleted();
    uiDragObject_c dragObject(comp);
    uoAxisManipulator_c manipulator(top);
    // Unlike in translate, each step replaces the one before: a turn of 90 degrees in 3 steps
    // proposes 30, 60 and 90, each applied to this start placement, so rounding does not pile up.
    const mgXform_c start = comp->getTransform();
    mgPoint_c origin = mgPoint_c() * start;
    mgXform_c last;
    if (cust) {
        cust->setDocument(top);
        cust->setDragObject(&dragObject);
        cust->onDragStart();
    }
    for (int k = 1; k <= steps; ++k) {
        // The turn so far, about the axis through the component's origin.
        mgXform_c proposed = mgXform_c::rotationAt(origin, axis, degrees * M_PI / 180.0 * k / steps);
        if (cust) cust->updateDragXform(proposed);
        comp->setTransform(start * proposed);
        last = proposed;
        // The turned axes give the trace, which is 1 + 2 cos(angle): at 90 degrees it is 1, so c
        // is 0 and the angle 90. Rounding can push c just past 1, where acos has no answer, hence
        // the clamp. acos gives 0 to 180, so a turn of 270 is logged as 90.
        mgVector_c x = mgVector_c(1, 0, 0) * proposed, y = mgVector_c(0, 1, 0) * proposed;
        mgVector_c z = mgVector_c(0, 0, 1) * proposed;
        // The angle of the turn: from the rotation's trace.
        double c = std::clamp((x.x() + y.y() + z.z() - 1) / 2, -1.0, 1.0);
        char buf[128];
        std::snprintf(buf, sizeof buf, "rotate step %d of %d turned %.10g", k, steps, std::acos(c) * 180.0 / M_PI);
        hostLogLine(buf);
    }
    if (cust) {
        cust->applyFinalXform(last);
        cust->onDragEnd();
    }
    finish(top, undo);
    return 1;
}
