/*
 * Undoes a change of the route's profile by handing the route the sketch held here, and builds the
 * opposite step from the route's current sketch.
 */
#include "routedoc/rtRouteProfileUndoObject.h"
#include "routing/moFabricatedRoute.h"

IMPLEMENT_DYNAMIC(rtRouteProfileUndoObject_c, uiUndoObject_c)

rtRouteProfileUndoObject_c::rtRouteProfileUndoObject_c(moFabricatedRoute_c* route, sgSketch* profile)
    : uiUndoObject_c(CString(L"Edit Route")), m_route(route), m_profile(profile) {}

int rtRouteProfileUndoObject_c::undo() {
    return m_route && m_route->useAs3DProfileFeature(m_profile) ? 1 : 0;
}

uiUndoObject_c* rtRouteProfileUndoObject_c::makeCounterpart() {
    // Captures the sketch in use now, so call this before undo() replaces it.
    auto* back = new rtRouteProfileUndoObject_c(m_route, m_route ? m_route->getRouteSketch() : nullptr);
    back->setName(getName());
    return back;
}
