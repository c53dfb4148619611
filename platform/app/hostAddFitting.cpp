// A fitting added at a picked point of the route being edited.
#include "app/hostDrop.h"
#include "geom/mgPoint.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgSketch.h"
#include "ui/uiModelDoc.h"
#include "ui/uoSelSketchPoint.h"

int hostDrop_c::addFittingAt(uiAssemblyDoc_c* top, const mgPoint_c& at, std::string* why) {
    // Each lookup tolerates a null from the one before, so a missing document, edit target, route
    // or sketch ends in the single test below.
    uiAssemblyDoc_c* routeDoc = top ? top->getActiveRoute() : nullptr;
    moModel_c* edited = top ? top->getEditTargetModel() : nullptr;
    moFabricatedRoute_c* route = routeOfModel(edited);
    sgSketch* sk = route ? route->getRouteSketch() : nullptr;
    if (!routeDoc || !sk) {
        *why = "no route is being edited";
        return 0;
    }
    int index = -1;
    // On success this also yields the point's index, which the sketch handle below is built from.
    if (!sk->pointExists(at, &index)) {
        *why = "no route sketch point there";
        return 0;
    }
    uoSelSketchPoint_c picked(sgPointHandle(sk, index), top->activeBrepView());
    // The pick is a local passed by address, so it exists only until this function returns.
    routeDoc->addFittingAtSketchPoint(&picked);
    return 1;
}
