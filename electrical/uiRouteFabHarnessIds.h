#pragma once
// Message and string ids of the route document's harness editing.

// An unhook that found nothing to detach.
constexpr int kMsgNothingUnhooked = 21545;
// Whether to straighten the route where clips were removed: after an
// unhook, and at the start of a route-sketch edit.
constexpr int kMsgStraightenAfterUnhook = 19843;
constexpr int kMsgStraightenAtSketchEdit = 19842;
// The flip undo step ("Flip Spline Through Clip\nFlip spline through clip").
constexpr int kStrFlipUndo = 59512;
// A driving state the host does not let change; the question before a
// driving multi-pin fitting is switched; the two undo names.
constexpr int kMsgDrivingStateLocked = 58240;
constexpr int kMsgSwitchDrivingMultiPin = 22873;
constexpr int kStrDrivingOffUndo = 58219;
constexpr int kStrDrivingOnUndo = 58220;
// A standard cable shorter than its segment: a cable of the library, or
// any other kind.
constexpr int kMsgCableTooShort = 20068;
constexpr int kMsgWireTooShort = 19829;
// A standard cable taken on a segment much shorter than the cable: the
// segment is lengthened to it, which the user may not have meant.
constexpr int kMsgCableMuchLonger = 19830;

// Point type of a spline's defining point.
constexpr int kSplinePointType = 4;
// The sketch undo handed to a clip deletion's undo step.
constexpr const wchar_t* kClipDeleteSketchUndoName = L"Sketch Undo for AsmRoutingClipDeleteUndo Object.";
