/*
 * Restores a realigned fitting together with the route state that went with it. Construction
 * copies the route's properties and junctions and notes whether the reducer error stands at the
 * point; undo() writes that state back after the move step has run. A counterpart made before the
 * undo notes the state about to be replaced, so running its undo() serves as the redo.
 */
#include "editing/rtRealignUndoObject.h"
#include "routeservices/ADisplayError.h"
#include "routeservices/rtErrorManager.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uiComponentMoveUndoObject.h"

#include <vector>

IMPLEMENT_DYNAMIC(rtRealignUndoObject_c, uiUndoObject_c)

using Quellmarin::Routing::Errors::ADisplayError;
using Quellmarin::Routing::Errors::RotateAReducerError;
using Quellmarin::Routing::Errors::rtErrorManager;

rtRealignUndoObject_c::rtRealignUndoObject_c(uiComponentMoveUndoObject_c* move, moFabricatedRoute_c* route,
                                             unsigned pointId, const mgPoint_c& at)
    : uiUndoObject_c(move ? move->getName() : CString()), m_move(move), m_route(route), m_pointId(pointId), m_at(at) {
    if (moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr) {
        m_properties = map->copyProperties();
        m_junctions = map->copyJunctions();
    }
    m_reducerError = hasReducerError();
}

rtRealignUndoObject_c::~rtRealignUndoObject_c() = default;

bool rtRealignUndoObject_c::hasReducerError() const {
    rtErrorManager* errors = rtErrorManager::of(m_route);
    if (!errors) return false;
    std::vector<ADisplayError*> all;
    errors->getAllErrors(&all);
    for (ADisplayError* e : all)
        if (e->id() == m_pointId && e->IsKindOf(RUNTIME_CLASS(RotateAReducerError))) return true;
    return false;
}

int rtRealignUndoObject_c::changedAnything() const {
    if (m_move && static_cast<uiComponentMoveUndoObject_c*>(m_move.get())->changedAnything()) return 1;
    return hasReducerError() != m_reducerError ? 1 : 0;
}

// The new object reads the route as it stands now, so it has to be made before undo() changes
// anything. The name is set again because the constructor takes it from the move step, which may
// be null.
uiUndoObject_c* rtRealignUndoObject_c::makeCounterpart() {
    auto* move = m_move ? static_cast<uiComponentMoveUndoObject_c*>(m_move->makeCounterpart()) : nullptr;
    auto* c = new rtRealignUndoObject_c(move, m_route, m_pointId, m_at);
    c->setName(getName());
    return c;
}

int rtRealignUndoObject_c::undo() {
    int ok = m_move ? m_move->undo() : 1;
    if (moPropertySketchMap_c* map = m_route ? m_route->getPropertySketchMap() : nullptr) {
        map->restoreProperties(m_properties);
        map->restoreJunctions(m_junctions);
    }
    // The error is touched only when its presence differs from what was noted: noted absent and
    // now present removes it, noted present and now absent adds it once.
    if (rtErrorManager* errors = rtErrorManager::of(m_route); errors && hasReducerError() != m_reducerError) {
        if (m_reducerError) errors->addRotateAReducerError(m_pointId, m_at);
        else errors->removePointErrorsOfKind(m_pointId, RUNTIME_CLASS(RotateAReducerError));
        errors->refreshErrorDisplay();
    }
    return ok;
}
