#pragma once
#include "ui/messageHandler.h"

#include <vector>

class CString;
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
    // Looks for a folder named wanted (no case) under folder (which ends in
    // "\\"), depth first in listing order; links and other reparse points
    // are not followed. 0 found (wanted becomes its path, ending in "\\"),
    // 1 not found.
    QMLAPI static int findSubfolderByName(const CString& folder, CString* wanted);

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
    // Route start and route properties of a route type.
    void startRouteAtConnectionPoint(int routeType);
    // The route-properties page of a new route of the type, in the document.
    void openNewRouteProperties(uiModelDoc_c* doc, int routeType);
    void endRouteOnFly(std::vector<int> routeTypes, int pageRouteType);
    void editExistingRoute(int routeType);
    void openRouteProperties(int routeType);
    // A message page of the host in the document's property-page area.
    void showDveMessagePage(uiModelDoc_c* doc, int stringId);
    // The design-library task pane at the route library's folder.
    void openLibraryPaneForRoute(const wchar_t* folderName, int messageId, int tipId, int leaveRouteEdit);
    void openRouteLibraryTaskPane(int messageId, const CString& libraryPath, const CString& foundFolder,
                                  const CString& tipTitle);
    void routeGuide(unsigned quickTipMode);
    // Selected route segments in a discrete bundle leave the selection: the
    // first with tip 1644 and answer 1 when showTip, else all and answer 0.
    int removeDiscreteBundleSelections(int showTip);
    // Route error processing of every route of the active assembly that
    // answers the route-state query: off (1) or on again (0).
    void suspendRouteErrorHandlers(int suspend);
    // The form-board edit tools beside the one picked flat segment or
    // point of the map's document.
    void showFormBoardPopup();

    uiAssemblyDoc_c* m_doc;  // not owned
};
