#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

class moCompRefAxis_c;
class moComponent_c;
class moModel_c;
class sgSketch;

// Reference axes of components outside a route (a hanger's rod axis)
// that its route sketch brings in as external lines. The line keeps its
// component and axis by pointer; a saved route assembly keeps them by
// name, and the assembly above ties them again when it is read. An axis
// whose component is not found stays named, for the next save.
struct moRouteExternalAxis_s {
    int line = -1;  // external line of the route sketch
    CString component;
    CString axis;
};

// An external line of a route sketch tied to a component's reference axis.
struct moRouteExternalAxisRef_s {
    int line = -1;
    moComponent_c* component = nullptr;
    moCompRefAxis_c* axis = nullptr;
};
// Every (component, axis) reference of the sketch's external lines, in line
// order; a line tied more than once answers each of its references.
QMLAPI std::vector<moRouteExternalAxisRef_s> moRouteExternalAxisRefs(sgSketch* sketch);

// What a save of the route assembly writes: the external lines tied to a
// component's axis, then those still waiting for theirs.
QMLAPI std::vector<moRouteExternalAxis_s> moRouteExternalAxesOf(const moModel_c* routeAssembly);
// Read with the route assembly, waiting for the assembly above.
QMLAPI void moKeepRouteExternalAxes(const moModel_c* routeAssembly, std::vector<moRouteExternalAxis_s> axes);
// Ties each waiting line to its component's axis: a component of the route
// assembly, else of the given assembly above it, at any depth (null while
// the route assembly itself is read). The reader asks each assembly up to
// the top in turn. With an assembly given, the names not found are
// answered; they keep waiting either way.
QMLAPI std::vector<CString> moTieRouteExternalAxes(moModel_c* routeAssembly, const moModel_c* parent);
QMLAPI void moForgetRouteExternalAxes(const moModel_c* routeAssembly);
