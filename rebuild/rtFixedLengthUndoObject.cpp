/*
 * Copies a route's fixed-length state when constructed and writes that copy back in undo(). The
 * step must therefore be made before the change it covers. Redo is the same undo() run on a
 * counterpart, which has to be created before undo() overwrites the present state.
 */
#include "rebuild/rtFixedLengthUndoObject.h"
#include "log/hostLog.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uiModelDoc.h"

IMPLEMENT_DYNAMIC(rtFixedLengthUndoObject_c, uiUndoObject_c)

rtFixedLengthUndoObject_c::rtFixedLengthUndoObject_c(uiModelDoc_c* doc, moFabricatedRoute_c* route, const CString& name)
    : uiUndoObject_c(name), m_doc(doc), m_route(route) {
    if (!route) return;
    m_records = route->copyFixedLengthData();
    if (moPropertySketchMap_c* map = route->getPropertySketchMap()) m_properties = map->copyProperties();
}

uiUndoObject_c* rtFixedLengthUndoObject_c::makeCounterpart() {
    return new rtFixedLengthUndoObject_c(m_doc, m_route, getName());
}

int rtFixedLengthUndoObject_c::undo() {
    moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr;
    // Without a sketch map nothing is changed, not even the records, and the answer is 0.
    if (!map) return 0;
    // The callouts hold the segments' properties: they go first and come
    // back for the records put back.
    uiAssemblyDoc_c* active = m_doc && m_doc->IsKindOf(RUNTIME_CLASS(uiAssemblyDoc_c))
                                  ? static_cast<uiAssemblyDoc_c*>(m_doc)->getActiveRoute()
                                  : nullptr;
    uiRouteFab_c* routeDoc =
        active && active->IsKindOf(RUNTIME_CLASS(uiRouteFab_c)) ? static_cast<uiRouteFab_c*>(active) : nullptr;
    // Callouts are touched only when the active route document shows this very route; otherwise
    // the data alone is restored.
    if (routeDoc && routeDoc->getMoFabricatedRoute() != m_route) routeDoc = nullptr;
    if (routeDoc) routeDoc->deleteFixedLengthManipulators(-1);
    map->restoreProperties(m_properties);
    m_route->restoreFixedLengthData(m_records);
    hostLogLine("fixed lengths put back: " + std::to_string(m_records.size()) + " records");
    if (routeDoc) routeDoc->createFixedLengthManipulators(nullptr);
    return 1;
}
