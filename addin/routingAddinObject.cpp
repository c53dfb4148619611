/*
 * Presents the routing add-in's commands to the host as a COM automation object. The host can
 * resolve a method by name and call it with Invoke, which ends in the dispatch map below, or it
 * can ask for IRoutingAddinObject and call the slots of the nested XDispatch, which forward to the
 * same methods on the owner. Both ways share the owner's reference count. Help queries arrive as a
 * method or through an exported C function, and both end in answerHelpQuery. Entry points called
 * from outside switch to the add-in's module state before they do anything else. The constructor
 * also copies a table of callback names, which is then looked up by key.
 */
#include "addin/routingAddinObject.h"
#include "addin/routingCallbackNames.h"
#include "ui/CMainFrame.h"

// Gives the class run-time type information for IsKindOf. It does not make the class creatable by
// name; that would take the DYNCREATE form of the macro.
IMPLEMENT_DYNAMIC(routingAddinObject, CCmdTarget)

routingAddinObject::routingAddinObject() {
    // Must run before anyone asks for the object's IDispatch: the type-info, name and Invoke slots
    // of XDispatch all obtain it through GetIDispatch and have nothing to forward to without it.
    EnableAutomation();
    // Filled once here, so getCallbackNames can be used as soon as the object exists.
    fillCallbackNames();
}

routingAddinObject::~routingAddinObject() {
    m_callbackNames.RemoveAll();
}

// Copies the static table into the map. SetAt overwrites, so if a key stood in the table twice,
// the later entry would win.
void routingAddinObject::fillCallbackNames() {
    // The CString gives the map a text of its own, independent of the table's storage.
    for (const routingCallbackName_s& e : g_routingCallbackNames) m_callbackNames.SetAt(e.key, CString(e.names));
}

// Tells by its return value whether the key is known. An entry with an empty text still answers 1,
// so callers should test the result and not whether out is empty.
int routingAddinObject::getCallbackNames(int key, CString& out) const {
    // Turns the map's truth value into the plain 1 or 0 that callers expect.
    return m_callbackNames.Lookup(key, out) ? 1 : 0;
}

