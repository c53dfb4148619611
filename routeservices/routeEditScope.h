#pragma once
#include "afx/CString.h"

class moComponent_c;
class moModel_c;
class uiAssemblyDoc_c;

// Moving the edit scope of the active document through reference chains:
// down into the route sub-assembly below what is edited, or up to the
// assembly above it.
enum routeEditScopeKind_e {
    routeEditScopeUp = 2,    // the assembly above the edit target
    routeEditScopeDown = 8,  // the route sub-assembly below the edit target
};

// The component of the model that holds a route sub-assembly: without a
// prefix the last one in the model's order; with one, the first whose name
// starts with the prefix (letter case aside), or null, unless the component
// given is the model's own (the model seen as a component of its own): then
// the last one in any case. The kind is the host's and not used.
QMLAPI moComponent_c* findRouteSubAssemblyRef(const moModel_c* model, int kind, const moComponent_c* comp,
                                              const CString& prefix);

// Moves the active document's edit scope (routeEditScopeKind_e). With
// returnOnly the scope is not changed: the component it would edit comes
// back, a new object the caller deletes. Null otherwise, and when nothing
// can be done (no document, the document's routing-panel assembly type is
// already the kind, no route sub-assembly below, another kind).
moComponent_c* setupEditScopeByChain(int kind, uiAssemblyDoc_c* doc, const CString& prefix, int returnOnly);
