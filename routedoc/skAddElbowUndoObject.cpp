#include "routedoc/skAddElbowUndoObject.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgSketch.h"

IMPLEMENT_DYNAMIC(skAddElbowUndoObject, uiDropFittingUndoObject_c)

int skAddElbowUndoObject::doUndo() {
    // The sketch is put back in every case, so that a step that failed half
    // way (no arc yet) or lost its fitting still leaves no change behind;
    // the elbow goes only while its fitting is on the arc the step made.
    uiModelDoc_c* doc = getDocument();
    uiAssemblyDoc_c* active = doc && doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))
                                  ? static_cast<uiAssemblyDoc_c*>(doc)->getActiveRoute()
                                  : nullptr;
    sgSketch* sk = getSketch();
    moFabricatedRoute_c* model = active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c))
                                     ? static_cast<uiRouteFab_c*>(active)->getMoFabricatedRoute()
                                     : nullptr;
    const sgArcHandle arc(sk, m_arcIndex);
    if (m_arcIndex < 0 || !sk || !model || !model->findFitting(&arc, 1)) return skUndoObject::undo();
    return uiDropFittingUndoObject_c::undo();
}
