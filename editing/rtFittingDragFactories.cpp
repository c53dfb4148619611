/*
 * Chooses and creates the drag object for a fitting. Both factories pack their arguments into a
 * makers_s and share one choice: outside route editing the plain object, otherwise a walk over the
 * dragged component's fittings in which the last one decides between bounded, ribbon, electrical
 * and plain. For the bounded case the walk collects the lines at the fitting whose far ends are
 * held.
 */
#include "editing/rtFittingDragFactories.h"
#include "editing/rtBoundedFittingRotationCustomisationInEditRoute.h"
#include "editing/rtBoundedFittingTranslationCustomisationInEditRoute.h"
#include "editing/rtRibbonFittingRotationCustomisationInEditRoute.h"
#include "editing/rtRibbonFittingTranslationCustomisationInEditRoute.h"
#include "routeservices/isNotConstructionGeometry.h"
#include "routing/moFabRouteCompFactory.h"
#include "routing/moFabricatedRoute.h"
#include "routing/rtFittingMoveHelper.h"
#include "sketch/sgSegmentHandle.h"

#include <memory>

namespace {
// Which class the factories make; they differ in the classes only.
struct makers_s {
    bool rotation;
    // Used for rotations; the translation factory passes null. Both pointers are borrowed for the
    // length of the call.
    const sgEntHandle* axis;
    moComponent_c* owner;
    // The cast gives both branches of the conditional a common type, since the two new classes do
    // not convert to each other.
    rouiFittingMoveCustomisation_c* plainOutside() const {
        return rotation
                   ? static_cast<rouiFittingMoveCustomisation_c*>(new rouiFittingRotationCustomisation_c(owner, axis))
                   : new rouiFittingTranslationCustomisation_c(owner);
    }
    // The constructor takes copies of the lines, so the caller may delete its list straight
    // afterwards.
    rouiFittingMoveCustomisation_c* bounded(const suObList* lines) const {
        return rotation ? static_cast<rouiFittingMoveCustomisation_c*>(
                              new rtBoundedFittingRotationCustomisationInEditRoute_c(owner, axis, lines))
                        : new rtBoundedFittingTranslationCustomisationInEditRoute_c(owner, lines);
    }
    rouiFittingMoveCustomisation_c* ribbon() const {
        return rotation ? static_cast<rouiFittingMoveCustomisation_c*>(
                              new rtRibbonFittingRotationCustomisationInEditRoute_c(owner, axis))
                        : new rtRibbonFittingTranslationCustomisationInEditRoute_c(owner);
    }
    rouiFittingMoveCustomisation_c* electrical() const {
        return rotation ? static_cast<rouiFittingMoveCustomisation_c*>(
                              new rtElectricalFittingRotationCustomisationInEditRoute_c(owner, axis))
                        : new rtElectricalFittingTranslationCustomisationInEditRoute_c(owner);
    }
    rouiFittingMoveCustomisation_c* plain() const {
        return rotation ? static_cast<rouiFittingMoveCustomisation_c*>(
                              new rtFittingRotationCustomisationInEditRoute_c(owner, axis))
                        : new rtFittingTranslationCustomisationInEditRoute_c(owner);
    }
};

rouiFittingMoveCustomisation_c* choose(const makers_s& make, moFabricatedRoute_c* route, moComponent_c* dragged) {
    // Tested before the component, so outside route editing an object comes back even when dragged
    // is null.
    if (!route || !route->getEditFlag()) return make.plainOutside();
    if (!dragged) return nullptr;
    suObList fittings(10);
    int n = rtFittingMoveHelper_c::findFittings(route, dragged, &fittings);
    std::unique_ptr<rouiFittingMoveCustomisation_c> result;
    int i = 0;
    for (POSITION pos = fittings.GetHeadPosition(); pos;) {
        auto* f = static_cast<moFabRouteCompFactory_c*>(fittings.GetNext(pos));
        ++i;
        if (!f) continue;
        mgPoint_c at;
        std::unique_ptr<sgPointHandle> p(f->getRoutePoint(&at));
        if (!p) {
            // A last fitting without a route point discards what an earlier one chose, and the
            // result is null.
            if (i == n) result.reset();
            continue;
        }
        // Holds clones made for this fitting alone; they are deleted before the pass ends,
        // whichever object is chosen.
        suObList taken(10);
        bool bounded = false;
        suDynamicArray<sgEntHandle> users;
        // A rotation passes no filter, so construction lines are looked at too; a translation
        // leaves them out.
        p->getEntitiesUsingPoint(-1, 0, make.rotation ? nullptr : isNotConstructionGeometry, &users);
        for (const sgEntHandle& e : users) {
            if (e.getType() != sgEntHandle::typeLine) continue;
            int sub = route->getRouteSubTypeForSketchEntity(&e);
            // Subtype 20 counts on real lines alone, subtype 2 on construction lines as well. A
            // construction line of subtype 20 can still be listed below but does not make the
            // fitting bounded.
            if ((!e.isConstructionGeom() && sub == 20) || sub == 2) bounded = true;
            sgSegmentHandle line(e);
            sgPointHandle far = line.getStartPointHandle().getIndex() != p->getIndex() ? line.getStartPointHandle()
                                                                                       : line.getEndPointHandle();
            suDynamicArray<sgEntHandle> atFar;
            far.getEntitiesUsingPoint(-1, 0, isNotConstructionGeometry, &atFar);
            bool listed = false;
            for (POSITION q = taken.GetHeadPosition(); q && !listed;)
                listed = *static_cast<sgEntHandle*>(taken.GetNext(q)) == e;
            // A far end is held when two or more real entities meet there or a fitting sits on it.
            // For a real line with a loose end the count is 1, the line itself, so it is not
            // listed. The clone is needed because the handle goes away with the users array.
            if (!listed && (atFar.count() >= 2 || route->findFitting(&far, 1))) taken.AddTail(e.clone());
        }
        int type = route->getRouteType(0);
        bool done = false;
        if (i == n) {
            // Both conditions must hold, though different lines may meet them: one with a held far
            // end, one of the right subtype. Bounded is tested first and so wins over ribbon and
            // electrical.
            if (!taken.IsEmpty() && bounded) {
                result.reset(make.bounded(&taken));
                done = true;
            } else if (route->isRibbonCable() == 1) {
                result.reset(make.ribbon());
                done = true;
            }
        }
        taken.deleteAll();
        if (done) continue;
        // Reached by the last fitting when it is neither bounded nor ribbon, and by each earlier
        // one with a route point. With two fittings on an electrical route the first makes an
        // object, and the second frees and replaces it. On other routes the earlier fittings make
        // nothing.
        if (type == moRouteElectrical || type == 0) result.reset(make.electrical());
        else if (i == n) result.reset(make.plain());
    }
    // Null when no fitting was found; otherwise ownership passes to the caller.
    return result.release();
}
}  // namespace

rouiFittingMoveCustomisation_c* createFittingRotationCustomisationInEditRoute(moFabricatedRoute_c* route,
                                                                              moComponent_c* owner,
                                                                              moComponent_c* dragged,
                                                                              const sgEntHandle* axis) {
    // Filled by position in the order rotation, axis, owner, so the fields of makers_s must keep
    // that order.
    return choose({true, axis, owner}, route, dragged);
}

rouiFittingMoveCustomisation_c* createFittingTranslationCustomisationInEditRoute(moFabricatedRoute_c* route,
                                                                                 moComponent_c* owner,
                                                                                 moComponent_c* dragged) {
    return choose({false, nullptr, owner}, route, dragged);
}
