#pragma once
// Ids of the flatten command: the page it opens, the messages it refuses
// with, and the command-map commands it hands over to.
namespace rtuiFlattenRouteIds {
constexpr int kFlattenPage = 15185;
constexpr int kMsgNotOkToFlatten = 23338;
constexpr int kMsgPanelAssembly = 23727;
constexpr int kMsgFormBoardEdits = 23855;
constexpr int kMsgNoSegments = 24045;
constexpr int kMsgLoops = 24046;
constexpr int kMsgNotInAssembly = 25648;
constexpr int kMsgLoopFlattenEdit = 18365;
// The key of that warning's don't-ask-again answer.
constexpr const wchar_t* kAskLoopFlattenEdit = L"MSG_WARN_LOOP_FLATTEN_EDIT";
constexpr unsigned kCmdSelectRouteToFlatten = 20667;
constexpr unsigned kCmdIsoDrawElecRoute = 31370;
// The panel assembly type whose routes are not flattened.
constexpr int kRefusedPanelType = 8;
}  // namespace rtuiFlattenRouteIds
