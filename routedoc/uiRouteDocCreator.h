/*
 * Hands newly allocated routing objects back through the host's base types. The argument types of
 * a newUiRouteFab_c call pick the uiRouteFab_c constructor that runs, and callers must check for
 * null, the answer when a document cannot be built.
 */
#pragma once
#include "app/appRouteDocCreator.h"

// The factory through which the host makes every route document, route
// assembly and the start-route dialog.
class QMLAPI uiRouteDocCreator_c : public appRouteDocCreator_c {
public:
    uiBaseDoc_c* newUiRouteFab_c(moFlattenedRoute_c* flat, moComponent_c* comp, int n) override;
    uiBaseDoc_c* newUiRouteFab_c(moFabricatedRoute_c* route, uiBaseDoc_c* parent) override;
    uiBaseDoc_c* newUiRouteFab_c(uoSelFabRoute_c* sel, int n) override;
    uiBaseDoc_c* newUiRouteFab_c(sgSegmentHandle* seg, uiRouteBase_c* routeDoc) override;
    uiBaseDoc_c* newUiRouteFab_c(uiBaseView_c* view, CString* name) override;
    uiBaseDoc_c* newUiRouteFab_c() override;
    // Answers null for any arguments and leaves name, n, a and b untouched.
    uiDialog_c* newUiFabRouteStartDlg_c(uiModelDoc_c* doc, moConnectionPoint_c* cp, CString* name, int* n, CObject** a,
                                        CObject** b, int flag) override;
    uiDialog_c* newUiStartRouteDlg_c(CString* fileName) override;
    moAssembly_c* newMoRouteAssembly_c() override;
    moAssembly_c* newMoRouteAssembly_c(const CString& name, int a, int b) override;
};
