#pragma once
#include "qmlexport.h"

#include <cstdint>

class moBaseRouteProperty_c;
class moPropertySketchMap_c;

// Each route property map has a serial, never given to another map of the
// session. A holder outside the map (a spool folder's segment) keeps the
// serial and the property's id, never a pointer: the map frees a property
// when its entity goes, and an undo brings it back as a new object with its
// id.
// The map's serial (0 for none that lives).
QMLAPI std::uint64_t moPropertyMapSerial(const moPropertySketchMap_c* map);
// The living map of a serial, or null once it is freed.
QMLAPI moPropertySketchMap_c* moPropertyMapFromSerial(std::uint64_t serial);
// The living map holding the property as an entity's, or null.
QMLAPI moPropertySketchMap_c* moPropertyMapHolding(const moBaseRouteProperty_c* prop);
