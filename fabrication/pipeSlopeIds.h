/*
 * Fixed numbers under which the pipe slope code finds its texts; the first three also steer undo,
 * because doUndo compares a step's name with those strings to tell an added, edited or removed
 * slope apart.
 */
#pragma once
// Message ids of the pipe slope command and operation.
namespace pipeSlopeIds {
constexpr int kMsgAddSlope = 14391;
constexpr int kMsgEditSlope = 14408;
constexpr int kMsgRemoveSlope = 14409;
constexpr int kMsgNoLines = 24965;
constexpr int kMsgNotOneChain = 18144;
constexpr int kMsgNotParallel = 18152;
constexpr int kMsgNoPlane = 11402;
constexpr int kMsgBadFixedPoint = 11416;
constexpr int kMsgNormalAlongLine = 11424;
constexpr int kMsgBadSlopeText = 11463;
constexpr int kMsgTooSteep = 55054;
constexpr int kMsgSplitFailed = 55055;
constexpr int kMsgApplyFailed = 18135;
constexpr int kMsgEditFailed = 19026;
constexpr int kMsgSlopeFailed = 25053;
constexpr int kMsgEndsAtBend = 55056;
constexpr int kMsgMoveableRouteTied = 55057;
}  // namespace pipeSlopeIds
