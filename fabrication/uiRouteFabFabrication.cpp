// The fabrication outputs of the route document: bend tables, pipe outputs
// and spools.
#include "app/notBuiltYet.h"
#include "routedoc/uiRouteFab.h"

// ---- bend tables -----------------------------------------------------------------

int uiRouteFab_c::doCreateBendTables(const CString&, int, long* status) {
    if (status) *status = 0;
    return notBuiltYet("uiRouteFab_c::doCreateBendTables");
}

int uiRouteFab_c::createBendTablesFromDlg(void*) { return notBuiltYet("uiRouteFab_c::createBendTablesFromDlg"); }

// ---- pipe outputs ----------------------------------------------------------------

int uiRouteFab_c::doCreatePipeOutputs(const CString&, const CString&, long* status) {
    if (status) *status = 0;
    return notBuiltYet("uiRouteFab_c::doCreatePipeOutputs");
}

int uiRouteFab_c::createPipeOutputsFromDlg(void*) { return notBuiltYet("uiRouteFab_c::createPipeOutputsFromDlg"); }

// ---- spools ----------------------------------------------------------------------

int uiRouteFab_c::createSpool(const CString&, unsigned long, suObList*, suObList*, suObList*, unsigned, utStatus_c*,
                              int) {
    return notBuiltYet("uiRouteFab_c::createSpool");
}

void uiRouteFab_c::editOrDeriveSpool() { notBuiltYet("uiRouteFab_c::editOrDeriveSpool"); }
