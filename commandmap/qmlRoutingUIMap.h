#pragma once
#include "ui/messageHandler.h"

class rtuiARConversionCmd_c;
class uiAssemblyDoc_c;
class uiModelDoc_c;

// The command target through which every routing command id reaches the
// routing library. The host asks createRouteUIMap for one map per assembly
// document and puts it into that document's command routing; the message
// map hands each id to its handler. The map keeps only its document.
class qmlRoutingUIMap_c : public messageHandler_c {
public:
    QMLAPI explicit qmlRoutingUIMap_c(uiAssemblyDoc_c* doc);
    ~qmlRoutingUIMap_c() override;
    qmlRoutingUIMap_c(const qmlRoutingUIMap_c&) = delete;
    qmlRoutingUIMap_c& operator=(const qmlRoutingUIMap_c&) = delete;

    QMLAPI const afxMsgMap_s* GetMessageMap() const override;
    QMLAPI static const afxMsgMap_s* GetThisMessageMap();
    uiAssemblyDoc_c* getDocument() const { return m_doc; }

    // One handler per command id (59341 and 59298 share the handlers of
    // 59314 and 59166).
    void OnPipingRouteGuide();
    void OnCreatePipingRtbyDragDrop();
    void OnCreatePipingRtOnFly();
    void OnAddFitting();
    void OnEndPipingRtOnFly();
    void OnAddSlope();
    void OnWeldGap();
    void OnEditExistingPipingRt();
    void OnPipingRtProperties();
    void OnDeriveSpool();
    void OnIsoDrawPipeDirect();
    void OnIsoDrawPipe();
    void OnCreatePipingRtbyPnID();
    void OnFlexTubingRouteGuide();
    void OnCreateFlexTubingRtbyDragDrop();
    void OnCreateFlexTubingRtOnFly();
    void OnStandardTube();
    void OnEndFlexTubingRtOnFly();
    void OnEditExistingFlexTubingRt();
    void OnFlexTubingRtProperties();
    void OnIsoDrawTubeDirect();
    void OnIsoDrawTube();
    void OnElecRouteGuide();
    void OnCreateElecRtbyFromToImport();
    void OnCreateElecRtbyDragDrop();
    void OnCreateElecRtOnFly();
    void OnStandardCable();
    void OnReimportFromToLst();
    void OnInsertConnector();
    void OnEndElecRtOnFly();
    void OnAddBends();
    void OnAddSplice();
    void OnElecRtEditWire();
    void OnElecRtEditConnector();
    void OnEditExistingElecRt();
    void OnElecRtProperties();
    void OnElectricalAttributes();
    void OnEndViewCreation();
    void OnRouteFlatten();
    void OnSelectRouteToFlatten();
    void OnIsoDrawElectrical();
    void OnIsoDrawElecRoute();
    void OnReUseRoute();
    void OnWizardFromTo();
    void OnCreateUserdefinedRtbyDragDrop();
    void OnCreateUserdefinedRtOnFly();
    void OnAddUserdefinedFitting();
    void OnEndUserdefinedRtOnFly();
    void OnEditExistingUserdefinedRt();
    void OnUserdefinedRtProperties();
    void OnCreateSimpleRt();
    void OnConnectionPoint();
    void OnRoutePoint();
    void OnViewEditCPointParams();
    void OnAutoRoute();
    void OnRouteExtend();
    void OnRouteExtendEx();
    void OnShowGuidelines();
    void OnAddCovering();
    void OnAddFixedLengthCovering();
    void OnRotateClip();
    void OnRotateClipEx();
    void OnRotateThrough();
    void OnNoOpCommand();
    void OnUnhookFrom();
    void OnUnhookFromEx();
    void OnChngRouteDia();
    void OnRepairRoute();
    void OnSplitRoute();
    void OnSplitRouteDirect();
    void OnSplitRouteEx();
    void OnFixedLengthRoute();
    void OnShowHideFixedLengthRouteManipulators();
    void OnHilightRouteFixedDia();
    void OnLaunchRoutingOptions();
    void OnPipingRouteGuideEx();
    void OnEditPipeSlope();
    void OnRemovePipeSlope();
    void OnElecRouteGuideEx();
    void OnClearRouteUniqueId();
    void OnEditRouteInContext();
    void OnEmptyCommand();
    void OnEditFlattenRoute();
    void OnFinishRouteChanges();
    void OnAddBendsAtPoints();
    void OnRepairSelectedSegments();
    void OnWzdComponentLibrary();
    void OnWzdCableWireLibrary();
    void OnImportElectricalCabData();
    void OnImportElectricalCompData();
    void OnOpenCableWireLibrary();
    void OnOpenComponentLibrary();
    void OnRouteGuide();
    void OnSuspendRouteErrors();
    void OnResumeRouteErrors();
    void OnReHideAllParts();
    void OnHighlightFlatRouteComponent();
    void OnHighlightFlatRouteSegment();
    void OnMoveCopyFlatRouteSegments();
    void OnMergeToBundle();
    void OnConvertToRoute();
    void OnJoinToBundle();
    void OnDisplayGuidelines();
    void OnCloseFilteredGuidelinesDlg();
    void OnDeleteGuidelines();
    void OnJunctionPointManipulator();
    void OnFlipSplineThroughClip();
    void OnTubeProperties();
    void OnElbowAngles();
    void OnEditSpool();
    void OnUpdateRibbonCableManipulators();
    void OnPruneRibbonCableManipulators();
    void OnShowRibbonCableManipulators();
    void OnHideRibbonCableManipulators();
    void OnUpdateRibbonCable();
    void OnAbortSketchCommandInRoute();
    void OnEditFixedLengthRoute();
    void OnUpdateFixedLengthManipulators();
    void OnDeleteSplice();
    void OnDeleteRouteAlignments();
    void OnRemoveWireFromDiscreteBundle();
    void OnRouteExtendFromSegment();

private:
    // The checks every route-editing handler starts with: routing loaded, an
    // active document (not while the routing component wizard is up, for the
    // wizard form), the two edit tests of the edited model (messages 12603
    // and 25270), then running commands aborted and the property-page area
    // unlocked and reset. Answers the document to work on, or null when the
    // handler must stop.
    uiModelDoc_c* editingPrologue(int wizardForm);
    // Route extend and auto route: selects a route and opens the
    // route-extend page.
    void openRouteExtendPage(int autoRoute, int keepSegment);
    // The auto-route command the guideline handlers use: the running one
    // unless forceNew, else a new one started on the active assembly; null
    // when there is no route to work on.
    rtuiARConversionCmd_c* runGuidelinesCommand(int forceNew);
    // Convert, merge and join: the route-extend page decides while it is
    // up; otherwise the operation runs on an auto-route command.
    void runBundleOperation(int commandId, int (*operation)(rtuiARConversionCmd_c*));

    uiAssemblyDoc_c* m_doc;  // not owned
};
