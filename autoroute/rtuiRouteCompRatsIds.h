#pragma once
// Numbers of the guideline object: host colours, message ids, sizes.

// Colour of a guideline, and of one whose ends do not match (other radii,
// or a splice at an end of an electrical guideline).
constexpr int kGuidelineColour = 24;
constexpr int kGuidelineOddColour = 32;
// The host's point type of a spline's defining point.
constexpr int kSplinePointType = 4;
// Distance of a guideline's two inner points from its ends, tried in turn.
constexpr double kGuidelineInnerSteps[] = {0.005, 0.001};

// Both ends lie on the same segment, or an end direction cannot be found.
constexpr int kMsgNoGuidelineDirection = 17571;
// The guidelines cannot be grouped into two ends (one needs two points).
constexpr int kMsgCannotGroup = 19795;
// Grouping worked only when loosened: go on? (Yes/No)
constexpr int kMsgRelaxedGrouping = 19726;
// An end group touches the discrete bundle: route it from the fitting
// segments? (Yes/No)
constexpr int kMsgTouchesBundle = 48684;

// Trunk geometry: the group point lies 5 sizes out from the stubs' middle,
// the trunk starts 8 sizes further and is 4 sizes long.
constexpr double kGroupOffsetSizes = 5.0;
constexpr double kTrunkStartSizes = 8.0;
constexpr double kTrunkLengthSizes = 4.0;
