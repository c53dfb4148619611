/*
 * Declares the dual interface of the add-in object: IDispatch for callers by name, followed by one
 * vtable slot for each entry of the method list. The list macro is the single source of the slots;
 * the struct expands it into pure virtual methods. Callers bound to the type library find a method
 * by its position, so the order of the list is part of the binary contract. Moving, inserting or
 * removing an entry shifts the slots behind it, and an existing caller would then run a different
 * command without an error.
 */
#pragma once
#include "com/comBase.h"

// The add-in automation object's dual interface, as its type library
// describes it. The host and tests reach it by QueryInterface on the object
// the add-in registers.
inline constexpr IID IID_IRoutingAddinObject = {
    0x780430A0, 0x6A21, 0x44FE, {0x9D, 0x21, 0x7D, 0x4C, 0xE5, 0x97, 0x6E, 0x74}};

// The parameterless methods of the interface in slot order (after
// appCallbackFunction). Each is named after the dispatch-map method it runs;
// some pairs of the dispatch map have no slot and are reached by name only.
#define QML_ROUTING_ADDIN_DUAL_METHODS(X) \
    X(OnPipingRouteGuide) \
    X(OnPipingRouteGuideUpdate) \
    X(OnCreatePipingRtbyDragDrop) \
    X(OnCreatePipingRtbyDragDropUpdate) \
    X(OnCreatePipingRtOnFly) \
    X(OnCreatePipingRtOnFlyUpdate) \
    X(OnEditExistingPipingRt) \
    X(OnEditExistingPipingRtUpdate) \
    X(OnPipingRtProperties) \
    X(OnPipingRtPropertiesUpdate) \
    X(OnIsoDrawPipe) \
    X(OnIsoDrawPipeUpdate) \
    X(OnFlexTubingRouteGuide) \
    X(OnFlexTubingRouteGuideUpdate) \
    X(OnCreateFlexTubingRtbyDragDrop) \
    X(OnCreateFlexTubingRtbyDragDropUpdate) \
    X(OnCreateFlexTubingRtOnFly) \
    X(OnCreateFlexTubingRtOnFlyUpdate) \
    X(OnStandardTube) \
    X(OnCreateStandardTubeUpdate) \
    X(OnEditExistingFlexTubingRt) \
    X(OnEditExistingFlexTubingRtUpdate) \
    X(OnFlexTubingRtProperties) \
    X(OnFlexTubingRtPropertiesUpdate) \
    X(OnElecRouteGuide) \
    X(OnElecRouteGuideUpdate) \
    X(OnCreateElecRtbyFromToImport) \
    X(OnCreateElecRtbyFromToImportUpdate) \
    X(OnCreateElecRtbyDragDrop) \
    X(OnCreateElecRtbyDragDropUpdate) \
    X(OnCreateElecRtOnFly) \
    X(OnCreateElecRtOnFlyUpdate) \
    X(OnStandardCable) \
    X(OnStandardCableUpdate) \
    X(OnEditExistingElecRt) \
    X(OnEditExistingElecRtUpdate) \
    X(OnElecRtProperties) \
    X(OnElecRtPropertiesUpdate) \
    X(OnElecRtEditWire) \
    X(OnElecRtEditWireUpdate) \
    X(OnWizardFromTo) \
    X(OnWizardFromToUpdate) \
    X(OnWzdComponentLibrary) \
    X(OnWzdComponentLibraryUpdate) \
    X(OnWzdCableWireLibrary) \
    X(OnWzdCableWireLibraryUpdate) \
    X(OnImportElectricalCabData) \
    X(OnImportElectricalCabDataUpdate) \
    X(OnImportElectricalCompData) \
    X(OnImportElectricalCompDataUpdate) \
    X(OnOpenCableWireLibrary) \
    X(OnOpenCableWireLibraryUpdate) \
    X(OnOpenComponentLibrary) \
    X(OnOpenComponentLibraryUpdate) \
    X(OnHarnessCommandsSection) \
    X(OnHarnessCommandsSectionUpdate) \
    X(OnLaunchCompWiz) \
    X(OnLaunchCompWizUpdate) \
    X(OnConnectionPoint) \
    X(OnConnectionPointUpdate) \
    X(OnRoutePoint) \
    X(OnRoutePointUpdate) \
    X(OnAutoRoute) \
    X(OnAutoRouteUpdate) \
    X(OnAddFitting) \
    X(OnAddFittingUpdate) \
    X(OnAddCovering) \
    X(OnAddCoveringUpdate) \
    X(OnRotateClip) \
    X(OnRotateClipUpdate) \
    X(OnRotateThrough) \
    X(OnRotateThroughUpdate) \
    X(OnUnhookFrom) \
    X(OnUnhookFromUpdate) \
    X(OnChngRouteDia) \
    X(OnChngRouteDiaUpdate) \
    X(OnRepairRoute) \
    X(OnRepairRouteUpdate) \
    X(OnAddBends) \
    X(OnAddBendsUpdate) \
    X(OnSplitRoute) \
    X(OnSplitRouteUpdate) \
    X(OnHilightRouteFixedDia) \
    X(OnHilightRouteFixedDiaUpdate) \
    X(OnRouteFlatten) \
    X(OnRouteFlattenUpdate) \
    X(OnLaunchRoutingOptions) \
    X(OnLaunchRoutingOptionsUpdate) \
    X(OnCreateSimpleRt) \
    X(OnReUseRoute) \
    X(OnReUseRouteUpdate) \
    X(OnCreateUserdefinedRtbyDragDrop) \
    X(OnCreateUserdefinedRtbyDragDropUpdate) \
    X(OnCreateUserdefinedRtOnFly) \
    X(OnCreateUserdefinedRtOnFlyUpdate) \
    X(OnEndUserdefinedRtOnFly) \
    X(OnEndUserdefinedRtOnFlyUpdate) \
    X(OnUserdefinedRtProperties) \
    X(OnUserdefinedRtPropertiesUpdate) \
    X(OnEditExistingUserdefinedRt) \
    X(OnEditExistingUserdefinedRtUpdate) \
    X(OnAddUserdefinedFitting) \
    X(OnAddUserdefinedFittingUpdate) \
    X(OnPipingToolbar) \
    X(OnPipingToolbarUpdate) \
    X(OnTubingToolbar) \
    X(OnTubingToolbarUpdate) \
    X(OnElectricalToolbar) \
    X(OnElectricalToolbarUpdate) \
    X(OnUserDefinedRouteToolbar) \
    X(OnUserDefinedRouteToolbarUpdate) \
    X(OnRoutingToolsToolbar) \
    X(OnRoutingToolsToolbarUpdate) \
    X(OnIsoDrawElectrical) \
    X(OnIsoDrawElectricalUpdate) \
    X(OnCreatePipingRtbyPnID) \
    X(OnCreatePipingRtbyPnIDUpdate) \
    X(OnEndPipingRtOnFly) \
    X(OnEndPipingRtOnFlyUpdate) \
    X(OnEndFlexTubingRtOnFly) \
    X(OnEndFlexTubingRtOnFlyUpdate) \
    X(OnElecRtEditConnector) \
    X(OnElecRtEditConnectorUpdate) \
    X(OnEditFlattenRoute) \
    X(OnEditFlattenRouteUpdate) \
    X(OnEndElecRtOnFly) \
    X(OnEndElecRtOnFlyUpdate) \
    X(OnInsertConnector) \
    X(OnInsertConnectorUpdate) \
    X(OnReimportFromToLst) \
    X(OnReimportFromToLstUpdate) \
    X(OnCreateSimpleRtUpdate) \
    X(OnAddFixedLengthCovering) \
    X(OnAddFixedLengthCoveringUpdate) \
    X(OnFixedLengthRoute) \
    X(OnFixedLengthRouteUpdate) \
    X(OnShowHideFixedLengthRouteManipulators) \
    X(OnShowHideFixedLengthRouteManipulatorsUpdate)

