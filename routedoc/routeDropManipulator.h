#pragma once

class moComponent_c;
class moFabricatedRoute_c;
class uiAssemblyDoc_c;

// After a component is dropped (a route start, connection points added) it
// is left to the person with the routing move manipulator, when "move the
// component after dropping it" is on, the route holds no entries yet and
// the component is neither placed in another model's context nor held by
// mates. While the route sketch is edited the manipulator stays only on a
// component that sits at a point of the sketch, and then moves that point.
// 1 when the manipulator was started.
int moveDroppedComponent(uiAssemblyDoc_c* top, moFabricatedRoute_c* route, moComponent_c* comp);
