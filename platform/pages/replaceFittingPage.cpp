// Stand-in of the fitting replacement of the outside page library: the
// person picks an in-line fitting of the route being edited by its component
// name and another configuration of its part; the page hands both, with the
// new driving state, to the route document's exported replacement. Logged:
// "replace fitting NAME answered N".
#include "afx/CString.h"
#include "log/hostLog.h"
#include "log/utf8.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "qmlexport.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiModelDoc.h"

#include <string>

// 1 when the page found the fitting and handed it on, else 0 (nothing changed).
QML_EXTERN_C int replaceFittingPage(const char* name, const char* config, int driving) {
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiAssemblyDoc_c* active = top ? top->getActiveRoute() : nullptr;
    if (!active || !active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) || !name || !config) return 0;
    auto* routeDoc = static_cast<uiRouteFab_c*>(active);
    moFabricatedRoute_c* route = routeDoc->getMoFabricatedRoute();
    moModel_c* assembly = top->getEditTargetModel();
    moComponent_c* comp = assembly ? assembly->findComponentByName(CString(fromUtf8(name))) : nullptr;
    moFabRouteCompFactory_c* f = route ? route->getFittingOfReference(comp) : nullptr;
    if (!f || !f->IsKindOf(RUNTIME_CLASS(moFabRouteInLineFittingRef_c))) return 0;
    const int answer = routeDoc->replaceFitting(static_cast<moFabRouteInLineFittingRef_c*>(f),
                                                CString(fromUtf8(config)), comp->getModel(0), nullptr, driving);
    hostLogLine("replace fitting " + std::string(name) + " answered " + std::to_string(answer));
    return 1;
}
