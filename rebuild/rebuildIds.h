#pragma once
// Numbers of the host the rebuild uses, each named once.
namespace rebuildIds {
// Messages.
constexpr int kMsgPartFileMissing = 13769;  // "%s" the missing library part
constexpr int kMsgFixedLengthChanged = 29560;
// Pipes end at fittings of the assembly above that cannot be read where
// the route is rebuilt (the route opened on its own, or the fitting gone
// from that assembly): "%1" their names.
constexpr int kMsgParentFittingsNotAtHand = 20439;
// A pipe's part file could not take its new cut length: "%1" the pipe.
constexpr int kMsgPipeLengthNotWritten = 20440;
// An elbow's checked update had to change its part (play-back and
// regression runs only).
constexpr int kMsgElbowPartChanged = 12799;
// Naming a new local part file: the save-help message by route kind, the
// save dialog's title and note, and the key its don't-ask-again answer is
// kept under.
constexpr int kMsgSaveHelpOther = 22923;
constexpr int kMsgSaveHelpPiping = 22924;
constexpr int kMsgSaveHelpElectrical = 22925;
constexpr int kStrSaveNewPartTitle = 12865;
constexpr int kStrSaveNewPartNote = 12694;
constexpr const wchar_t* kSaveHelpKey = L"IDS_NEW_ROUTE_PART_SAVE_HELP";
// A new local part's name: the characters it keeps of the identifier, and
// the names of a part whose identifier keeps none.
constexpr int kStrPartNameCharacters = 21177;
constexpr int kStrPipePartName = 21178;
constexpr int kStrCablePartName = 53049;
// The custom property that names the kind of route a shared tube part
// serves, and its texts.
constexpr int kStrRouteKindProperty = 12739;
constexpr int kStrRouteKindTubing = 12486;
constexpr int kStrRouteKindHarness = 17658;
constexpr int kStrRouteKindRibbon = 24408;
constexpr int kStrRouteKindRibbon2 = 30069;
// The identifier of the part the route's coverings share.
constexpr int kStrCoveringPartName = 19454;
// Names of the rebuild's timers in the host's performance-timer table.
constexpr const char* kTimerRebuild = "RT_uiRouteFab_c::updateFabRoute()";
constexpr const char* kTimerInLineStep = "RT_uiRouteFab_c::updateInLineFittingsAndConnectors()";
constexpr const char* kTimerElbowStep = "RT_uiRouteFab_c::updateAndCreateNewElbows()";
constexpr const char* kTimerPipeStep = "RT_uiRouteFab_c::updateAndCreateNewPipes()";
constexpr const char* kTimerTubeStep = "RT_uiRouteFab_c::updateAndCreateNewTubes()";
}  // namespace rebuildIds
