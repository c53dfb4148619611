#pragma once
#include "win/messageQueue.h"

// Message, string and page-message ids and the command states of
// rtuiARConversionCmd_c, shared by its source files.

// "No route found" box.
constexpr int kNoRouteFoundMsg = 28698;
// No orthogonal route between the picked ends.
constexpr int kNoOrthogonalMsg = 20405;
// The distance %1 to a surface is refused: no number, or past any plant.
constexpr int kDistanceRefusedMsg = 12663;
// Status prompt while guidelines are merged.
constexpr int kMergingPrompt = 24270;
// Routing event logged when a point-to-surface route is about to be made.
constexpr int kEventPointToSurface = 113;
// Tab with the last alternative on show, handed to the page.
constexpr UINT kPageLastAlternativeMsg = 0x8087;

// The command's own states: one alternative left (also after a
// conversion), point-to-surface routing, Tab handed to the page.
constexpr int kStateOneLeft = 3;
constexpr int kStatePointToSurface = 5;
constexpr int kStatePageTab = 6;
