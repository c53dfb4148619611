// The fabrication outputs of the route document: bend tables, pipe outputs
// and spools.
#include "app/notBuiltYet.h"
#include "app/suFullPath.h"
#include "fabrication/uiPcfWriter.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "ui/uiModelDoc.h"

// ---- bend tables -----------------------------------------------------------------

int uiRouteFab_c::doCreateBendTables(const CString&, int, long* status) {
    if (status) *status = 0;
    return notBuiltYet("uiRouteFab_c::doCreateBendTables");
}

int uiRouteFab_c::createBendTablesFromDlg(void*) { return notBuiltYet("uiRouteFab_c::createBendTablesFromDlg"); }

// ---- pipe outputs ----------------------------------------------------------------

// Automation: the route's piping component file. Status 0 written, 2 bad
// path or a file that cannot be opened, 3 not a piping route.
int uiRouteFab_c::doCreatePipeOutputs(const CString& path, const CString& unitName, long* status) {
    if (!status) return 0;
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || route->getRouteType(0) != moRoutePiping) {
        *status = 3;
        return 0;
    }
    pcfRouteSource_s source;
    source.route = route;
    uiAssemblyDoc_c* holder = nullptr;
    if (moComponent_c* comp = findRouteComponent(route, &holder)) {
        source.routeAssembly = comp->getModel(0);
        source.routeName = source.routeAssembly && !source.routeAssembly->pathName().IsEmpty()
                               ? suFullPath_c(source.routeAssembly->pathName()).getName()
                               : comp->name();
    }
    if (holder) source.topPath = holder->GetPathName();
    uiPcfWriter_c writer(source, path, unitName, status);
    return *status == 0 ? 1 : 0;
}

int uiRouteFab_c::createPipeOutputsFromDlg(void*) { return notBuiltYet("uiRouteFab_c::createPipeOutputsFromDlg"); }

// ---- spools ----------------------------------------------------------------------

int uiRouteFab_c::createSpool(const CString&, unsigned long, suObList*, suObList*, suObList*, unsigned, utStatus_c*,
                              int) {
    return notBuiltYet("uiRouteFab_c::createSpool");
}

void uiRouteFab_c::editOrDeriveSpool() { notBuiltYet("uiRouteFab_c::editOrDeriveSpool"); }