// The seven methods of IDispatch, with those of IUnknown, take slots 0 to 6, so
// appCallbackFunction has slot 7 and the list starts at slot 8 with OnPipingRouteGuide.
struct IRoutingAddinObject : IDispatch {
    // Answers help queries of the host; the answer itself reaches the host
    // only through Invoke.
    virtual HRESULT appCallbackFunction(int type, int id, IDispatch* unused) = 0;
// Turns a list entry into a method without parameters: X(OnAutoRoute) becomes "virtual HRESULT
// OnAutoRoute() = 0;". The methods of the same names in commandMethods.cpp return void, so
// routingAddinObject cannot derive from this struct itself; the differing return types would not
// compile.
#define QML_ROUTING_ADDIN_DUAL_SLOT(name) virtual HRESULT name() = 0;
    // An implementing class must define each of these or it stays abstract, so a new list entry
    // shows up as a compile error there. Don't work out a slot from a name: a command is mostly
    // followed by its Update method, but OnCreateSimpleRtUpdate stands far behind
    // OnCreateSimpleRt, and the partner of OnStandardTube is called OnCreateStandardTubeUpdate.
    QML_ROUTING_ADDIN_DUAL_METHODS(QML_ROUTING_ADDIN_DUAL_SLOT)
#undef QML_ROUTING_ADDIN_DUAL_SLOT

protected:
    // Protected and not virtual: holders of the interface give it up through Release and cannot
    // delete it, and a virtual destructor would add entries to the vtable that the type library
    // does not know.
    ~IRoutingAddinObject() = default;
};
