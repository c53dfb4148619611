#include "rebuild/routeCorners.h"
#include "routeservices/sketchEntityId.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSlopeMgr.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"

#include <algorithm>
#include <cmath>

std::vector<sgPointHandle> sharpRouteCorners(moFabricatedRoute_c* route, moRouteType_e type) {
    std::vector<sgPointHandle> corners;
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    if (!sk || !map) return corners;
    const moPipeSlopeMgr_c* slopes = route->getPipeSlopeMgr();
    for (sgPointHandle p = sk->pointBegin(); p != sk->pointEnd(); sk->nextHandle(p)) {
        if (!p.isValid()) continue;
        suDynamicArray<sgEntHandle> ents;
        p.getEntitiesUsingPoint(-1, 0, isRouteSketchEntityUsable, &ents);
        if (ents.count() != 2 || ents[0].getType() != sgEntHandle::typeLine ||
            ents[1].getType() != sgEntHandle::typeLine || ents[0].getIndex() == ents[1].getIndex())
            continue;
        const mgPoint_c at = p.getPoint();
        mgVector_c away[2];
        for (int k = 0; k < 2; ++k) {
            const sgLineHandle l(ents[k]);
            const mgPoint_c far =
                l.getStartPointHandle().getIndex() == p.getIndex() ? l.getEndPoint() : l.getStartPoint();
            away[k] = (far - at).normalised();
        }
        // Lines running on from each other make no corner.
        if (away[0].dot(away[1]) <= -1.0 + 1e-9) continue;
        if (route->getRouteTypeForSketchEntity(&ents[0]) != type) continue;
        // A slope turns its lines off each other on purpose, by no more than
        // its fall: the pipes take that. A sloped line that turns further
        // (a corner at the far end of the run) is as sharp as a level one.
        double fall = 0.0;
        for (int k = 0; k < 2 && slopes; ++k) {
            const sgLineHandle l(ents[k]);
            if (!slopes->hasSlope(&l) && !slopes->isSlopeSplitLine(&l)) continue;
            const moPipeSlope_c* e = const_cast<moPipeSlopeMgr_c*>(slopes)->getPipeSlopeDetails(&l, 0);
            fall += e ? std::atan(std::fabs(e->slope)) : 0.0;
        }
        const double turn = std::acos(std::clamp(-away[0].dot(away[1]), -1.0, 1.0));
        if (fall > 0.0 && turn <= fall + 1e-6) continue;
        if (route->findFitting(&p, 1) || map->getInlineFitting(p.getIndex()) || map->getCoupling(p.getIndex()))
            continue;
        corners.push_back(p);
    }
    return corners;
}
