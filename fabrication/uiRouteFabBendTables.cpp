// The route document's two ways to the bend tables of a tube route.
#include "fabrication/uiBendTableWriter.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "ui/uiRouteOutputDlg.h"

namespace {
constexpr long kStatusWrongRoute = 3;
}  // namespace

// The writer's construction and destruction are the whole job, so 1 means only that a page was
// given, not that a table was written.
int uiRouteFab_c::createBendTablesFromDlg(void* outputPage) {
    if (!outputPage) return 0;
    uiBendTableWriter_c writer(this, static_cast<uiRouteOutputDlg_c*>(outputPage));
    return 1;
}

// A missing or non-tubing route gives 0, with status 3 if the caller passed one; past that check
// the answer is 1 whatever the writer meets.
int uiRouteFab_c::doCreateBendTables(const CString& path, int rowKind, long* status) {
    moFabricatedRoute_c* route = getMoFabricatedRoute();
    if (!route || route->getRouteType(0) != moRouteTubing) {
        if (status) *status = kStatusWrongRoute;
        return 0;
    }
    uiBendTableWriter_c writer(this, path, rowKind, status);
    return 1;
}