// No entry fixes its dispatch id: the host looks every method up by name.
const afxDispMap_s* routingAddinObject::GetDispatchMap() const {
    // Built on the first call and kept until the module ends, so the same table serves every
    // object of the class. An ordinary command has two entries: the action, typed VT_EMPTY, and a
    // state method ending in Update, typed VT_I4. The type must fit the member's return type,
    // since it tells the dispatcher how to hand back the answer. The string is what the host
    // searches for, so renaming a member while leaving the string is harmless, but changing the
    // string breaks the lookup without a compile error. Note the uneven pair OnStandardTube and
    // OnCreateStandardTubeUpdate.
    static const afxDispMap_s map{{
        afxDispMethod(L"appCallbackFunction", VT_BOOL, &routingAddinObject::appCallbackFunction),
        afxDispMethod(L"OnPipingToolbar", VT_EMPTY, &routingAddinObject::OnPipingToolbar),
        afxDispMethod(L"OnPipingToolbarUpdate", VT_I4, &routingAddinObject::OnPipingToolbarUpdate),
        afxDispMethod(L"OnTubingToolbar", VT_EMPTY, &routingAddinObject::OnTubingToolbar),
        afxDispMethod(L"OnTubingToolbarUpdate", VT_I4, &routingAddinObject::OnTubingToolbarUpdate),
        afxDispMethod(L"OnElectricalToolbar", VT_EMPTY, &routingAddinObject::OnElectricalToolbar),
        afxDispMethod(L"OnElectricalToolbarUpdate", VT_I4, &routingAddinObject::OnElectricalToolbarUpdate),
        afxDispMethod(L"OnUserDefinedRouteToolbar", VT_EMPTY, &routingAddinObject::OnUserDefinedRouteToolbar),
        afxDispMethod(L"OnUserDefinedRouteToolbarUpdate", VT_I4, &routingAddinObject::OnUserDefinedRouteToolbarUpdate),
        afxDispMethod(L"OnRoutingToolsToolbar", VT_EMPTY, &routingAddinObject::OnRoutingToolsToolbar),
        afxDispMethod(L"OnRoutingToolsToolbarUpdate", VT_I4, &routingAddinObject::OnRoutingToolsToolbarUpdate),
        afxDispMethod(L"OnPipingRouteGuide", VT_EMPTY, &routingAddinObject::OnPipingRouteGuide),
        afxDispMethod(L"OnPipingRouteGuideUpdate", VT_I4, &routingAddinObject::OnPipingRouteGuideUpdate),
        afxDispMethod(L"OnCreatePipingRtbyDragDrop", VT_EMPTY, &routingAddinObject::OnCreatePipingRtbyDragDrop),
        afxDispMethod(L"OnCreatePipingRtbyDragDropUpdate", VT_I4,
                      &routingAddinObject::OnCreatePipingRtbyDragDropUpdate),
        afxDispMethod(L"OnCreatePipingRtOnFly", VT_EMPTY, &routingAddinObject::OnCreatePipingRtOnFly),
        afxDispMethod(L"OnCreatePipingRtOnFlyUpdate", VT_I4, &routingAddinObject::OnCreatePipingRtOnFlyUpdate),
        afxDispMethod(L"OnAddFitting", VT_EMPTY, &routingAddinObject::OnAddFitting),
        afxDispMethod(L"OnAddFittingUpdate", VT_I4, &routingAddinObject::OnAddFittingUpdate),
        afxDispMethod(L"OnEndPipingRtOnFly", VT_EMPTY, &routingAddinObject::OnEndPipingRtOnFly),
        afxDispMethod(L"OnEndPipingRtOnFlyUpdate", VT_I4, &routingAddinObject::OnEndPipingRtOnFlyUpdate),
        afxDispMethod(L"OnAddSlope", VT_EMPTY, &routingAddinObject::OnAddSlope),
        afxDispMethod(L"OnAddSlopeUpdate", VT_I4, &routingAddinObject::OnAddSlopeUpdate),
        afxDispMethod(L"OnWeldGap", VT_EMPTY, &routingAddinObject::OnWeldGap),
        afxDispMethod(L"OnWeldGapUpdate", VT_I4, &routingAddinObject::OnWeldGapUpdate),
        afxDispMethod(L"OnEditExistingPipingRt", VT_EMPTY, &routingAddinObject::OnEditExistingPipingRt),
        afxDispMethod(L"OnEditExistingPipingRtUpdate", VT_I4, &routingAddinObject::OnEditExistingPipingRtUpdate),
        afxDispMethod(L"OnPipingRtProperties", VT_EMPTY, &routingAddinObject::OnPipingRtProperties),
        afxDispMethod(L"OnPipingRtPropertiesUpdate", VT_I4, &routingAddinObject::OnPipingRtPropertiesUpdate),
        afxDispMethod(L"OnDeriveSpool", VT_EMPTY, &routingAddinObject::OnDeriveSpool),
        afxDispMethod(L"OnDeriveSpoolUpdate", VT_I4, &routingAddinObject::OnDeriveSpoolUpdate),
        afxDispMethod(L"OnIsoDrawPipe", VT_EMPTY, &routingAddinObject::OnIsoDrawPipe),
        afxDispMethod(L"OnIsoDrawPipeUpdate", VT_I4, &routingAddinObject::OnIsoDrawPipeUpdate),
        afxDispMethod(L"OnCreatePipingRtbyPnID", VT_EMPTY, &routingAddinObject::OnCreatePipingRtbyPnID),
        afxDispMethod(L"OnCreatePipingRtbyPnIDUpdate", VT_I4, &routingAddinObject::OnCreatePipingRtbyPnIDUpdate),
        afxDispMethod(L"OnFlexTubingRouteGuide", VT_EMPTY, &routingAddinObject::OnFlexTubingRouteGuide),
        afxDispMethod(L"OnFlexTubingRouteGuideUpdate", VT_I4, &routingAddinObject::OnFlexTubingRouteGuideUpdate),
        afxDispMethod(L"OnCreateFlexTubingRtbyDragDrop", VT_EMPTY, &routingAddinObject::OnCreateFlexTubingRtbyDragDrop),
        afxDispMethod(L"OnCreateFlexTubingRtbyDragDropUpdate", VT_I4,
                      &routingAddinObject::OnCreateFlexTubingRtbyDragDropUpdate),
        afxDispMethod(L"OnCreateFlexTubingRtOnFly", VT_EMPTY, &routingAddinObject::OnCreateFlexTubingRtOnFly),
        afxDispMethod(L"OnCreateFlexTubingRtOnFlyUpdate", VT_I4, &routingAddinObject::OnCreateFlexTubingRtOnFlyUpdate),
        afxDispMethod(L"OnStandardTube", VT_EMPTY, &routingAddinObject::OnStandardTube),
        afxDispMethod(L"OnCreateStandardTubeUpdate", VT_I4, &routingAddinObject::OnCreateStandardTubeUpdate),
        afxDispMethod(L"OnEndFlexTubingRtOnFly", VT_EMPTY, &routingAddinObject::OnEndFlexTubingRtOnFly),
        afxDispMethod(L"OnEndFlexTubingRtOnFlyUpdate", VT_I4, &routingAddinObject::OnEndFlexTubingRtOnFlyUpdate),
        afxDispMethod(L"OnEditExistingFlexTubingRt", VT_EMPTY, &routingAddinObject::OnEditExistingFlexTubingRt),
        afxDispMethod(L"OnEditExistingFlexTubingRtUpdate", VT_I4,
                      &routingAddinObject::OnEditExistingFlexTubingRtUpdate),
        afxDispMethod(L"OnFlexTubingRtProperties", VT_EMPTY, &routingAddinObject::OnFlexTubingRtProperties),
        afxDispMethod(L"OnFlexTubingRtPropertiesUpdate", VT_I4, &routingAddinObject::OnFlexTubingRtPropertiesUpdate),
        afxDispMethod(L"OnDeriveSpoolTube", VT_EMPTY, &routingAddinObject::OnDeriveSpoolTube),
        afxDispMethod(L"OnDeriveSpoolTubeUpdate", VT_I4, &routingAddinObject::OnDeriveSpoolTubeUpdate),
        afxDispMethod(L"OnIsoDrawTube", VT_EMPTY, &routingAddinObject::OnIsoDrawTube),
        afxDispMethod(L"OnIsoDrawTubeUpdate", VT_I4, &routingAddinObject::OnIsoDrawTubeUpdate),
        afxDispMethod(L"OnElecRouteGuide", VT_EMPTY, &routingAddinObject::OnElecRouteGuide),
        afxDispMethod(L"OnElecRouteGuideUpdate", VT_I4, &routingAddinObject::OnElecRouteGuideUpdate),
        afxDispMethod(L"OnCreateElecRtbyFromToImport", VT_EMPTY, &routingAddinObject::OnCreateElecRtbyFromToImport),
        afxDispMethod(L"OnCreateElecRtbyFromToImportUpdate", VT_I4,
                      &routingAddinObject::OnCreateElecRtbyFromToImportUpdate),
        afxDispMethod(L"OnCreateElecRtbyDragDrop", VT_EMPTY, &routingAddinObject::OnCreateElecRtbyDragDrop),
        afxDispMethod(L"OnCreateElecRtbyDragDropUpdate", VT_I4, &routingAddinObject::OnCreateElecRtbyDragDropUpdate),
        afxDispMethod(L"OnCreateElecRtOnFly", VT_EMPTY, &routingAddinObject::OnCreateElecRtOnFly),
        afxDispMethod(L"OnCreateElecRtOnFlyUpdate", VT_I4, &routingAddinObject::OnCreateElecRtOnFlyUpdate),
        afxDispMethod(L"OnStandardCable", VT_EMPTY, &routingAddinObject::OnStandardCable),
        afxDispMethod(L"OnStandardCableUpdate", VT_I4, &routingAddinObject::OnStandardCableUpdate),
        afxDispMethod(L"OnReimportFromToLst", VT_EMPTY, &routingAddinObject::OnReimportFromToLst),
        afxDispMethod(L"OnReimportFromToLstUpdate", VT_I4, &routingAddinObject::OnReimportFromToLstUpdate),
        afxDispMethod(L"OnInsertConnector", VT_EMPTY, &routingAddinObject::OnInsertConnector),
        afxDispMethod(L"OnInsertConnectorUpdate", VT_I4, &routingAddinObject::OnInsertConnectorUpdate),
        afxDispMethod(L"OnEndElecRtOnFly", VT_EMPTY, &routingAddinObject::OnEndElecRtOnFly),
        afxDispMethod(L"OnEndElecRtOnFlyUpdate", VT_I4, &routingAddinObject::OnEndElecRtOnFlyUpdate),
        afxDispMethod(L"OnAddBends", VT_EMPTY, &routingAddinObject::OnAddBends),
        afxDispMethod(L"OnAddBendsUpdate", VT_I4, &routingAddinObject::OnAddBendsUpdate),
        afxDispMethod(L"OnAddSplice", VT_EMPTY, &routingAddinObject::OnAddSplice),
        afxDispMethod(L"OnAddSpliceUpdate", VT_I4, &routingAddinObject::OnAddSpliceUpdate),
        afxDispMethod(L"OnElecRtEditWire", VT_EMPTY, &routingAddinObject::OnElecRtEditWire),
        afxDispMethod(L"OnElecRtEditWireUpdate", VT_I4, &routingAddinObject::OnElecRtEditWireUpdate),
        afxDispMethod(L"OnElecRtEditConnector", VT_EMPTY, &routingAddinObject::OnElecRtEditConnector),
        afxDispMethod(L"OnElecRtEditConnectorUpdate", VT_I4, &routingAddinObject::OnElecRtEditConnectorUpdate),
        afxDispMethod(L"OnEditExistingElecRt", VT_EMPTY, &routingAddinObject::OnEditExistingElecRt),
        afxDispMethod(L"OnEditExistingElecRtUpdate", VT_I4, &routingAddinObject::OnEditExistingElecRtUpdate),
        afxDispMethod(L"OnElecRtProperties", VT_EMPTY, &routingAddinObject::OnElecRtProperties),
        afxDispMethod(L"OnElecRtPropertiesUpdate", VT_I4, &routingAddinObject::OnElecRtPropertiesUpdate),
        afxDispMethod(L"OnElectricalAttributes", VT_EMPTY, &routingAddinObject::OnElectricalAttributes),
        afxDispMethod(L"OnElectricalAttributesUpdate", VT_I4, &routingAddinObject::OnElectricalAttributesUpdate),
        afxDispMethod(L"OnEndViewCreation", VT_EMPTY, &routingAddinObject::OnEndViewCreation),
        afxDispMethod(L"OnEndViewCreationUpdate", VT_I4, &routingAddinObject::OnEndViewCreationUpdate),
        afxDispMethod(L"OnRouteFlatten", VT_EMPTY, &routingAddinObject::OnRouteFlatten),
        afxDispMethod(L"OnRouteFlattenUpdate", VT_I4, &routingAddinObject::OnRouteFlattenUpdate),
        afxDispMethod(L"OnEditFlattenRoute", VT_EMPTY, &routingAddinObject::OnEditFlattenRoute),
        afxDispMethod(L"OnEditFlattenRouteUpdate", VT_I4, &routingAddinObject::OnEditFlattenRouteUpdate),
        afxDispMethod(L"OnIsoDrawElectrical", VT_EMPTY, &routingAddinObject::OnIsoDrawElectrical),
        afxDispMethod(L"OnIsoDrawElectricalUpdate", VT_I4, &routingAddinObject::OnIsoDrawElectricalUpdate),
        afxDispMethod(L"OnReUseRoute", VT_EMPTY, &routingAddinObject::OnReUseRoute),
        afxDispMethod(L"OnReUseRouteUpdate", VT_I4, &routingAddinObject::OnReUseRouteUpdate),
        afxDispMethod(L"OnShowHideFlattenRouteItems", VT_EMPTY, &routingAddinObject::OnShowHideFlattenRouteItems),
        afxDispMethod(L"OnShowHideFlattenRouteItemsUpdate", VT_I4,
                      &routingAddinObject::OnShowHideFlattenRouteItemsUpdate),
        afxDispMethod(L"OnWizardFromTo", VT_EMPTY, &routingAddinObject::OnWizardFromTo),
        afxDispMethod(L"OnWizardFromToUpdate", VT_I4, &routingAddinObject::OnWizardFromToUpdate),
        afxDispMethod(L"OnWzdComponentLibrary", VT_EMPTY, &routingAddinObject::OnWzdComponentLibrary),
        afxDispMethod(L"OnWzdComponentLibraryUpdate", VT_I4, &routingAddinObject::OnWzdComponentLibraryUpdate),
        afxDispMethod(L"OnWzdCableWireLibrary", VT_EMPTY, &routingAddinObject::OnWzdCableWireLibrary),
        afxDispMethod(L"OnWzdCableWireLibraryUpdate", VT_I4, &routingAddinObject::OnWzdCableWireLibraryUpdate),
        afxDispMethod(L"OnImportElectricalCabData", VT_EMPTY, &routingAddinObject::OnImportElectricalCabData),
        afxDispMethod(L"OnImportElectricalCabDataUpdate", VT_I4, &routingAddinObject::OnImportElectricalCabDataUpdate),
        afxDispMethod(L"OnImportElectricalCompData", VT_EMPTY, &routingAddinObject::OnImportElectricalCompData),
        afxDispMethod(L"OnImportElectricalCompDataUpdate", VT_I4,
                      &routingAddinObject::OnImportElectricalCompDataUpdate),
        afxDispMethod(L"OnOpenCableWireLibrary", VT_EMPTY, &routingAddinObject::OnOpenCableWireLibrary),
        afxDispMethod(L"OnOpenCableWireLibraryUpdate", VT_I4, &routingAddinObject::OnOpenCableWireLibraryUpdate),
        afxDispMethod(L"OnOpenComponentLibrary", VT_EMPTY, &routingAddinObject::OnOpenComponentLibrary),
        afxDispMethod(L"OnOpenComponentLibraryUpdate", VT_I4, &routingAddinObject::OnOpenComponentLibraryUpdate),
        afxDispMethod(L"OnHarnessCommandsSection", VT_EMPTY, &routingAddinObject::OnHarnessCommandsSection),
        afxDispMethod(L"OnHarnessCommandsSectionUpdate", VT_I4, &routingAddinObject::OnHarnessCommandsSectionUpdate),
        afxDispMethod(L"OnCreateUserdefinedRtbyDragDrop", VT_EMPTY,
                      &routingAddinObject::OnCreateUserdefinedRtbyDragDrop),
        afxDispMethod(L"OnCreateUserdefinedRtbyDragDropUpdate", VT_I4,
                      &routingAddinObject::OnCreateUserdefinedRtbyDragDropUpdate),
        afxDispMethod(L"OnCreateUserdefinedRtOnFly", VT_EMPTY, &routingAddinObject::OnCreateUserdefinedRtOnFly),
        afxDispMethod(L"OnCreateUserdefinedRtOnFlyUpdate", VT_I4,
                      &routingAddinObject::OnCreateUserdefinedRtOnFlyUpdate),
        afxDispMethod(L"OnAddUserdefinedFitting", VT_EMPTY, &routingAddinObject::OnAddUserdefinedFitting),
        afxDispMethod(L"OnAddUserdefinedFittingUpdate", VT_I4, &routingAddinObject::OnAddUserdefinedFittingUpdate),
        afxDispMethod(L"OnEndUserdefinedRtOnFly", VT_EMPTY, &routingAddinObject::OnEndUserdefinedRtOnFly),
        afxDispMethod(L"OnEndUserdefinedRtOnFlyUpdate", VT_I4, &routingAddinObject::OnEndUserdefinedRtOnFlyUpdate),
        afxDispMethod(L"OnEditExistingUserdefinedRt", VT_EMPTY, &routingAddinObject::OnEditExistingUserdefinedRt),
        afxDispMethod(L"OnEditExistingUserdefinedRtUpdate", VT_I4,
                      &routingAddinObject::OnEditExistingUserdefinedRtUpdate),
        afxDispMethod(L"OnUserdefinedRtProperties", VT_EMPTY, &routingAddinObject::OnUserdefinedRtProperties),
        afxDispMethod(L"OnUserdefinedRtPropertiesUpdate", VT_I4, &routingAddinObject::OnUserdefinedRtPropertiesUpdate),
        afxDispMethod(L"OnCreateSimpleRt", VT_EMPTY, &routingAddinObject::OnCreateSimpleRt),
        afxDispMethod(L"OnCreateSimpleRtUpdate", VT_I4, &routingAddinObject::OnCreateSimpleRtUpdate),
        afxDispMethod(L"OnLaunchCompWiz", VT_EMPTY, &routingAddinObject::OnLaunchCompWiz),
        afxDispMethod(L"OnLaunchCompWizUpdate", VT_I4, &routingAddinObject::OnLaunchCompWizUpdate),
        afxDispMethod(L"OnConnectionPoint", VT_EMPTY, &routingAddinObject::OnConnectionPoint),
        afxDispMethod(L"OnConnectionPointUpdate", VT_I4, &routingAddinObject::OnConnectionPointUpdate),
        afxDispMethod(L"OnRoutePoint", VT_EMPTY, &routingAddinObject::OnRoutePoint),
        afxDispMethod(L"OnRoutePointUpdate", VT_I4, &routingAddinObject::OnRoutePointUpdate),
        afxDispMethod(L"OnViewEditCPointParams", VT_EMPTY, &routingAddinObject::OnViewEditCPointParams),
        afxDispMethod(L"OnViewEditCPointParamsUpdate", VT_I4, &routingAddinObject::OnViewEditCPointParamsUpdate),
        afxDispMethod(L"OnAutoRoute", VT_EMPTY, &routingAddinObject::OnAutoRoute),
        afxDispMethod(L"OnAutoRouteUpdate", VT_I4, &routingAddinObject::OnAutoRouteUpdate),
        afxDispMethod(L"OnShowGuidelines", VT_EMPTY, &routingAddinObject::OnShowGuidelines),
        afxDispMethod(L"OnShowGuidelinesUpdate", VT_I4, &routingAddinObject::OnShowGuidelinesUpdate),
        afxDispMethod(L"OnAddCovering", VT_EMPTY, &routingAddinObject::OnAddCovering),
        afxDispMethod(L"OnAddCoveringUpdate", VT_I4, &routingAddinObject::OnAddCoveringUpdate),
        afxDispMethod(L"OnAddFixedLengthCovering", VT_EMPTY, &routingAddinObject::OnAddFixedLengthCovering),
        afxDispMethod(L"OnAddFixedLengthCoveringUpdate", VT_I4, &routingAddinObject::OnAddFixedLengthCoveringUpdate),
        afxDispMethod(L"OnRotateClip", VT_EMPTY, &routingAddinObject::OnRotateClip),
        afxDispMethod(L"OnRotateClipUpdate", VT_I4, &routingAddinObject::OnRotateClipUpdate),
        afxDispMethod(L"OnRotateThrough", VT_EMPTY, &routingAddinObject::OnRotateThrough),
        afxDispMethod(L"OnRotateThroughUpdate", VT_I4, &routingAddinObject::OnRotateThroughUpdate),
        afxDispMethod(L"OnUnhookFrom", VT_EMPTY, &routingAddinObject::OnUnhookFrom),
        afxDispMethod(L"OnUnhookFromUpdate", VT_I4, &routingAddinObject::OnUnhookFromUpdate),
        afxDispMethod(L"OnChngRouteDia", VT_EMPTY, &routingAddinObject::OnChngRouteDia),
        afxDispMethod(L"OnChngRouteDiaUpdate", VT_I4, &routingAddinObject::OnChngRouteDiaUpdate),
        afxDispMethod(L"OnRepairRoute", VT_EMPTY, &routingAddinObject::OnRepairRoute),
        afxDispMethod(L"OnRepairRouteUpdate", VT_I4, &routingAddinObject::OnRepairRouteUpdate),
        afxDispMethod(L"OnSplitRoute", VT_EMPTY, &routingAddinObject::OnSplitRoute),
        afxDispMethod(L"OnSplitRouteUpdate", VT_I4, &routingAddinObject::OnSplitRouteUpdate),
        afxDispMethod(L"OnFixedLengthRoute", VT_EMPTY, &routingAddinObject::OnFixedLengthRoute),
        afxDispMethod(L"OnFixedLengthRouteUpdate", VT_I4, &routingAddinObject::OnFixedLengthRouteUpdate),
        afxDispMethod(L"OnShowHideFixedLengthRouteManipulators", VT_EMPTY,
                      &routingAddinObject::OnShowHideFixedLengthRouteManipulators),
        afxDispMethod(L"OnShowHideFixedLengthRouteManipulatorsUpdate", VT_I4,
                      &routingAddinObject::OnShowHideFixedLengthRouteManipulatorsUpdate),
        afxDispMethod(L"OnHilightRouteFixedDia", VT_EMPTY, &routingAddinObject::OnHilightRouteFixedDia),
        afxDispMethod(L"OnHilightRouteFixedDiaUpdate", VT_I4, &routingAddinObject::OnHilightRouteFixedDiaUpdate),
        afxDispMethod(L"OnLaunchRoutingOptions", VT_EMPTY, &routingAddinObject::OnLaunchRoutingOptions),
        afxDispMethod(L"OnLaunchRoutingOptionsUpdate", VT_I4, &routingAddinObject::OnLaunchRoutingOptionsUpdate),
    }};
    // The address of a function-local static, so it stays valid after the return and the caller
    // must not free it.
    return &map;
}

