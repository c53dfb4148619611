#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"

#include <string>

class moComponent_c;
class moConnectionPoint_c;
class moFabricatedRoute_c;
class sgSketch;
class uiAssemblyDoc_c;

// What a person does with routes in the host, as the headless host plays it
// from a script: dropping a component to start a route, dropping another
// into the route, removing a component's connection points from the route,
// undoing, and a look at the route sketch. Each answers 1 when done, else 0
// with the reason in *why.
class QMLAPI hostRouting_c {
public:
    // Starts a route at a component of the top assembly, as when it is
    // dropped with routing on: the host places a new route sub-assembly
    // ("Route<n>", made from the template) in the assembly, moves the
    // component into it, edits it in place, makes its route document (the
    // active route) and calls the route document's start hook with the
    // route's property (the component's first connection point gives the
    // route type and diameter; stub length and bend radius are given) and
    // route options. Logged as "route assembly placed <name>" and "route
    // start answered <n>".
    static int startRoute(uiAssemblyDoc_c* top, const CString& compName, double stubLength, double bendRadius,
                          const CString& templatePath, std::string* why);
    // The host's part of a route start before the start hook runs: the route
    // sub-assembly placed and edited in place with the component in it, and
    // the active route document, which is answered (null with *why).
    static uiAssemblyDoc_c* prepareRouteStart(uiAssemblyDoc_c* top, moComponent_c* comp, const CString& templatePath,
                                              std::string* why);
    // The active route takes the component's connection points, as when the
    // component is dropped into the route being edited (the route document's
    // addCompCPointsToRoute hook). Logged as "connection points added
    // answered <n>".
    static int addConnectionPoints(uiAssemblyDoc_c* top, const CString& compName, std::string* why);
    // The component's connection points are selected and the active route
    // removes them (its removeConnectionPoints hook).
    static int removeConnectionPoints(uiAssemblyDoc_c* top, const CString& compName, std::string* why);
    // Undoes the newest step of the document's undo list.
    static int undo(uiAssemblyDoc_c* top, std::string* why);
    // Logs the route sketch of a route sub-assembly: "route sketch <name>: <n>
    // points, <n> lines, <n> arcs, <n> splines, <n> relations, <n>
    // dimensions, digest <hex>". Live entities are counted; the digest
    // changes with any change of the sketch's geometry, flags, relations or
    // dimensions.
    // With liveOnly the line reads "route sketch <name> live: ..." and the
    // digest is of what the sketch holds now (no emptied slot, no deleted
    // relation or dimension; slot numbers kept), so a change a later edit
    // took back digests as before it.
    static int logSketch(uiAssemblyDoc_c* top, const CString& routeName, std::string* why, bool liveOnly = false);
    // Logs what a save would write, as digests of the documents' bytes:
    // "records <name>: route <hex>, top <hex>" (the route sub-assembly's
    // route, parts and properties; the top's components and placements;
    // "route none" while the top has no component of that name).
    static int logRecords(uiAssemblyDoc_c* top, const CString& routeName, std::string* why);
    // The same line for a route's sketch under a name of the caller's
    // (a route assembly not placed anywhere yet); 0 without a sketch.
    static int logRouteSketch(moFabricatedRoute_c* route, const CString& name, bool liveOnly = false);
    // The person opens route sub-assembly NAME for editing in place: it
    // becomes the edit target with its route as the active route (a route
    // document from the creator) and its route sketch goes into edit.
    // "." names the route of a route assembly open on its own; picked, that
    // route is picked in the assembly's tree and Edit Route chosen, so the
    // route document is made from the selection as for a placed route.
    static int editRoute(uiAssemblyDoc_c* top, const CString& routeName, std::string* why, bool picked = false);
    // Everything a sketch holds, slot by slot (positions, flags, relations,
    // dimensions): the text the digest is made of. Equal texts, equal sketches.
    static std::string describeSketch(const sgSketch& sk, bool liveOnly = false);
    // The route's values as its document records them: the default route
    // property and the property of each route segment entity. Equal texts,
    // nothing of the route's properties to save.
    static std::string describeRouteProperties(moFabricatedRoute_c& route);
    // The digest the log shows of such a text (FNV-1a, 32 bits).
    static unsigned digest(const std::string& text);
    // Adds to the selection the item of the route sketch in edit at the
    // position: a point there (1e-6 m), else the line, arc or spline that
    // passes nearest within 0.02 m. Logged as "selected <point|line|arc|
    // spline> <index>"; 0 when nothing lies there.
    static int selectAt(uiAssemblyDoc_c* top, const mgPoint_c& at, std::string* why);
    // The same in the given route sketch (the route being edited).
    static int selectAt(uiAssemblyDoc_c* top, sgSketch* sketch, const mgPoint_c& at, std::string* why);
    // Opens the route sketch of route sub-assembly NAME for editing in the
    // top assembly, as double-clicking it does.
    static int editRouteSketch(uiAssemblyDoc_c* top, const CString& routeName, std::string* why);
    // startRoute at a given connection point of a component of the top
    // assembly (the point gives the route's type and diameter).
    static int startRouteAt(uiAssemblyDoc_c* top, moComponent_c* comp, const moConnectionPoint_c* cp, double stubLength,
                            double bendRadius, const CString& templatePath, std::string* why);
};
