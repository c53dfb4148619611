/*
 * Carries the mates of a route's component between the line the user selected and the sloped line
 * that stands in for it. The route's component is found first, then its mates are searched for
 * curve references to the line being left. Each match takes its new reference from the handle
 * stored in the slope entry, and the entry's opposite handle is made anew so that the move can
 * later be reversed. The slope's entry must therefore be in the store while this runs.
 */
#include "fabrication/pipeSlopeMates.h"
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRefWrapper.h"
#include "model/moRouteAssembly.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "sketch/sgEntHandle.h"
#include "sketch/sgLineHandle.h"
#include "ui/uiModelDoc.h"

#include <memory>

// Gives the class the runtime type that moveSlopeMates tests through handleKind.
IMPLEMENT_DYNAMIC(rtmoCompSketchEntHandle_c, moCompSketchEntHandle_c)

moComponent_c* slopeRouteComponent(uiModelDoc_c* document, moFabricatedRoute_c* route) {
    moModel_c* target = document ? document->getEditTargetModel() : nullptr;
    if (!route || !isRouteAssembly(target) || static_cast<moRouteAssembly_c*>(target)->getRoute() != route)
        return nullptr;
    return target->getOwnerComponent();
}

int moveSlopeMates(uiModelDoc_c* document, moFabricatedRoute_c* route, const sgEntHandle& selectedLine,
                   const sgEntHandle& slopedLine, int toSloped, CRuntimeClass* handleKind) {
    moComponent_c* routeComponent = slopeRouteComponent(document, route);
    moPipeSlopeMgr_c* store = route ? route->getPipeSlopeMgr() : nullptr;
    if (!routeComponent || !store || !selectedLine.isValid() || !slopedLine.isValid()) return 0;
    const sgEntHandle& from = toSloped ? selectedLine : slopedLine;
    const unsigned fromId = sketchEntityId(from);
    const sgLineHandle sloped(slopedLine);
    suObList mates;
    routeComponent->getMates(&mates, 0);
    int moved = 0;
    for (POSITION pos = mates.GetHeadPosition(); pos;) {
        auto* mate = static_cast<moMateNGeoms_c*>(mates.GetNext(pos));
        if (toSloped && !mate->IsKindOf(RUNTIME_CLASS(moMateCoincident))) continue;
        for (int i = 0; i < mate->getNumGeoms(); ++i) {
            const moRefWrapper_c* g = mate->getGeomAt(i);
            if (!g->isCurve() || !g->IsKindOf(RUNTIME_CLASS(moCurveRef_w)) || g->getComponent() != routeComponent)
                continue;
            if (static_cast<const moCurveRef_w*>(g)->getSketchEntityId() != fromId) continue;
            moPipeSlope_c* entry = store->getPipeSlopeDetails(&sloped, 0);
            // Without the entry a removal has nothing to go back to.
            if (!entry) {
                if (toSloped) continue;
                return moved;
            }
            const std::shared_ptr<moCompSketchEntHandle_c>& source =
                toSloped ? entry->slopedLineHandle : entry->selectedLineHandle;
            if (!source || !source->IsKindOf(handleKind)) continue;
            // The reference is made before anything changes, so a failure here leaves both the
            // entry and the mate as they were.
            std::unique_ptr<moRefWrapper_c> reference(source->getReferenceInContext(routeComponent));
            if (!reference) continue;
            (toSloped ? entry->selectedLineHandle : entry->slopedLineHandle) =
                std::make_shared<rtmoCompSketchEntHandle_c>(routeComponent, from.getSketch(), from, 1);
            // The mate takes over the reference, hence release; the index i stays in use because
            // the entity is replaced in its place.
            mate->replaceEntityAt(i, reference.release());
            mate->createAfterReplace();
            ++moved;
        }
    }
    return moved;
}
