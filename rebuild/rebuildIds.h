#pragma once
// Numbers of the host the rebuild uses, each named once.
namespace rebuildIds {
// Preferences.
constexpr int kPrefNewPartsBesideAssembly = 752;  // on: local parts beside the assembly, "-" in their names
constexpr int kPrefNoNamePrompt = 224;            // on: new local parts are not named by the user
// Messages.
constexpr int kMsgPartFileMissing = 13769;  // "%s" the missing library part
constexpr int kMsgPartIsParent = 10027;
constexpr int kMsgFixedLengthChanged = 29560;
constexpr int kMsgFittingAtArcEnd = 12653;  // "%s" the fitting's component name
// Route types.
constexpr int kRouteTubing = 1;
constexpr int kRoutePiping = 2;
}  // namespace rebuildIds
