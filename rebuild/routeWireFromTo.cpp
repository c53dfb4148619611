#include "pagedata/dveWireDataInterface.h"
#include "pagedata/routePageIds.h"
#include "routedoc/uiRouteFab.h"
#include "ui/dlgLoader.h"
#include "ui/uiCommandManager.h"

#include <new>

// Reading the route's wires from a from-to list happens on the wire data
// page. The page is modeless and keeps its closure after the loader returns,
// so the closure gets its own copy of the item list.
void uiRouteFab_c::OnRouteReadWireFromTo() {
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    const int items[] = {0, 1, 2};
    auto* closure = new (std::nothrow) dveWireDataInterface_c(3, items, 3, getMoFabricatedRoute(), 0);
    dlgLoader_c page(kPageWireData, L"qmlroutingdve", uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0), closure);
}
