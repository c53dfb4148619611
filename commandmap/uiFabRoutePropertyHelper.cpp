#include "commandmap/uiFabRoutePropertyHelper.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"

namespace {
int g_depth = 0;
}

uiFabRoutePropertyHelper_c::uiFabRoutePropertyHelper_c(moFabricatedRoute_c* route, uiAssemblyDoc_c* doc)
    : m_route(route), m_doc(doc) {
    ++g_depth;
}

uiFabRoutePropertyHelper_c::~uiFabRoutePropertyHelper_c() { --g_depth; }

int uiFabRoutePropertyHelper_c::depth() { return g_depth; }
void uiFabRoutePropertyHelper_c::raiseDepth() { ++g_depth; }
void uiFabRoutePropertyHelper_c::lowerDepth() { --g_depth; }

void uiFabRoutePropertyHelper_c::setPropsForConnPoints(moFabricatedRoute_c* route, uiAssemblyDoc_c*,
                                                       moFabRouteInLineFittingRef_c* fitting, int, int* changed,
                                                       int) {
    if (!route || !fitting || !fitting->getComponent() || g_depth != 1) return;
    if (!fitting->needsPropertyPass()) return;
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    // Without a default property there is nothing to apply: the fitting
    // keeps asking for its properties.
    if (!map || !map->getDefaultProperty()) return;
    fitting->setNeedsPropertyPass(0);
    map->update();
    if (changed) *changed = 1;
}
