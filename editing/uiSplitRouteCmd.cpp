/*
 * Adds the route's needs to the base split command. The press asks about fixed lengths, drops a
 * spline's length dimension and sets up the undo object before the base class handles it; the
 * release pushes that undo object, selects the split point and lets the route document carry the
 * split through. The split point handle, kept by the base class, links the two halves:
 * findSplitPoint can fill it and onEndDrag does nothing without it.
 */
#include "editing/uiSplitRouteCmd.h"
#include "app/messageBox.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgDimension.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/routingSketchUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRouteAppCtrl.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSketch.h"

#include <vector>

IMPLEMENT_DYNAMIC(uiSplitRouteCmd_c, uiSplitOpenSegmCmd_c)

namespace {
// A tolerance below this is no tolerance at all.
constexpr double kSmallestTolerance = 1e-7;
}  // namespace

uiSplitRouteCmd_c::uiSplitRouteCmd_c(uoSketch* sketch, uiModelDoc_c* doc, int flag)
    : uiSplitOpenSegmCmd_c(sketch, doc, flag) {}

// Answers null as soon as one link is missing: no assembly document, no route application, or an
// active route that is not a uiRouteFab_c. The run-time checks come before the casts that rely on
// them.
uiRouteFab_c* uiSplitRouteCmd_c::routeDocument() const {
    uiModelDoc_c* doc = getDocument();
    if (!doc || !modelDocState_c::isAssemblyDoc(doc)) return nullptr;
    uiRouteAppCtrl_c* app = static_cast<uiAssemblyDoc_c*>(doc)->getActiveRouteApp();
    uiAssemblyDoc_c* r = app ? app->getActiveRoute() : nullptr;
    return r && r->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(r) : nullptr;
}

void uiSplitRouteCmd_c::takeBundleStep(uiBaseView_c* view, const mgPoint_c& point, uiRouteFab_c* routeDoc,
                                       moFabricatedRoute_c* route) {
    sgEntHandle* picked = getPickedEntity();
    if (!routeDoc || !route || !picked) return;
    getIndexOfSplitPointOnEntity(view, point);
    if (!route->isEntityInDiscreteBundle(picked)) return;
    uiBaseDoc_c* parent = routeDoc->getParentDoc();
    auto* bundleStep = new routingSketchUndoObject(getDocument(),
                                                   parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                                                       ? static_cast<uiModelDoc_c*>(parent)->getModel()
                                                       : nullptr,
                                                   uiUndoObject_c::nameOfString(kStrSplitRoute));
    // The command holds one current undo object and owns it, so the old one is freed before it is
    // replaced. No pointer to it may be kept across this call.
    delete getCurUndoObject();
    setCurUndoObject(bundleStep);
}

int uiSplitRouteCmd_c::onStartDrag(uiBaseView_c* view, const mgPoint_c& point) {
    sgSketch* sk = getSketch() ? getSketch()->getSketch() : nullptr;
    if (!sk) return 0;
    sgEntHandle* picked = getPickedEntity();
    uiRouteFab_c* routeDoc = routeDocument();
    bool fixedConfirmed = false;
    // Asked before anything is changed, so Cancel leaves the dimensions and the undo object as
    // they were.
    if (picked && routeDoc && routeDoc->isFixedLengthSeg(picked, 1)) {
        if (ui_MessageBoxId(kMsgFixedLengthAtJunction, MB_OKCANCEL) != IDOK) return 0;
        fixedConfirmed = true;
    }
    if (picked && picked->getType() == sgEntHandle::typeSpline) {
        // The spline's own length no longer holds for either piece.
        std::vector<int> dims;
        sk->getDisplayDims(*picked, &dims);
        // The ids were copied to a list, so deleting is safe for the loop. Only a dimension on the
        // spline alone goes; one that also ties another entity has an entCount of 2 and stays.
        for (int d : dims)
            if (const sgDimension_s* dim = sk->getDisplayDim(d); dim && dim->entCount == 1) sk->deleteDispDim(d);
    }
    // Comes before the base class handles the press, so that the bundle's undo object is already
    // the current one by then.
    takeBundleStep(view, point, routeDoc, routeDoc ? routeDoc->getMoFabricatedRoute() : nullptr);
    const int r = uiSplitOpenSegmCmd_c::onStartDrag(view, point);
    // Confirmed: the gesture ends with the press.
    if (r && fixedConfirmed) onEndDrag(view, point);
    return r;
}

void uiSplitRouteCmd_c::onEndDrag(uiBaseView_c* view, const mgPoint_c& point) {
    // With an item pending or no valid split point the release is ignored altogether: nothing is
    // pushed, and the base class is not told either.
    if (hasPendingItem() || !getSplitPointHandle().isValid()) return;
    uiRouteFab_c* routeDoc = routeDocument();
    if (!routeDoc) return;
    // The split's own step goes before the route's, so that undo takes the
    // route's junction away first.
    pushCurUndoObject();
    // OnSplitRoute takes no argument, so the split point is made the selected one before it runs.
    if (uiSelectionMan_c* sel = getDocument()->getSelectionMan())
        sel->submit(new uoSelSketchPoint_c(getSplitPointHandle()), 1, 1);
    routeDoc->OnSplitRoute();
    uiSplitOpenSegmCmd_c::onEndDrag(view, point);
}

int uiSplitRouteCmd_c::findSplitPoint(uiBaseView_c* view, const mgPoint_c& point) {
    sgSketch* sk = getSketch() ? getSketch()->getSketch() : nullptr;
    sgEntHandle* picked = getPickedEntity();
    if (!sk || !picked) return 0;
    sgSegmentHandle seg(*picked);
    if (!seg.isValid() || isClosed(seg)) return 0;
    mgPoint_c p = point;
    // The search gets a copy of the point, and the end tests below use that copy as the search
    // leaves it.
    setSnapFound(searchSnapPoint(view, p, &getSnapHandle(), 1));
    // Half the view's screen tolerance, but at least 1e-7: 0.002 gives 0.001, while 1e-8 would
    // give 5e-9 and is raised. With the tolerance flag set the minimum is used whatever the view.
    double tol = getScreenToleranceInView(view, 1.0) * 0.5;
    if (tol < kSmallestTolerance || getToleranceFlag()) tol = kSmallestTolerance;
    sgPointHandle candidate;
    // The start is tested first, so it wins when both ends lie within the tolerance.
    if (p.isSame(seg.getStartPoint(), tol)) candidate = seg.getStartPointHandle();
    else if (p.isSame(seg.getEndPoint(), tol)) candidate = seg.getEndPointHandle();
    else return 0;
    if (!candidate.isValid()) return 0;
    suDynamicArray<sgEntHandle> users;
    candidate.getEntitiesUsingPoint(-1, 11, nullptr, &users);
    // Counts the entities at this end that are neither construction geometry nor external. Fewer
    // than two means a free end, where no segments are joined, and it is refused.
    int count = 0;
    for (int i = 0; i < users.count(); ++i)
        if (users[i].isValid() && !users[i].isConstructionGeom() && !users[i].isExternal(1)) ++count;
    if (count < 2) return 0;
    getSplitPointHandle() = candidate;
    return 1;
}
