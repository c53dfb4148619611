#pragma once

// Command ids posted to the host's main window and handled by the command map,
// each declared once for the commands that several files post or handle.

// Realigns the fitting of the selected route segment (a handled reducer
// error posts it).
constexpr unsigned kCmdRealignFitting = 17659;
// Splits the route at a picked point. While the split command runs, the
// add-in reports its page under this id too, and its undo step and title
// are the string of this id.
constexpr unsigned kCmdSplitRoute = 19196;
// Repairs the selected route segments under the bend radius; also the
// string id of the repair's title and undo step, and the command the
// wire-data page is sent to refresh itself.
constexpr unsigned kCmdRepairSelectedSegments = 19566;
// Adds bends at the selected points.
constexpr unsigned kCmdAddBendsAtPoints = 19535;
// The host's from-to import.
constexpr unsigned kCmdFromToImport = 38482;
// Shows or deletes the guidelines.
constexpr unsigned kCmdShowGuidelines = 58697;
// The guideline commands: convert to route, merge into a bundle, join to a
// bundle (sent on to the route-extend page while it is up).
constexpr unsigned kCmdConvertToRoute = 37991;
constexpr unsigned kCmdMergeToBundle = 37992;
constexpr unsigned kCmdJoinToBundle = 37993;
