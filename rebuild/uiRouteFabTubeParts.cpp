// Part services of the rebuild that the tube and covering steps use.
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "resources/stringTable.h"
#include "routedoc/uiRouteFab.h"
#include "routeservices/routeMessageIds.h"

namespace {
constexpr int kStrExcludeFromBOMValue = 12309;
}  // namespace

// Answers 0 only for a null component; 1 also covers a part left in the BOM.
int uiRouteFab_c::autoIgnoreCompInBOM(moComponent_c* comp, int force) {
    if (!comp) return 0;
    if (!force) {
        moModel_c* m = comp->getModel(0);
        CString value;
        // Without force, a missing model, a missing property or a different value leaves the part
        // alone; letter case does not matter.
        if (!m || !m->getCustomProperty(ut_LoadString(kStrExcludeFromBOM), &value) ||
            value.CompareNoCase(ut_LoadString(kStrExcludeFromBOMValue)) != 0)
            return 1;
    }
    setExcludeFromBOM(comp, 1);
    return 1;
}
