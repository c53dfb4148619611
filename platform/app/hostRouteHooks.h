#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

class CObject;
class CString;
class mgXform_c;
class moModel_c;
class moReference_c;
class sgPointHandle;
class moComponent_c;
class moFabricatedRoute_c;
class moFlattenedRoute_c;
class sgSketch;
class suObList;
class suPtrArray;
class uiAssemblyDoc_c;
class uiBaseDoc_c;

// The host's calls of the routing hooks of a route document: the host's
// document, sketch-edit and drag-and-drop frameworks call these overridden
// operations of the routing library's route document through its table of
// virtual operations. Each answers 0 (does nothing) when the document is not
// a route document.
class QMLAPI hostRouteHooks_c {
public:
    // 1 when the document is a route document of the loaded routing library.
    static int isRouteDocument(const uiBaseDoc_c* doc);
    static int startRoute(uiAssemblyDoc_c* routeDoc, suPtrArray* cpoints, CObject* routeProperty, CObject* routeOptions,
                          moComponent_c* comp, int addAll);
    static int prepareForEditSketch(uiAssemblyDoc_c* routeDoc, sgSketch* feature, moComponent_c* comp);
    static int updateFabRoute(uiAssemblyDoc_c* routeDoc);
    static int cleanupSketchHelper(uiAssemblyDoc_c* routeDoc);
    static int addCompCPointsToRoute(uiAssemblyDoc_c* routeDoc, moComponent_c* comp, int addAll);
    static int removeConnectionPoints(uiAssemblyDoc_c* routeDoc, suObList* selected);
    // The route document's answer; -2 when the document is no route document.
    static int dropInLineFitting(uiAssemblyDoc_c* routeDoc, moModel_c* part, const CString& text,
                                 const sgPointHandle& point, const mgXform_c& placement, moReference_c** ref);
    // The update of a flattened route: the host makes a route document for
    // it through the route document creator, calls its update and frees it.
    // 0 without a creator.
    static int updateFlatRoute(moFlattenedRoute_c* flat, int partial);
    // The length notes of a flattened route written anew by a route
    // document the host makes for it, as for its update. 0 without a
    // creator or a flattened route.
    static int updateFlatRouteAnnotation(moFlattenedRoute_c* flat);
    // After the host's note-length allowance (preference 25) changed: the
    // notes of every flattened route of the open documents show it. The
    // number of flattened routes whose notes were written.
    static int noteLengthAllowanceChanged();
    // After a change of a route that has a flattened copy: the copy is laid
    // out again and fully updated. 0 when the route has none.
    static int flattenedRouteChanged(moFabricatedRoute_c* route);
    // The automation hook that writes the route's bend tables; *status as the route document sets it.
    static int createBendTables(uiAssemblyDoc_c* routeDoc, const CString& path, int rowKind, long* status);
    // The same from the route output page.
    static int createBendTablesFromPage(uiAssemblyDoc_c* routeDoc, void* outputPage);
};
