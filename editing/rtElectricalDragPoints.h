#pragma once
#include "qmlexport.h"
#include "sketch/suDynamicArray.h"

class mgXform_c;
class moFabRouteCompFactory_c;
class rtFittingDetachFromRoute_c;
class sgEntHandle;

// What an in-edit-route drag of an electrical fitting takes along besides its
// lines: a translation moves the splines at the fitting with it; a rotation
// turns the lines only and leaves the splines where they are.
enum class electricalDragReach_e { linesOnly, linesAndSplines };

// The points and entities an electrical fitting's drag moves: its route
// point, the reached entities at the fitting that are not aligned with the
// drag (with their end points), and the construction geometry at their far
// ends. Every reached entity is marked, and its relations and its points'
// are registered with the detacher to be put back after the drag.
QMLAPI void collectElectricalDragPoints(moFabRouteCompFactory_c* fitting, const mgXform_c& drag,
                                        electricalDragReach_e reach, rtFittingDetachFromRoute_c* detacher,
                                        suDynamicArray<sgEntHandle>* points);