// Called by the framework while it answers a QueryInterface. Here the custom interface is added to
// the ones the base class knows; another iid, IDispatch included, is left to CCmdTarget.
void* routingAddinObject::GetInterfaceHook(REFIID iid) {
    // No AddRef here: the framework counts the reference after the hook has returned, and a second
    // count would keep the object alive for good. The cast matters because the result travels as
    // an untyped pointer, so it has to be the address of the IRoutingAddinObject part before the
    // type is lost.
    if (iid == IID_IRoutingAddinObject) return static_cast<IRoutingAddinObject*>(&m_xDispatch);
    return CCmdTarget::GetInterfaceHook(iid);
}

// ---- help callback ------------------------------------------------------------

int routingAddinObject::appCallbackFunction(int type, int id, IDispatch*) {
    // The dispatch argument is ignored. The work sits in a function that needs no object, so that
    // this method and the exported OnAppCallbackFunction give the same answers.
    return answerHelpQuery(type, id);
}

// Answers a help query by type: 1 asks whether the command has its own topic, 2 opens the help, 4
// is simply answered with 1, and another type gives 0. For example, type 1 with id 24722 gives 1
// and with id 100 gives 0, while type 2 gives 1 for both.
int routingAddinObject::answerHelpQuery(int type, int id) {
    switch (type) {
    // A pure question that opens nothing. The two ids here are the same ones that get their own
    // context in case 2, so a command added to one place belongs in the other as well.
    case 1:
        // Commands that have a help topic of their own.
        return id == 24722 || id == 20669 ? 1 : 0;
    // The braces are required: without them the later case labels would jump past the initialised
    // context variable, which C++ does not allow.
    case 2: {
        // Reads as a chain: id 24722 gives 109162, id 20669 gives 109153, and an id such as 100
        // falls through to 65536. The fallback means that type 2 opens the help file even for a
        // command that type 1 says has no topic.
        unsigned context = id == 24722 ? 109162u : id == 20669 ? 109153u : 65536u;
        // Without a main frame nothing can be shown and the step is skipped.
        if (CMainFrame* frame = ui_GetMainFrame()) frame->ShowHelpContext(CString(L"WhatsNew.chm"), context);
        // Returned whether or not a frame was there, so 1 means the query was handled, not that a
        // help window is open.
        return 1;
    }
    // Answered with 1 for every id, and with no side effect.
    case 4: return 1;
    // A type not listed above is reported as unhandled and changes nothing.
    default: return 0;
    }
}

