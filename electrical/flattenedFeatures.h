#pragma once
#include "afx/CString.h"

#include <vector>

// The features of a flattened route by name, from the name of the
// configuration the automation made for it ("Flat Route1 - Default"): the
// flattened route itself ("Flat Route1") and its flat sketch ("Flat Route1
// Sketch"), the sketch last. None for a flattened route that belongs to every configuration
// (an empty name).
std::vector<CString> flattenedFeatureNames(const CString& configName);

// The route's own 3D sketch as a feature of the assembly that holds the
// route sub-assembly, named after the route's component there ("Harness1-1
// 3D Sketch"); empty for a component without a name.
CString routeSketchFeatureName(const CString& routeComponent);
