#pragma once
#include "afx/CString.h"

#include <vector>

class moFlattenedRoute_c;

// Base names (string ids) of a flattened route's feature: the automation's
// "Flat Route" (kind 1) and the "Flattened Route" of any other kind and of
// the flatten page; the next automatic number of the route's model follows.
constexpr int kStrFlatRouteName = 20968;
constexpr int kStrFlattenedRouteName = 25578;

// The features of a flattened route by name, from the name of the
// configuration the automation made for it ("Flat Route1 - Default"): the
// flattened route itself ("Flat Route1") and its flat sketch ("Flat Route1
// Sketch"), the sketch last. None for a flattened route that belongs to every configuration
// (an empty name).
std::vector<CString> flattenedFeatureNames(const CString& configName);
// The same for a flattened route: from its own feature name, else (a file
// written before flattened routes were named) from its configuration's.
std::vector<CString> flattenedFeatureNames(const moFlattenedRoute_c* flat);

// The route's own 3D sketch as a feature of the assembly that holds the
// route sub-assembly, named after the route's component there ("Harness1-1
// 3D Sketch"); empty for a component without a name.
CString routeSketchFeatureName(const CString& routeComponent);