// The way in for a host that calls a plain C function instead of an automation method. No
// routingAddinObject has to exist, which is why answerHelpQuery must stay static. The pointer
// argument is ignored.
QML_EXTERN_C int OnAppCallbackFunction(int type, int id, void*) {
    // Makes this module's state current until the function returns and then restores the caller's.
    // It has to come first: calls arrive while the host's state is current, and framework code run
    // below would otherwise look up resources and module data in the wrong module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return routingAddinObject::answerHelpQuery(type, id);
}

// ---- dual interface -------------------------------------------------------------

HRESULT routingAddinObject::XDispatch::QueryInterface(REFIID iid, void** out) {
    // The switch has to precede the forwarding, because the owner's query runs framework code and
    // may come back into GetInterfaceHook. The other slots repeat the line for the same reason, as
    // each can be called directly from the host.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // XDispatch has no identity of its own: the query is answered by the owner, so a client gets
    // the same set of interfaces whichever one it starts from.
    return m_owner->ExternalQueryInterface(iid, out);
}

// Counts on the owner. XDispatch lives inside it as a member, so a separate count could let the
// owner go while a client still holds this interface.
ULONG routingAddinObject::XDispatch::AddRef() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_owner->ExternalAddRef();
}

ULONG routingAddinObject::XDispatch::Release() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // May drop the last reference and destroy the owner, and this nested object with it. Nothing
    // may touch m_owner or another member after this call.
    return m_owner->ExternalRelease();
}

