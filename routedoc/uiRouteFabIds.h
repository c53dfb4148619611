#pragma once

// Message, string, page and command ids of uiRouteFab_c that its start and
// edit sources share.

// Messages.
constexpr int kSketchNotMade = 12501;
// The route's bend radius is under the smallest its tube allows.
constexpr int kBendUnderMinimum = 12502;
// The component a start was dropped on is a fitting of the route of the
// assembly it was started in.
constexpr int kStartAtOwnedFitting = 12503;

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
// The fitting %1 would change the size of the route after it, which runs on
// to a part or a branch of its old size.
constexpr int kSizeChangeMeetsOtherSize = 12659;
// The route after the fitting %1 takes its size of %2 mm.
constexpr int kRouteTakesFittingSize = 12660;
// The fitting %1 sets the route after it off the run's axis: the line after
// it must end free.
constexpr int kOffsetRunNotFree = 12661;
constexpr int kAfterRulesDisplay = 31576;
