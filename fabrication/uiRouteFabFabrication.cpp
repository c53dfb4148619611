// The fabrication outputs of the route document: bend tables, pipe outputs
// and spools.
#include "app/notBuiltYet.h"
#include "fabrication/uiBendTableWriter.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "ui/uiRouteOutputDlg.h"

namespace {
// Status of an output front asked for on a route of the wrong kind.
constexpr long kStatusWrongRoute = 3;
}  // namespace

// ---- bend tables -----------------------------------------------------------------

int uiRouteFab_c::createBendTablesFromDlg(void* outputPage) {
    if (!outputPage) return 0;
    uiBendTableWriter_c writer(this, static_cast<uiRouteOutputDlg_c*>(outputPage));
    return 1;
}

int uiRouteFab_c::doCreateBendTables(const CString& path, int rowKind, long* status) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || route->getRouteType(0) != moRouteTubing) {
        if (status) *status = kStatusWrongRoute;
        return 0;
    }
    uiBendTableWriter_c writer(this, path, rowKind, status);
    return 1;
}

// ---- pipe outputs ----------------------------------------------------------------

int uiRouteFab_c::doCreatePipeOutputs(const CString&, const CString&, long* status) {
    if (status) *status = 0;
    return notBuiltYet("uiRouteFab_c::doCreatePipeOutputs");
}

int uiRouteFab_c::createPipeOutputsFromDlg(void*) {
    return notBuiltYet("uiRouteFab_c::createPipeOutputsFromDlg");
}

// ---- spools ----------------------------------------------------------------------

int uiRouteFab_c::createSpool(const CString&, unsigned long, suObList*, suObList*, suObList*, unsigned, utStatus_c*,
                              int) {
    return notBuiltYet("uiRouteFab_c::createSpool");
}

void uiRouteFab_c::editOrDeriveSpool() {
    notBuiltYet("uiRouteFab_c::editOrDeriveSpool");
}
