#pragma once

// Message, string, page and command ids of uiRouteFab_c that its start and
// edit sources share.

// Messages.
constexpr int kSketchNotMade = 12501;
// The route's bend radius is under the smallest its tube allows.
constexpr int kBendUnderMinimum = 12502;

// Undo texts.
constexpr int kStartAndSketchUndo = 24962;
constexpr int kCpointsUndo = 58331;

// Commands posted to the main window: select connection points, route
// extend, and the host's follow-up of an electrical start.
constexpr unsigned kSelectCpointsCmd = 52226;
constexpr unsigned kRouteExtendCmd = 38363;
constexpr unsigned kAfterStartCmd = 8266;

// Dropping in-line fittings: messages and the command a running rules
// display follows with.
constexpr int kNoSegmentAtPoint = 23373;
constexpr int kNoAlignmentLine = 15612;
// The fitting %1 does not match the size of the route here.
constexpr int kFittingWrongSize = 12658;
constexpr int kAfterRulesDisplay = 31576;
