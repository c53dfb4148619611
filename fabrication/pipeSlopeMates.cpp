#include "fabrication/pipeSlopeMates.h"
#include "afx/suObList.h"
#include "model/moComponent.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moRefWrapper.h"
#include "model/moRouteAssembly.h"
#include "routeservices/sketchEntityId.h"
#include "sketch/sgEntHandle.h"
#include "ui/uiModelDoc.h"

int repointRouteLineMates(uiModelDoc_c* document, moFabricatedRoute_c* route, const sgEntHandle& from,
                          const sgEntHandle& to, int coincidentOnly) {
    moModel_c* target = document ? document->getEditTargetModel() : nullptr;
    if (!route || !isRouteAssembly(target) || static_cast<moRouteAssembly_c*>(target)->getRoute() != route) return 0;
    moComponent_c* routeComponent = target->getOwnerComponent();
    if (!routeComponent || !from.isValid() || !to.isValid()) return 0;
    const unsigned fromId = sketchEntityId(from), toId = sketchEntityId(to);
    suObList mates;
    routeComponent->getMates(&mates, 0);
    int moved = 0;
    for (POSITION pos = mates.GetHeadPosition(); pos;) {
        auto* mate = static_cast<moMateNGeoms_c*>(mates.GetNext(pos));
        if (coincidentOnly && !mate->IsKindOf(RUNTIME_CLASS(moMateCoincident))) continue;
        for (int i = 0; i < mate->getNumGeoms(); ++i) {
            const moRefWrapper_c* g = mate->getGeomAt(i);
            if (!g->isCurve() || !g->IsKindOf(RUNTIME_CLASS(moCurveRef_w)) || g->getComponent() != routeComponent)
                continue;
            if (static_cast<const moCurveRef_w*>(g)->getSketchEntityId() != fromId) continue;
            mate->replaceEntityAt(i, new moCurveRef_w(routeComponent, toId));
            mate->createAfterReplace();
            ++moved;
        }
    }
    return moved;
}
