#pragma once
// Numbers of the host the rebuild uses, each named once.
namespace rebuildIds {
// Messages.
constexpr int kMsgPartFileMissing = 13769;  // "%s" the missing library part
constexpr int kMsgPartIsParent = 10027;
constexpr int kMsgFixedLengthChanged = 29560;
constexpr int kMsgFittingAtArcEnd = 12653;  // "%s" the fitting's component name
}  // namespace rebuildIds