HRESULT routingAddinObject::XDispatch::GetTypeInfoCount(unsigned* count) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The argument false asks for the pointer without a new reference, so it must not be released
    // here. The next three slots obtain it the same way.
    IDispatch* disp = m_owner->GetIDispatch(false);
    // Without automation on the owner the slot answers E_NOTIMPL and leaves count unwritten, so
    // the caller has to check the result before reading it.
    return disp ? disp->GetTypeInfoCount(count) : E_NOTIMPL;
}

HRESULT routingAddinObject::XDispatch::GetTypeInfo(unsigned index, LCID lcid, ITypeInfo** info) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Borrowed for this one call. Index and locale go on untouched, so the owner's own IDispatch
    // decides whether type information exists.
    IDispatch* disp = m_owner->GetIDispatch(false);
    return disp ? disp->GetTypeInfo(index, lcid, info) : E_NOTIMPL;
}

// Resolves names through the owner's IDispatch, which searches the dispatch map. The ids it
// returns fit the Invoke slot below, because both go to the same object.
HRESULT routingAddinObject::XDispatch::GetIDsOfNames(REFIID iid, const wchar_t** names, unsigned count, LCID lcid,
                                                     DISPID* ids) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    IDispatch* disp = m_owner->GetIDispatch(false);
    return disp ? disp->GetIDsOfNames(iid, names, count, lcid, ids) : E_NOTIMPL;
}

