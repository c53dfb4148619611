#pragma once
// Numbers of the host the rebuild uses, each named once.
namespace rebuildIds {
// Messages.
constexpr int kMsgPartFileMissing = 13769;  // "%s" the missing library part
constexpr int kMsgPartIsParent = 10027;
constexpr int kMsgFixedLengthChanged = 29560;
constexpr int kMsgFittingAtArcEnd = 12653;  // "%s" the fitting's component name
// Naming a new local part file: the save-help message by route kind, the
// save dialog's title and note, and the key its don't-ask-again answer is
// kept under.
constexpr int kMsgSaveHelpOther = 22923;
constexpr int kMsgSaveHelpPiping = 22924;
constexpr int kMsgSaveHelpElectrical = 22925;
constexpr int kStrSaveNewPartTitle = 12865;
constexpr int kStrSaveNewPartNote = 12694;
constexpr const wchar_t* kSaveHelpKey = L"IDS_NEW_ROUTE_PART_SAVE_HELP";
// A handled reducer error: the change-route page it leaves alone, and the
// command it posts for the selected segment.
constexpr int kPageChangeRoute = 28501;
constexpr unsigned kCmdRealignFitting = 17659;
// Play-back and regression runs: a checked elbow update whose status is not
// OK.
constexpr int kMsgElbowUpdateStatus = 12799;
}  // namespace rebuildIds
