#pragma once

// Message, string, page and command ids of uiRouteFab_c that its start and
// edit sources share.

// Messages.
constexpr int kSketchNotMade = 12501;
constexpr int kNoRouteAssembly = 12704;
constexpr int kEditedInContext = 10146;
constexpr int kConfigNotEditable = 58852;

// Undo texts.
constexpr int kStartAndSketchUndo = 24962;
constexpr int kCpointsUndo = 58331;
constexpr int kRemoveClipsUndoText = 19492;

// Commands posted to the main window: select connection points, route
// extend, show guidelines, and the host's follow-up of an electrical start.
constexpr unsigned kSelectCpointsCmd = 52226;
constexpr unsigned kRouteExtendCmd = 38363;
constexpr unsigned kShowGuidelinesCmd = 58697;
constexpr unsigned kAfterStartCmd = 8266;

// Page templates.
constexpr int kNewRoutePropertiesPage = 14520;

// Dropping in-line fittings: messages, the align-fitting page and the
// command a running rules display follows with.
constexpr int kNoSegmentAtPoint = 23373;
constexpr int kFittingAtPoint = 12653;
constexpr int kNoAlignmentLine = 15612;
constexpr int kAddedToSpool = 59324;
constexpr int kAlignFittingPage = 52600;
constexpr int kAfterRulesDisplay = 31576;
