// Fronts of the route document: the wire-editing page, the redraw after a
// splice went, and the connector custom properties of the rebuild.
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/dveWireDataInterface.h"
#include "pagedata/routePageIds.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/dlgLoader.h"
#include "ui/modelDocSketch.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"

#include <new>
#include <vector>

namespace {
constexpr int kConnectorsProperty = 12761;
constexpr int kElectricalConnectorsProperty = 20160;
constexpr int kConnectorCountProperty = 20159;
}  // namespace

void uiRouteFab_c::EditWiresOfRoute() {
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 0);
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    const int items[] = {0, 1, 2, 3};
    auto* closure = new (std::nothrow) dveWireDataInterface_c(4, items, 4, getMoFabricatedRoute(), 1);
    // Wires of a route whose sketch is being edited are shown, not edited.
    if (closure) closure->m_editable = top && modelDocSketch_c::moSketchInProgr(top) ? 0 : 1;
    dlgLoader_c page(kPageWireData, L"qmlroutingdve", top, closure);
}

void uiRouteFab_c::UpdateRouteAndRedraw() {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (route) {
        // The profile is rebuilt by a new update engine of its own.
        int engine = 0;
        route->onUpdateEngine(&engine);
    }
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    if (top && top->hasActiveBrepView()) {
        uiBaseView_c* view = top->activeBrepView();
        view->setViewNeedsRebuild(1);
        view->refreshGraphics();
    }
}

void uiRouteFab_c::addConnectorCustomProps(uiBaseDoc_c* parent, const CString& name, const CString& value) {
    if (!name.IsEmpty() || name.CompareNoCase(ut_LoadString(kStrExcludeFromBOM)) == 0) return;
    moModel_c* model = parent && parent->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))
                           ? static_cast<uiModelDoc_c*>(parent)->getModel()
                           : nullptr;
    // A route assembly opened as a document of its own is its own parent:
    // the properties belong to the assembly above, which keeps them.
    if (!model || routeOfModel(model) == getMoFabricatedRoute()) return;
    model->setCustomProperty(ut_LoadString(kConnectorsProperty), value);
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr;
    std::vector<moBaseRouteProperty_c*> props;
    if (map) map->getConnToPropMap(&props);
    for (moBaseRouteProperty_c* p : props)
        if (p && p->isConnectorProperty()) {
            model->setCustomProperty(ut_LoadString(kElectricalConnectorsProperty), value);
            model->setCustomProperty(ut_LoadString(kConnectorCountProperty), value);
            break;
        }
}