// The path on which a method's answer gets back to the host: the owner's IDispatch finds the map
// entry for id, calls the member and places its return value in result. This matters most for the
// Update methods, whose number is lost when they are called through their direct slots.
HRESULT routingAddinObject::XDispatch::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                              VARIANT* result, EXCEPINFO* excep, unsigned* argErr) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    IDispatch* disp = m_owner->GetIDispatch(false);
    // All arguments are handed on as received, so faults in type or count are reported by the
    // owner's IDispatch through its own result code, excep and argErr.
    return disp ? disp->Invoke(id, iid, lcid, flags, params, result, excep, argErr) : E_NOTIMPL;
}

// The direct slot for a help query. The 1 or 0 of the answer is dropped and S_OK is returned, but
// the effect remains: a type 2 query still opens the help. A caller that needs the answer itself
// has to use Invoke or the exported function.
HRESULT routingAddinObject::XDispatch::appCallbackFunction(int type, int id, IDispatch* unused) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_owner->appCallbackFunction(type, id, unused);
    return S_OK;
}

// Each slot runs the dispatch-map method of its name; a state method's answer
// is dropped here, states reach the host only through Invoke.
#define QML_ROUTING_ADDIN_DUAL_IMPL(name) \
    HRESULT routingAddinObject::XDispatch::name() { \
        AFX_MANAGE_STATE(AfxGetStaticModuleState()); \
        m_owner->name(); \
        return S_OK; \
    }
// Expands the list of command names into one function body per name: an entry OnAddSlope yields an
// XDispatch::OnAddSlope that switches the module state, calls m_owner->OnAddSlope() and returns
// S_OK. A name in the list therefore needs a member of the same name, callable without arguments,
// on the owner. The order here does not matter, as the position of a slot is fixed by the
// interface's declaration. S_OK says that the method was called, not that the command succeeded.
QML_ROUTING_ADDIN_DUAL_METHODS(QML_ROUTING_ADDIN_DUAL_IMPL)
#undef QML_ROUTING_ADDIN_DUAL_IMPL
