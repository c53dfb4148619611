/*
 * Goes through the components of an assembly and has each route found in their models make its
 * flattened route for the given configuration current.
 */
#include "routing/flattenedRoutesShown.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"

void showFlattenedRoutesOfConfiguration(moModel_c* assembly, const CString& configuration) {
    if (!assembly) return;
    for (moComponent_c* c : assembly->getComponents())
        if (moFabricatedRoute_c* r = routeOfModel(c->getModel(0))) r->makeFlattenedRouteCurrent(configuration);
}
