#pragma once
#include "qmlexport.h"

#include <functional>
#include <map>
#include <string>

class moComponent_c;
class moFabricatedRoute_c;
class moModel_c;

// Each route of an assembly's document keeps its streams in its own node of
// the document's storage, named by the components from the assembly down to
// the route's sub-assembly, joined by "/" ("Harness1", "Skid1/Harness1"): a
// route below a plain sub-assembly is kept apart from the others too.

// Calls `each` for every route sub-assembly below `assembly` (each once,
// also below plain sub-assemblies) with its component, its route (null
// while unresolved) and its node.
QMLAPI void forEachRouteNode(
    moModel_c* assembly, const std::function<void(moComponent_c*, moFabricatedRoute_c*, const std::wstring&)>& each);
// The node of `route` in the storage of the document of `assembly`; empty
// when the route is not below it.
QMLAPI std::wstring routeNodeIn(moModel_c* assembly, const moFabricatedRoute_c* route);
// Drops the route streams of nodes that name no component below `assembly`
// any more (a route sub-assembly deleted): a later component of that name
// starts without them. Other streams stay. Answers how many went.
QMLAPI int dropNodesOfGoneComponents(moModel_c* assembly, std::map<std::wstring, std::string>* streams);
// The route streams of the node of `comp` below `assembly` (a route
// sub-assembly's, or a plain sub-assembly's with routes below it), keyed by
// the name each has within the node. take...
// moves them out of `streams`: the component taken out of the assembly
// keeps them, and a later component of its name starts without them.
// put... writes them back under the component's node as it is named now,
// keeping any stream a live component already wrote there.
// Both answer how many streams moved; put... moves none when the component
// is not below `assembly`.
QMLAPI int takeNodeStreamsOf(moModel_c* assembly, const moComponent_c* comp,
                             std::map<std::wstring, std::string>* streams, std::map<std::wstring, std::string>* taken);
// The route streams a route's own node (as routeNodeIn names it; empty for
// the route of a route assembly open in its own document, whose streams
// the document keeps at its own level) holds, keyed by the name each has
// within the node; a route's update rewrites them, and an undo step keeps
// them as they were.
QMLAPI std::map<std::wstring, std::string> routeStreamsOfNode(const std::map<std::wstring, std::string>& streams,
                                                              const std::wstring& node);
// Makes the node's route streams those given: any other route stream of
// the node goes. Answers whether anything changed.
QMLAPI bool setRouteStreamsOfNode(std::map<std::wstring, std::string>* streams, const std::wstring& node,
                                  const std::map<std::wstring, std::string>& own);
QMLAPI int putNodeStreamsOf(moModel_c* assembly, const moComponent_c* comp,
                            std::map<std::wstring, std::string>* streams,
                            const std::map<std::wstring, std::string>& taken);
