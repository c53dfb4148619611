#pragma once
// Numbers of the route-through-clip command.

// The command's name, also its undo step's.
constexpr int kClipCommandName = 20614;
// Prompts of a position that does not fit the clip's opening and of one on
// another wire.
constexpr int kOutsideOpeningMsg = 52291;
constexpr int kOnAnotherWireMsg = 52289;
// An offset that is no number, negative, or beyond the clip's reach.
constexpr int kOffsetOutOfReachMsg = 52292;
// The name of the clip part's sketch feature that holds the opening.
constexpr int kClipProfileFeatureName = 13794;

// Why the last position check failed.
constexpr int kReasonNone = 1;
constexpr int kReasonOutsideOpening = 2;
constexpr int kReasonOnAnotherWire = 3;

// Chords of a spline side of the opening.
constexpr int kSplineChords = 16;
// Clearance between two packed wires: a placed wire keeps the sum of the
// two radii plus kContactGap from the one it touches; a pair contact puts
// kHalfGap on each radius.
constexpr double kContactGap = 1e-8;
constexpr double kHalfGap = 5e-9;
