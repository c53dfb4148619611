/*
 * An abstract factory through which callers obtain route documents, two kinds of dialog and route
 * assemblies without naming a concrete class. The types are only forward declared, so code that
 * uses a result must include its real header. The newUiRouteFab_c overloads are told apart by
 * their arguments alone: a call with two bare nullptr arguments does not compile, because three
 * overloads fit it equally.
 */
#pragma once
#include "qmlexport.h"

class CObject;
class CString;
class moAssembly_c;
class moComponent_c;
class moConnectionPoint_c;
class moFabricatedRoute_c;
class moFlattenedRoute_c;
class sgSegmentHandle;
class uiBaseDoc_c;
class uiBaseView_c;
class uiDialog_c;
class uiModelDoc_c;
class uiRouteBase_c;
class uoSelFabRoute_c;

// The host's abstract route-document factory: the host makes route
// documents, route assemblies and the start-route dialog only through it.
class QMLAPI appRouteDocCreator_c {
public:
    // Virtual so that deleting a concrete factory through this base runs its own destructor.
    virtual ~appRouteDocCreator_c();
    virtual uiBaseDoc_c* newUiRouteFab_c(moFlattenedRoute_c* flat, moComponent_c* comp, int n) = 0;
    virtual uiBaseDoc_c* newUiRouteFab_c(moFabricatedRoute_c* route, uiBaseDoc_c* parent) = 0;
    virtual uiBaseDoc_c* newUiRouteFab_c(uoSelFabRoute_c* sel, int n) = 0;
    virtual uiBaseDoc_c* newUiRouteFab_c(sgSegmentHandle* seg, uiRouteBase_c* routeDoc) = 0;
    virtual uiBaseDoc_c* newUiRouteFab_c(uiBaseView_c* view, CString* name) = 0;
    virtual uiBaseDoc_c* newUiRouteFab_c() = 0;
    virtual uiDialog_c* newUiFabRouteStartDlg_c(uiModelDoc_c* doc, moConnectionPoint_c* cp, CString* name, int* n,
                                                CObject** a, CObject** b, int flag) = 0;
    virtual uiDialog_c* newUiStartRouteDlg_c(CString* fileName) = 0;
    virtual moAssembly_c* newMoRouteAssembly_c() = 0;
    virtual moAssembly_c* newMoRouteAssembly_c(const CString& name, int a, int b) = 0;
};
