#pragma once
#include "pagedata/routeCommandIds.h"

// Message and string ids that several files of the routing library use, each
// declared here once; a class's own ids stay in its private header.

// The routing command event of a route's update: logged in the
// application's event log by a rebuild and by a flattened route's update.
constexpr int kEventRouteRebuild = 59460;
// The component cannot be realigned.
constexpr int kMsgCannotRealign = 12752;
// The route value %1 of %2 is refused: it is no size the route can take.
constexpr int kMsgRouteValueRefused = 12662;
// The route cannot be edited in the active configuration.
constexpr int kMsgConfigNotEditable = 58852;
// The route cannot be edited while its assembly is edited in the context of another assembly.
constexpr int kMsgEditedInContext = 10146;
// The fitting %1 is already at this point of the route.
constexpr int kMsgFittingAtPoint = 12653;
// The fitting %1 is too long for the route here: it reaches past the end of a run.
constexpr int kMsgFittingTooLong = 12654;
// A segment of fixed length meets others at the junction: go on?
constexpr int kMsgFixedLengthAtJunction = 2013;
// The route could not be flattened.
constexpr int kMsgFlattenFailed = 24079;
// A model cannot be inserted into itself.
constexpr int kMsgIntoItself = 10027;
// A junction cannot be made at this point.
constexpr int kMsgNoJunction = 19266;
// The route assembly of the selected route cannot be found.
constexpr int kMsgNoRouteAssembly = 12704;
// The picked entity is no component axis, so it cannot be a path line.
constexpr int kMsgNotAComponentAxis = 17587;
// Select one or more points of the route sketch first.
constexpr int kMsgNothingSelected = 20819;
// The route sketch is being edited: finish it first.
constexpr int kMsgSketchInProgress = 23988;
// "Auto Route": the undo step of an auto-route and of a route on drop.
constexpr int kStrAutoRoute = 17880;
// "Exclude from BOM": the custom property.
constexpr int kStrExcludeFromBOM = 19220;
// ".qmlprt", the extension of part files.
constexpr int kStrPartExtension = 10616;
// "Remove Clips": the undo step and command name of an unhook.
constexpr int kStrRemoveClips = 19492;
// "Split Route": the string of the split command's own id.
constexpr int kStrSplitRoute = static_cast<int>(kCmdSplitRoute);
// The first label of a page that still waits for the route's data.
constexpr int kStrWaitForPage = 12773;
