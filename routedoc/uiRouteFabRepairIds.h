#pragma once
// Message ids of pipe penetration, bend-radius repair and fitting
// realignment of the route document.
namespace repairIds {
// Pipe penetration.
constexpr int kNotOneLineAtPoint = 12776;
constexpr int kNothingToPenetrate = 12777;
constexpr int kAlreadyPenetrates = 12780;
constexpr int kPenetratesItself = 18787;
constexpr int kTubeRefused = 15145;
constexpr int kCutsDoNotMeet = 12779;
constexpr int kCutsFailed = 13224;
// Bend radius.
constexpr int kNothingSelected = 20815;
constexpr int kFixedLengthsReleased = 20332;
// Realigning and moving fittings.
constexpr int kSeveralFittings = 12753;
constexpr int kOnSlopedLine = 10946;
}  // namespace repairIds
