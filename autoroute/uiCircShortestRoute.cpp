/*
 * Lays one straight line between the two points and rounds it into the single line found at each
 * of them. Both port lines must be found before anything is added; if a fillet fails afterwards,
 * the answer is 0 and the new line stays.
 */
#include "autoroute/uiCircShortestRoute.h"
#include "sketch/sgSketch.h"

uiCircShortestRoute::uiCircShortestRoute(uiAssemblyDoc_c* assemblyDoc, uiRouteFab_c* routeDoc)
    : uiShortestRoute(assemblyDoc, routeDoc) {}

uiCircShortestRoute::uiCircShortestRoute() = default;

uiCircShortestRoute::~uiCircShortestRoute() = default;

int uiCircShortestRoute::generate(sgPointHandle* start, sgPointHandle* end, bool) {
    if (!start || !end) return 0;
    // Made without documents (as the factory makes it): nothing to work in.
    if (!routeDoc || !sketch) return 0;
    modifiedSketch = 1;
    // Refused only when neither point yields properties.
    if (!readRouteProperties(start) && !readRouteProperties(end)) {
        setIsRoutable(0);
        modifiedSketch = 0;
        return 0;
    }
    sgLineHandle l1, l2;
    if (!findSingleLineAtPoint(start, &l1) || !findSingleLineAtPoint(end, &l2)) return 0;
    noteConnectionPoints(start, end);
    int i = sketch->addLine(*start, *end);
    // A negative index means that no line was added.
    if (i < 0) return 0;
    sgLineHandle line(sketch, i);
    line.makeSelfPermanent();
    if (!addBendFillet(&line, &l1, 0, 1) || !addBendFillet(&line, &l2, 0, 1)) return 0;
    return refuseBendsInComponents(1);
}
