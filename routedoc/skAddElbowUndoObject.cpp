#include "routedoc/skAddElbowUndoObject.h"
#include "afx/suObList.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"

IMPLEMENT_DYNAMIC(skAddElbowUndoObject, skUndoObject)

int skAddElbowUndoObject::doUndo() {
    // The elbow's fitting goes first, while its arc is still there; the
    // sketch is put back in every case, so that a step that failed half way
    // (no arc yet) or lost its fitting still leaves no change behind.
    uiModelDoc_c* doc = getDocument();
    uiAssemblyDoc_c* active = doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))
                                  ? static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute()
                                  : nullptr;
    sgSketch* sk = getSketch();
    if (m_arcIndex >= 0 && sk && active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))) {
        auto* routeDoc = static_cast<uiRouteFab_c*>(active);
        moFabricatedRoute_c* model = routeDoc->getMoFabricatedRoute();
        const sgArcHandle arc(sk, m_arcIndex);
        if (moFabRouteFittingRef_c* fitting = model ? model->findFitting(&arc, 1) : nullptr) {
            suObList list(1);
            list.AddTail(fitting);
            int pending = 0, changed = 0;
            routeDoc->deleteFittings(&list, &pending, &changed, 0);
        }
    }
    return skUndoObject::undo();
}
