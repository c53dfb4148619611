#include "app/hostScriptSupport.h"
#include "app/hostRouteHooks.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiModelDoc.h"

int scriptFail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return 0;
}

std::string restOfLine(std::istringstream& in) {
    std::string r;
    std::getline(in >> std::ws, r);
    return r;
}

bool findEditedRoute(editedRoute_s* e, std::string* why) {
    e->top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    e->routeDoc = e->top ? e->top->getActiveRoute() : nullptr;
    e->model = e->top ? e->top->getEditTargetModel() : nullptr;
    e->route = isRouteAssembly(e->model) ? static_cast<moRouteAssembly_c*>(e->model)->getRoute() : nullptr;
    e->sketch = e->route ? e->route->getRouteSketch() : nullptr;
    if (!e->routeDoc || !e->sketch || !hostRouteHooks_c::isRouteDocument(e->routeDoc)) {
        if (why) *why = "no route is being edited";
        return false;
    }
    return true;
}
