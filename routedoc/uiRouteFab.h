#pragma once
#include "afx/CString.h"
#include "afx/suObList.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "routedoc/uiRouteBase.h"
#include "sketch/sgArcHandle.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/suDynamicArray.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CStringArray;
class mgPoint_c;
class mgVector_c;
class mgXform_c;
class moChainComponent_c;
class moCompRefAxis_c;
class moComponent_c;
class moConfigurationMgr_c;
class moConnectionPoint_c;
class moDisplayDim_c;
class uiModelDoc_c;
class moFabRouteCompFactory_c;
class moFabRouteFittingRef_c;
class moFabRouteInLineFittingRef_c;
class moFabRoutePipeRef_c;
class moFabRouteTubeRef_c;
class moFabricatedRoute_c;
class moFabRouteInLineSplitFittingRef_c;
class moFeature_c;
class moFlattenedRoute_c;
class moJunction_c;
class moModel_c;
class moBaseRouteProperty_c;
class moFabRouteMatedInlineFittingRef;
class moPipeSketchMap_c;
class moRoutePoint_c;
class moPropertySketchMap_c;
class rtFixedLengthData_c;
class rtuiSketchEditHelper_c;
class rtmoFabRoutePenetratingPipe_c;
class RTUIRouteFabObserver;
class sgSketch;
class uiBaseView_c;
class uiFormBoardEditToolsPopup;
class uiPickFilter_c;
class uoRibbonCablePathManipulator_c;
class uoSelFabRoute_c;
class uoSelectedObj_c;
class utStatus_c;
class uiUndoObject_c;
struct moCoveringData_s;
struct VARIANT;

// Where the operations of the route document are defined (tests/routedoc
// checks that every file defining them is named here):
//   routedoc/uiRouteFab.cpp                   route model, observer, error manager, edit scope, queries
//   routedoc/uiRouteFabStart.cpp              starting a route at a component, its undo step and geometry
//   routedoc/uiRouteFabEditSelected.cpp       editing a selected route, lines tied to an axis
//   routedoc/uiRouteFabSketchEdit.cpp         entering and leaving the route sketch edit
//   routedoc/uiRouteFabSketchQueries.cpp      questions about the route sketch, route values of a line
//   routedoc/uiRouteFabConstruction.cpp       fittings, elbows, splices and splits during construction
//   routedoc/uiRouteFabDropFitting.cpp        an in-line fitting dropped onto a point of the route
//   routedoc/uiRouteFabDropSplines.cpp        the route sketch at a fitting dropped where splines meet
//   routedoc/uiRouteFabElbowFit.cpp           a dropped elbow fitted into the sketch, axis relations of a new line
//   routedoc/uiRouteFabPenetration.cpp        pipe penetration: made, removed, asked about
//   routedoc/uiRouteFabRouteOnDrop.cpp        route on drop: a spline to each dropped component
//   routedoc/uiRouteFabSplices.cpp            splices at junctions of electrical routes
//   routedoc/uiRouteFabSplitMerge.cpp         splitting a route at points, bends at junctions, merging a split back
//   routedoc/uiRouteFabSplitTrace.cpp         following a route line across its split points
//   routedoc/uiRouteFabStubs.cpp              stub lines where the route leaves a component
//   rebuild/uiRouteFabRebuild.cpp             the route rebuild, part files, fixed-length manipulators
//   rebuild/uiRouteFabPipes.cpp               the pipe step of the rebuild
//   rebuild/uiRouteFabElbows.cpp              the elbow step of the rebuild: library elbows at arcs
//   rebuild/uiRouteFabElbowHighlight.cpp      colours and view of the elbow step while an arc is asked about
//   rebuild/uiRouteFabInLineUpdate.cpp        the in-line fitting step of the rebuild
//   rebuild/uiRouteFabCouplings.cpp           couplings where a pipe run passes its stock length
//   rebuild/uiRouteFabTubes.cpp               the tube step of the rebuild, tube penetrations
//   rebuild/uiRouteFabCoverings.cpp           the covering steps of the rebuild, the covering part
//   rebuild/uiRouteFabTubeParts.cpp           part services of the tube and covering steps
//   rebuild/uiRouteFabPartFiles.cpp           local part files of pipes, part files inserted as components
//   rebuild/uiRouteFabDelete.cpp              deleting parts an edit made stale, the update-mode filter
//   rebuild/uiRouteFabRemovedPipes.cpp        removed pipes' lengths, parts the bill of materials leaves out
//   rebuild/uiRouteFabSuppress.cpp            parts outside the active configuration
//   rebuild/uiRouteFabEditFinish.cpp          opening and closing a route edit around the rebuild
//   rebuild/uiRouteFabEditLaunchers.cpp       launchers of the editing commands the host's hooks start
//   rebuild/uiRouteFabAlignments.cpp          deleting route and fitting alignments, replaced component ids
//   rebuild/uiRouteFabFixedLengthCallouts.cpp fixed-length callouts and the fixed-length page
//   rebuild/uiRouteFabPageFronts.cpp          the wire-editing page, redraw after a splice, connector properties
//   rebuild/routeWireFromTo.cpp               reading a wire from-to list
//   autoroute/uiRouteFabAutoRoute.cpp         auto-routing and guidelines
//   editing/routeConnectionPoints.cpp         adding and removing a component's connection points, a pick at a point
//   editing/uiRouteFabBendRadius.cpp          bend-radius checks handed to the repair command
//   editing/uiRouteFabFittingsAtPoints.cpp    a connection point of a component made an in-line fitting
//   editing/uiRouteFabRealign.cpp             realigning and moving fittings, backshell and alignment pages
//   editing/uiRouteFabSplitFittings.cpp       split, middle and mated fittings dropped on the route
//   electrical/uiRouteFabElectrical.cpp       junctions, splices, electrical sub-types, duct lines
//   electrical/uiRouteFabElectricalFiles.cpp  electrical lists on disk, electrical libraries, data streams
//   electrical/uiRouteFabFixedLength.cpp      fixed-length and flexible routes, standard cables
//   electrical/uiRouteFabClips.cpp            clips: what a clip holds, detaching from clips, the unhook
//   electrical/uiRouteFabReRoute.cpp          re-routing at clips
//   electrical/uiRouteFabFlip.cpp             flipping splines through clips
//   electrical/uiRouteFabFlatRoute.cpp        the update of a flattened route
//   electrical/uiRouteFabFlattenApi.cpp       flattening an electrical route from the automation interface
//   electrical/uiRouteFabFormBoard.cpp        the form-board edit tools
//   electrical/uiRouteFabRibbon.cpp           ribbon-cable path manipulators and three-point splines
//   electrical/uiRouteFabSpliceApi.cpp        automation hooks of splices and wire data, fitting driving state
//   fabrication/uiRouteFabFabrication.cpp     bend tables, pipe outputs and spools
//   fabrication/uiRouteFabSlope.cpp           the route document's front of the pipe slope

// The route document: the document of one route sub-assembly. It holds the
// route model and is the way through which the host, the add-in and every
// subsystem of the routing library reach the route.
//
// Its virtual operations keep the order below: first its own new
// operations (the add-in calls isSplicePointSelected, isRibbonCableRoute,
// showHideFixedLengthManipulators and isDuctingForSketchEntity by their
// places), then the host's routing hooks in the host's order (the add-in
// also calls isFixedLengthRoute). Append only; never reorder.
class QMLAPI uiRouteFab_c : public uiRouteBase_c {
    DECLARE_DYNAMIC(uiRouteFab_c)
public:
    uiRouteFab_c();
    uiRouteFab_c(moFabricatedRoute_c* route, uiBaseDoc_c* parent);
    uiRouteFab_c(moFlattenedRoute_c* flat, moComponent_c* comp, int n);
    uiRouteFab_c(sgSegmentHandle* segment, uiRouteBase_c* unused);
    uiRouteFab_c(uiBaseView_c* view, CString* name);
    uiRouteFab_c(uoSelFabRoute_c* sel, int activate);
    ~uiRouteFab_c() override;

    // ---- new virtual operations, in table order ----
    virtual moFabricatedRoute_c* getMoFabricatedRoute() const;                            // 1
    virtual void setMoFabricatedRoute(moFabricatedRoute_c* route);                        // 2
    void OnSplitRoute() override;                                                         // 3
    virtual int addElbowCompToRoute(moComponent_c* comp);                                 // 4
    virtual int onRealignInLineFitting(moComponent_c* comp, moFabricatedRoute_c* route);  // 5
    virtual int isCpointOkToAdd(moConnectionPoint_c* cp);                                 // 6
    virtual int isSplicePointSelected();                                                  // 7 (add-in)
    virtual int isSplicePoint(const sgPointHandle* pt);                                   // 8
    virtual int isJunctionPoint(const sgPointHandle* pt);                                 // 9
    virtual void createSpliceAtJunctionPoint(sgPointHandle* pt, moReference_c* splice, sgEntHandle* stub,
                                             int force);  // 10
    virtual sgLineHandle addSpliceStub(sgPointHandle* pt, double stubLength, int* stubFlag, int dimension,
                                       moModel_c* splicePart, int direction, int hasRoutePoint);  // 11
    virtual moJunction_c* getJunction(const sgPointHandle* pt);                                   // 12
    virtual int addSpliceAtJunction(moModel_c* splicePart, uiBaseView_c* view, const CString& config, sgPointHandle* pt,
                                    int* fixedLength, sgLineHandle* stub, mgXform_c* placement, int* stubFlag,
                                    moReference_c** ref, int, int direction);  // 13
    virtual int isRibbonCableRoute();                                          // 14 (add-in)
    virtual int isCableTrayRoute();                                            // 15
    virtual int isDuctingTrunkingRoute();                                      // 16
    int GetSplicesOnRoute(long segmentId, VARIANT* out) override;              // 17
    virtual void createMatedInlineFittingRef(void* model, void* unused1, void* unused2, moReference_c* ref);  // 18
    virtual int replaceFitting(moFabRouteInLineFittingRef_c* fitting, const CString& config, moModel_c* model,
                               CString* text, int driving);  // 19
    virtual void produceChainAndCompTarget(moComponent_c* comp, moComponent_c* target, moChainComponent_c** chain,
                                           moComponent_c** outTarget);        // 20
    virtual double iApiGetLargestComponentWidth(moFabricatedRoute_c* route);  // 21
    virtual void ClearRibbonCableManipulators(int all);                       // 22
    virtual void showHideFixedLengthManipulators(int show);                   // 23 (add-in)
    virtual int isDuctingForSketchEntity(const sgEntHandle* ent);             // 24 (add-in)

    // ---- host routing hooks, in the host's table order ----
    virtual void onComponentConfigChanged(moComponent_c* comp);
    virtual moComponent_c* switchEditScope(int kind, uiAssemblyDoc_c* doc, const CString& prefix, int returnOnly);
    virtual int getAllSketchPointsForComp(moComponent_c* comp, suObList& out);
    virtual int addAllCPointsToRoute();
    virtual int addAllCompCPointsToRoute(moComponent_c* comp, int);
    int addCompCPointsToRoute(moComponent_c* comp, int, int, int addAll) override;
    virtual int fixCompStubDir(moComponent_c* comp, int);
    int getDuctCount(int refresh) override;
    int startRoute(void* unused, suPtrArray* cpoints, CObject* routeProperty, CObject* routeOptions,
                   moComponent_c* comp, int addAll) override;
    virtual int startEmptyRoute();
    virtual int getRouteTypeForSketchEntity(const sgEntHandle* ent);
    virtual int getRouteSubTypeForSketchEntity(const sgEntHandle* ent);
    int updateFabRoute() override;
    int updateFlatRoute(bool partial) override;
    virtual void removeFilteredConnectionsDlgAndGuidelines();
    virtual int startRouteFromSelection(void* cpoints, suPtrArray* unused, CObject* routeProperty,
                                        CObject* routeOptions, moComponent_c* comp);
    virtual int addInLineFittingAtCPoint(moComponent_c* comp, moConnectionPoint_c* cp, int, int, int flag);
    void addFittingAtSketchPoint(uoSelectedObj_c* sel) override;
    void updateSegmentDataFromStore() override;
    int updateRouteFromElectricalStore(int selector) override;
    void openCableWireLibrary() override;
    void openComponentLibrary() override;
    int writeFromToAndWireRouteLists() override;
    virtual int isThisConnectionPointConsumed(moConnectionPoint_c* cp, moComponent_c* comp);
    int hasElectrcialComponents() override;
    virtual int isMismatchedProperty(moConnectionPoint_c* cp);
    void removeRoutingClip(moComponent_c* clip, void* context) override;
    virtual void updateSolidSegmentInfo();
    virtual void toggleRouteDisplayMode();
    virtual int isProfileFeatureOfRoute(const CObject* feature);
    void iPrepareForEditSketch(CObject* feature, moComponent_c* comp) override;
    void displayFixedLengthDlg(sgEntHandle* ent, moFabricatedRoute_c* route, void* handedOn, int clear,
                               int page) override;
    // (createFittingRotationCustomisation and createFittingTranslationCustomisation: uiRouteBase_c)
    int penetratePipe(sgEntHandle* ent, int quiet) override;
    void removePenetration() override;
    void visibilityOfRibbonCableManipulators(int show) override;
    int isPenetrationPresent(sgEntHandle* ent, sgPointHandle* pt) override;
    int useCustomPipeConfig(moComponent_c* comp, int n) override;
    // A fitting dropped on route segments of a spool joins that spool
    // (fabrication's part of the drop).
    void joinSpoolOfSegments(moReference_c* ref, uiAssemblyDoc_c* top, const std::vector<sgEntHandle>& segments);
    int dropInLineFitting(moModel_c* part, void* insertArg, const CString& text, const sgPointHandle& point,
                          const mgXform_c& placement, moReference_c** ref) override;
    void doRealignFittings(moComponent_c* comp) override;
    int doAlignWithSketch(void* mate, void* handedOn, void* hostObject) override;
    virtual int deleteTubes2(suObList* tubes, moPipeSketchMap_c* pipeMap, suObList* changedDocs);
    void updateRemovedPipeLength(sgLineHandle* line, int n) override;
    int doCreateBendTables(const CString& path, int n, long* status) override;
    int createBendTablesFromDlg(void* outputPage) override;
    int doCreatePipeOutputs(const CString& path, const CString& unitName, long* status) override;
    virtual int createPipeOutputsFromDlg(void* outputPage);
    void reUseRoute() override;
    int autoRouteOnDrop(sgPointHandle* start, moComponent_c* comp) override;
    virtual int getRoutePropertiesForLine(sgLineHandle* line, double* v1, double* v2, double* v3, double* v4,
                                          double* v5, double* v6, double* v7, int* index, CString* spec,
                                          CString* routeString, double* v10);
    virtual int getLineRouteValues(sgLineHandle* line, double* diameter, double* bendRadius);
    int setRouteValueForSegH(const sgEntHandle* ent, const CString& name, double value, int) override;
    virtual int pointHasInLineFitting(const sgPointHandle* pt, CString* name);
    virtual int getRouteSegmentEntities(const sgEntHandle* ent, suDynamicArray<sgEntHandle>* out,
                                        unsigned* segmentId = nullptr);
    virtual int getInlineFittingAtSegmentEnd(const sgSegmentHandle* seg);
    virtual int doesEntityHaveFitting(const sgEntHandle* ent);
    virtual void setUpdateMode(int mode);
    virtual void updateFasteners();
    void updateSketchMap() override;
    virtual int getSpecForClipDiameter(double diameter, moModel_c* model, std::vector<CString>* configs);
    virtual void setCurrentRoutingPointEnt(const sgPointHandle* pt);
    virtual int updateWireRouting(int, int refreshProps, unsigned flags);
    virtual void unRouteWires(void* a, void* b);
    virtual int doesEntityHaveClip(const sgPointHandle* pt, moComponent_c** clip = nullptr);
    virtual int isFixedLengthRoute();  // (add-in)
    int isFlexibleRoute() override;
    void flipSplinePassingThroughClip() override;
    virtual int isComponentisAligned(uoSelectedObj_c* sel);
    virtual int isComponentConstrained(uoSelectedObj_c* sel);
    int OnAddSplice(CString jpName, CString partPath, CString config, int addToBOM, int addToConnectorTable,
                    moJunction_c** junction, CString unused, uiUndoObject_c* undo, int quiet) override;
    virtual int createSpool(const CString& name, unsigned long color, suObList* segments, suObList* components,
                            suObList* adjoining, unsigned value, utStatus_c* status, int n);
    virtual void setIsRouteEditable(moModel_c* model, int editable);
    virtual int addSlope(CString& slope, int n, utStatus_c* status);
    virtual void onEntityDragStarted(uoSelectedObj_c* sel);
    virtual void updateMultiPinRoutePoints(moComponent_c* comp);
    int iApiCreateFlattenRoute(long a1, long a2, double d1, double d2, long a5, int a6, const CString& s1,
                               const CString& s2, const CString& s3, const CString& s4, int a11) override;
    virtual int iApiCreateFlatRouteAfterAddingConfig(long a1, long a2, double d1, double d2, long a5, int a6,
                                                     const CString& s1, const CString& s2, const CString& s3,
                                                     const CString& s4, int a11);
    // The new configuration of a flattened route: the active configuration's
    // name, the new one's and the names that existed before come out; null
    // when there is no configuration manager, active configuration or route.
    virtual moConfigurationMgr_c* iApiSetUpConfig(int kind, CString& activeName, CString& newName,
                                                  std::vector<CString>& configs);
    virtual int iApiCreatePointToPointRoute(int mode);
    int iApiAddSplice(void* splice, const CString& text, int addToBOM, int addToConnectorTable, double x, double y,
                      double z) override;
    int iApiAddSpliceWithoutComponent(const CString& name, int addToBOM, int addToConnectorTable, double x, double y,
                                      double z, CStringArray* attrNames, CStringArray* attrValues) override;
    virtual int iApiShowGuidelines();
    virtual int iApiDeleteGuidelines();
    virtual int iApiMergeToBundle();
    virtual int iApiSelectGuidelines();
    virtual int iApiConvertToRoute();
    virtual int iApiSketchPointsAutoRoute(long type, long option, std::vector<long>& types, std::vector<long>& indices);
    virtual void iGetSegmentsAtSelectedComps(std::vector<unsigned>* ids, int* status);
    void iApiAddWireData(VARIANT* a, VARIANT* b) override;
    // (removeActiveRoute: uiRouteBase_c)
    void CleanupRouteFabSketchHelper() override;
    // A standard cable was added on the entity's segment: 1 accepted (or
    // nothing to do), 0 refused.
    int updateAddedCableProps(const sgEntHandle* ent) override;
    virtual int correctMinBendRadiusFaultsForGivenEntities(suObList* entities, std::vector<double>* radii);
    virtual int isFixedLengthSeg(const sgEntHandle* ent, int keep);
    virtual int getRouteProperty(const sgEntHandle* ent);
    int updateFlatRouteAnnotation(moFlattenedRoute_c* flat) override;
    virtual void OnRouteReadWireFromTo();
    CString OnDisplayXmlRules(CStringArray& names, sgPointHandle& point) override;
    int doRemovePipe(const sgEntHandle* line, int flag) override;
    int ModifyRouteDiameter(int) override;
    virtual void EditWiresOfRoute();
    // (readRouteComponentData: uiRouteBase_c)
    void getElectricalSegmentEntities(const sgEntHandle& ent, suObList* out, const sgEntHandle* second) override;
    virtual moFabricatedRoute_c* suppressPropertyDialog(int flag);
    virtual void generateRatsNestLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* links, suObList* comps);
    virtual void generatePnIDPipeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* links, suObList* comps);
    virtual void generatePnIDTubeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* links, suObList* comps);
    void removeConnectionPoints(suObList* selected) override;
    void editBackshellAlignment(uoSelectedObj_c* sel) override;
    void moveFittingWithManipulator(uoSelectedObj_c* sel) override;
    virtual void editOrDeriveSpool();
    virtual bool isComponentHiddenForSketchEdit(moComponent_c* comp);
    void showFormBoardEditToolsPopup() override;
    void UpdateFormBoardEditToolsPopup(int tool, double value, int flag) override;
    int CreateThreePointSpline(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                               double z3, sgSegmentHandle* segment) override;

    // ---- entity filters for sgPointHandle::getEntitiesUsingPoint ----
    static int s_isArc(const sgEntHandle& ent, void* context);
    static int s_isConstruction(const sgEntHandle& ent, void* context);
    static int s_isCurve(const sgEntHandle& ent, void* context);
    static int s_isGeometry(const sgEntHandle& ent, void* context);
    static int s_isLineOrSpline(const sgEntHandle& ent, void* context);

    // ---- route document (plain operations) ----
    void RegisterRouteErrorManagerAndObserver(moFabricatedRoute_c* route, uiAssemblyDoc_c* topDoc);
    // The top document of the host (null when none).
    static uiAssemblyDoc_c* topDocument();
    // The open assembly document whose model tree holds the component, or null.
    static uiAssemblyDoc_c* documentHoldingComponent(const moComponent_c* comp);
    // The component of an open assembly whose route sub-assembly holds the
    // route, and the document it is in; null when none is open.
    static moComponent_c* findRouteComponent(const moFabricatedRoute_c* route, uiAssemblyDoc_c** holder);
    RTUIRouteFabObserver* getRouteObserver() const { return m_observer; }
    int isInProfileFeature(uoSketch* sketch) override;
    void setExcludeFromBOM(moComponent_c* comp, int flag);
    int getUpdateModeOfRebuild() const { return m_updateMode; }
    void setUpdateModeOfRebuild(int m) { m_updateMode = m; }
    moFlattenedRoute_c* getFlattenedRoute() const { return m_flatRoute; }
    sgSegmentHandle* getConstructionSegment() const { return m_constructionSeg; }
    rtuiSketchEditHelper_c* getSketchEditHelper() const { return m_sketchHelper; }
    uiFormBoardEditToolsPopup* getFormBoardPopup() const { return m_formBoardPopup; }
    // Frees the form-board popup, when the document has one.
    void closeFormBoardPopup();
    int isRebuilding() const { return m_rebuildGuard; }

    // Route sketch queries.
    sgEntHandle* getEntitiesAtPointExcept(const sgPointHandle* pt, const sgEntHandle* except,
                                          suDynamicArray<sgEntHandle>* out, suDynamicArray<sgEntHandle>* scratch,
                                          int withLines);
    sgEntHandle getEntityAtSketchPoint(const sgPointHandle* pt, int type, int* count = nullptr);
    sgLineHandle getLineAtSketchPoint(const sgPointHandle* pt, int* count = nullptr);
    sgSplineHandle getFreeSplineAtPoint(const sgPointHandle* pt, int* count = nullptr);
    // A new line handle that the caller deletes, or null.
    sgLineHandle* getCurrentRoutingLine();
    int getOpenEndPoint(sgPointHandle* out);
    int getOtherEndPoint(const sgSegmentHandle* seg, const sgPointHandle* pt, sgPointHandle* out);
    mgVector_c& getLineDirectionAtEndPoint(mgVector_c& out, const sgLineHandle* line, const sgPointHandle* pt);
    static int findSketchPointIndexAt(const mgPoint_c& position, const sgSketch* sketch);
    int hasRouteSegmentAtPoint(const sgPointHandle* pt);
    int isStubFarEndFree(const sgSegmentHandle* seg, const sgPointHandle* pt);
    static sgEntHandle* getHandleArrayElement(suDynamicArray<sgEntHandle>* array, int index);
    int checkPointForInLineFitting(const sgPointHandle* pt, CString* name);
    int findPenetrationAtPoint(const sgPointHandle* pt, moFabRouteCompFactory_c** out);
    int getSelectedAlignmentLine(uiModelDoc_c* doc, moModel_c* model, const sgPointHandle* pt, sgLineHandle* out);
    int isPipeOnLineValid(const sgLineHandle* line);
    CString getFileName(moComponent_c* comp);
    static moChainComponent_c* getParentComp(moComponent_c* comp);
    moComponent_c* getSelectionAssembly(uoSelectedObj_c* sel);
    int openSelectedComponentFile(moFabRouteCompFactory_c* ref, uiModelDoc_c* doc);
    // Shows the segment's sketch entities in the colour (kNoColour takes a
    // colour away).
    void updateColorOfRouteSegment(unsigned segmentId, unsigned long colour);

    // Operations whose subsystems build them on this document.
    void makeRouteActive(moComponent_c* comp, int n);
    // Ends a change-route edit: fitting properties completed, the sketch
    // updated, the rebuild, the sketch edit left and the top undo item popped.
    void onFinishRouteChanges();
    void makeRouteFromSel(uoSelFabRoute_c* sel, int activate);
    // Deletes the one filtered-guidelines dialog when it exists.
    void closeFilteredGuidelinesDlg();
    // Opens the one filtered-guidelines dialog with the connections, or
    // gives them to it when it is open; then shows it.
    void launchFilteredGuidelinesDlg(suObList& connections);
    // The open dialog, or null (one for the whole library).
    static class uiPnIDFilteredGuidelinesDlg* getFilteredGuidelinesDlg();
    // Makes the route spline that ends at the point tangent to the port line
    // there; 1 when done.
    int autoRouteAddEndTangency(sgPointHandle* point, sgLineHandle* portLine);
    // Starts an auto-route command for this route on the active document
    // unless one runs already (the automation hooks call it first).
    void runAutoRouteCommand();
    // Adds the connection points of the component named by the ports (no
    // case) that the route does not use yet as in-line fittings; answers how
    // many. 0 when a connection point of the component has no name.
    int addPnIDCompToRoute(moComponent_c* comp, const CStringArray& ports);
    // Places the components of the list that the route's P&ID lines name,
    // each with the ports the lines name on it.
    void AddPnIDInlineComponents(suObList* comps);
    void CreateRibbonCableManipulators(uiModelDoc_c* doc);
    // The ribbon-cable manipulator list's upkeep: prune (mode 1 keeps those
    // whose point has a path line or spline, mode 0 those with a
    // construction segment), delete or unlink the one of a point, look one
    // up (moving it onto its point), show or hide them all, and hand a
    // drag's frame to the route model.
    void DeleteUnusedRibbonCableManipulators(int mode);
    void DeleteRibbonCableManipulator(int pointIndex);
    int RemoveRibbonCableManipulator(int pointIndex);
    int isManipulatorAtPoint(int pointIndex, int move, int* outIndex);
    void ShowRibbonCableManipulators(int show);
    void updateRibbonCableData(sgPointHandle* point, const mgUnitVector_c& first, const mgUnitVector_c& second,
                               const mgUnitVector_c& third);
    const std::vector<uoRibbonCablePathManipulator_c*>& ribbonCableManipulators() const { return m_ribbonManipulators; }
    int reRouteOnRemoveClipFromRoute(int sketchEdit, int presetAnswer, int noQuestion,
                                     moFabRouteMatedInlineFittingRef* mated);
    void setDuctEntities();
    // Rebuilds the splice-sphere display data at every splice point.
    void updateSpliceSphereInfo();
    // Drops the splice-sphere display record of the splice's point.
    void removeSpliceSphereData(sgPointHandle* point);
    // The flattened route's covering bodies, after its tube bodies; 0 without
    // flattened route, route model, property map or pipe map.
    int updateFlatCoverings(moPipeSketchMap_c* pipeMap);
    // Appends to the list a reference (marked orphan) for each body imported
    // into the tube part (the covering part) that no tube (covering) of the
    // flattened route is named after, so that the update takes it away.
    void useImportedTubeBodies(moComponent_c* tubeComp, const std::vector<CString>* names,
                               std::vector<moFabRouteTubeRef_c*>* list);
    void queryImportedCoveringBodies(const std::vector<moFabRouteTubeRef_c*>& coverings,
                                     std::vector<moFabRouteTubeRef_c*>* list);
    // Writes the from-to and segment lists of an electrical route beside
    // the document that holds it (the rebuild's last step); 1 when the
    // route had a wire list and both were written.
    int outputFromToAndSegmentLists();
    static int routeIsRibbonCable(moFabricatedRoute_c* route);
    void refreshWhatsWrongDlg();
    int updateAndCreateNewElbows(moPipeSketchMap_c* pipeMap, int* changed);
    // 0 and the fitting's name when an in-line fitting of the route sits at
    // either end of the segment; 1 (name untouched) otherwise.
    int findInLineFittingAtPoint(const sgSegmentHandle* seg, CString* name);
    void iAddInLineFittingAtPoint(moComponent_c* comp, std::vector<moConnectionPoint_c*>* cpoints, sgLineHandle* line);
    void addInLineFittingOnDuctLine(moComponent_c* comp, moConnectionPoint_c* cp, double ductDistance, int update,
                                    int spare);
    void iProduceChainAndCompTarget(moComponent_c* comp, moComponent_c* target, moChainComponent_c** chain,
                                    moComponent_c** outTarget);
    int iAddCompCPointsToRoute(moComponent_c* comp, suPtrArray* cpoints, int abortive, int createDriving,
                               int finishing);
    // The permanent route line at the connection point (out); with outPoint,
    // also the fitting's sketch point at an end of it. 1 when found.
    int sketchLineAtConnectionPoint(moComponent_c* comp, moConnectionPoint_c* cp, sgSketch* sketch, sgLineHandle* out,
                                    sgPointHandle* outPoint = nullptr);
    // Route-on-drop mode of a component: 0 never, 1 ask, 2 always.
    int iRouteOnDropMode(moComponent_c* comp);
    // Number of piping connection points of a P&ID in-line fitting handed on.
    int iAddPnIDCompCPoints(moComponent_c* comp, int abortive, int createDriving);
    // Files the component into the route's feature folder (kind 1 or 2).
    void addCompToFeatureFolder(moComponent_c* ref, int kind);
    // Whether a part fits a route: its connection points against its route
    // point; 0 with the message text to show in *message (or none).
    int isCpointsAndRoutePointsValid(uiModelDoc_c* partDoc, int required, CString* message);
    // 0 and *mode 2 when the first key of the map that the reference text
    // contains lists the connection-point name; 1 when none does.
    static int isCpointListedInFromTo(const std::map<CString, std::vector<CString>>& map, const CString& refName,
                                      const CString& cpName, int* mode);
    int iCountCompRoutePoints(moComponent_c* ref);
    // Picks at a point of the parent document (mapped into the space of its
    // model being edited) through the filter; *out gets the picked object,
    // and stays as it was when nothing was picked.
    void iPickAtPoint(uiModelDoc_c* doc, const mgPoint_c& point, uiPickFilter_c* filter, const CString& name,
                      CObject** out, int flag);

    // Starting a route.
    // The new route sketch (a 3D profile feature), or null.
    sgSketch* make3DRouteSketch();
    int createRouteStartUndo(uiAssemblyDoc_c* topDoc);
    int hasSeveralCPointComps();
    void drawLineThroughCompRoutePoints(moComponent_c* ref, sgLineHandle* out);
    void drawPointAtCompRoutePoint(moComponent_c* ref, sgPointHandle* out);
    bool hasMultipleRoutePoints(moComponent_c* ref);

    // Editing a selected route.
    void preventLogicalDimFlipping(sgSketch* sketch);
    // The route-sketch entity that a relation ties to the reference axis of
    // the selected component (the last such relation wins): a new handle the
    // caller deletes, *found set to 1; null and *found unchanged when none.
    sgEntHandle* retrieveRefAxisNames(moCompRefAxis_c* axis, uoSelectedObj_c* sel, int* found);
    void substituteValueDims(sgEntHandle from, sgEntHandle to);
    double retrieveLengthInDefaultUnits(double length);
    void checkContoursForBendRadius() override;
    void OnFilletJunctions() override;
    void reHideAllParts();
    void addSpliceJunctionPtToFolder(moFeature_c* feature);
    void unrouteThroughClip(int a, int b, int c) override;
    void iGetJunctionDescription(CString* out, moJunction_c* junction);
    void iGetSpliceComponentList(CStringArray* out);
    // The splices of the route as the lists name them: a splice component
    // by its reference name, a splice without component by its junction's
    // name; each with the route segment it sits on (kNoSegment when none)
    // and, for a component, its first connection point in assembly space.
    struct spliceOnRoute_s {
        CString name;
        unsigned segmentId;
        mgPoint_c location;
        bool hasComponent;
    };
    std::vector<spliceOnRoute_s> getSplicesOnRoute();
    moComponent_c* addPartFileAsComponent(const CString& path, int open, const CString& config, int a, int b);
    void calcNewPartFolder(CString* folder);
    int createFixedLengthManipulators(rtFixedLengthData_c* data);
    int deleteFixedLengthManipulators(int recordId);
    int deleteTubesAndCoverings(suObList* tubes, moPipeSketchMap_c* pipeMap, int* pending, suObList* docs,
                                int deleteComponents);
    int getLocalTubeFile(const CString& libFile, const CString& folder, const CString& identifier,
                         const CString& config, CString* outPath, CString* outConfig, int* reused, double diameter,
                         int routeType, int multiBody);
    // The component that carries the route's coverings, made from the part
    // template on first use; null when none could be made.
    moComponent_c* getNewCoveringComp();
    // The host's part template: the preference, else the templates the
    // host makes, else the last search-rule folder that holds one.
    static CString partTemplatePath();
    int IsSegmentToBeFlattened(unsigned segmentId, const sgEntHandle* flatEnt);

    // ---- the rebuild's steps and what they share ----
    // 1, or 0 when a property page's wait closed the document (this route
    // document with it).
    int updateInLineFittingsAndConnectors(moPipeSketchMap_c* pipeMap, int* changed);
    int updateAndCreateNewPipes(moPipeSketchMap_c* pipeMap, int* changed);
    int updateAndCreateNewTubes(moPipeSketchMap_c* pipeMap, int* changed);
    int updateAllCoverings(moPipeSketchMap_c* pipeMap, int* changed);
    int updateAllFittingCoverings(moPipeSketchMap_c* pipeMap, int* changed);
    void AddCouplingsAtStockLengths();
    // Pipes end at the couplings: each line's run is one pipe per piece
    // between its couplings, in order along the line (existing pipes keep
    // their order). With make 0 the pieces are only told where they run
    // (a pipe beyond the last piece is told a piece of no length); with
    // make 1 missing pieces get new pipes and extra pipes are deleted.
    void cutPipesAtCouplings(moPipeSketchMap_c* pipeMap, int make, int* changed);
    // A new pipe on the line from the property's part, registered with the
    // route and brought to its line (null when no part could be made).
    moFabRoutePipeRef_c* newPipeOnLine(const sgLineHandle& line, moBaseRouteProperty_c* property, double cutFrom,
                                       double cutTo, moPipeSketchMap_c* pipeMap);
    // The pipe's part file carries its cut length.
    void writePipeLength(moFabRoutePipeRef_c* pipe);
    // Penetrating pipes whose penetration no longer meets a part lose their
    // cut for good; one whose part component went gets a new one.
    void validatePipePenetrations();
    // The pipe step's pass over the penetrating pipes it kept: each is
    // updated again; one whose line was split away from its penetration
    // hands it to the pipe on the piece that holds the point, else it goes
    // onto the stale list. Answers whether an update changed a pipe.
    int rehomePenetrations(moPipeSketchMap_c* pipeMap, std::vector<rtmoFabRoutePenetratingPipe_c*>* list,
                           suObList* stale, std::set<moFabRoutePipeRef_c*>* lengthChanged);
    int deleteCouplings(sgPointHandle* pt, moPropertySketchMap_c* map);
    void AlignCouplingToPipe(moComponent_c* comp, mgVector_c pipe, mgPoint_c at);
    // Start S, direction u and length D of the pipe run of a line.
    static double getRequiredPipeLength(moFabricatedRoute_c* route, const sgLineHandle* line, mgPoint_c* start,
                                        mgVector_c* dir);
    int delFitting(moFabRouteCompFactory_c* ref);
    int deleteFittings(suObList* list, int* pending, int* changed, int rebuildNow);
    int deletePipes(suObList* list, moPipeSketchMap_c* pipeMap, int* pending, int* changed, int rebuildNow);
    int deleteOldElbowSegments(moPipeSketchMap_c* pipeMap);
    int iFilterFittingForUpdate(moFabRouteCompFactory_c* ref);
    moComponent_c* getNewPipeOrTubeComp(moBaseRouteProperty_c* property, int* reused, int forceTube);
    // 1 when the segments of the property (of that route type and sub-type)
    // are bodies of one shared tube part.
    static int isMultiBodyTube(const moBaseRouteProperty_c* property, int type, int sub);
    int getLocalPipeFile(const CString& libFile, const CString& folder, const CString& identifier, CString* outPath,
                         CString* outConfig, int* reused, double diameter);
    int iSpawnLocalPipeFile(const CString& libFile, const CString& folder, const CString& config,
                            const CString& identifier, CString* outPath, int useFirstConfig);
    void ignoreStdCableFittingsInBOM(moFabricatedRoute_c* route);
    void addConnectorCustomProps(uiBaseDoc_c* parent, const CString& name, const CString& value);
    // After a splice was removed: the route's profile is rebuilt and the
    // active view redrawn.
    void UpdateRouteAndRedraw();
    // The part document opened for a part file during this rebuild, or null.
    uiModelDoc_c* openModelFor(const CString& path);
    // Follows a line across split points from pt towards the target point:
    // a new handle of the line that reaches it (the caller deletes it), or
    // null when the walk cannot go on.
    static sgLineHandle* s_traceSplitSegment(const sgLineHandle* line, const sgPointHandle* pt,
                                             const sgEntHandle* target);
    // Colours of the elbow step while an arc is asked about: the arc
    // (colour 3 draws it lit up and answers its colour before, another
    // colour is answered as given) and its segment graphics (answers the
    // colour the segment's display data held before; 0 without segment
    // graphics). The transform is handed to the arc drawing.
    int highlightArc(const sgEntHandle* arc, const mgXform_c* xform, int colour);
    unsigned long highlightSolidSegment(const sgEntHandle* ent, unsigned long colour);
    // The active view shows the two lines at the arc's ends.
    void zoomToElbowLines(const sgEntHandle* arc);
    // ---- tubes and coverings of the rebuild ----
    void validateTubePenetrations();
    int updateCoverings(moPipeSketchMap_c* pipeMap);
    // Services of the rebuild the tube and covering steps use.
    void resolveLightweightComp(moFabRouteCompFactory_c* ref);
    int autoIgnoreCompInBOM(moComponent_c* comp, int force);
    // State 1 suppresses the component in the listed configurations of the
    // route's assembly; any other state hides it.
    void suppressCompInConfigs(int state, moComponent_c* comp, moFabricatedRoute_c* route,
                               const std::vector<CString>& configs);
    // The configurations of the route's assembly: the active one alone
    // (activeOnly 1) or all but the active one; none without an assembly.
    std::vector<CString> routeAssemblyConfigurations(int activeOnly);

    // Dropping in-line fittings.
    // 1 when the part document's model is an elbow; *reducing (when given)
    // becomes 1 for an elbow whose two connection diameters differ.
    int isElbowPartModel(uiModelDoc_c* doc, int* reducing);
    static int isElbowModel(const moModel_c* model, int* reducing);
    // The text messages give for a part model (code 53): its file name
    // without the folder and the extension.
    static CString partNameText(const moModel_c* m);
    // 1 when the first two valid connection points of an in-line part, placed
    // at an inner point of straight route lines, each lie on one of those
    // lines, clear of the body of a fitting of `route` held at a line's far
    // end: a part longer than its leg reaches past a bend or into another
    // fitting and cannot sit there.
    static int fitsOnLinesAtPoint(const moModel_c* model, const mgXform_c& placement, const sgPointHandle& at,
                                  const moFabricatedRoute_c* route = nullptr);
    // How far a component's connection points lie from its route point: the
    // length of its body along the route on either side of the point.
    static double bodyReach(const moComponent_c* comp);
    // The route sketch at a fitting dropped where splines meet: splits and
    // straightens them and ties the lines at the point; 1 when a spline
    // was split.
    int adjustSketchAtDroppedFitting(const sgPointHandle& drop, moModel_c* model, const mgXform_c& placement,
                                     moComponent_c* comp, moFabricatedRoute_c* route);
    // A part with only a reference axis dropped at a point: a split fitting
    // (one route point) or a middle fitting. 0 when a split left no point at
    // the split position: the sketch and fittings are as they were.
    int dropSplitOrMiddleFitting(moComponent_c* ref, int routePoints, moRoutePoint_c* match, const sgPointHandle& drop,
                                 uiAssemblyDoc_c* top, moFabricatedRoute_c* route);

    // Splitting and merging segments, splices, route on drop, removed pipes.
    // Merges the two segments at the split point of a line whose other end
    // holds a fitting; 1 when merged.
    int removeSplitPoint(sgLineHandle* line);
    // A spline from start to the target (a route line through a component's
    // route points, or a point at its route point); 1 done, 0 refused.
    int routeThroughRoutePoints(sgPointHandle* start, sgEntHandle* target, moComponent_c* ref);
    // The length a removed pipe leaves its line at, held by a dimension; a
    // message string id, 0 when done or when nothing could be looked at.
    int freezeRemovedPipeLength(const sgEntHandle* line, int flag);
    // Registers the junction of a splice whose connection points were added.
    void createJunctionSplice(moFabRouteCompFactory_c* ref);
    // Length of a run of sketch entities (the route and int are unused here).
    static double s_CalcLength(const suDynamicArray<sgEntHandle>& ents, moFabricatedRoute_c*, int);
    // Fitting dropped elbows and pointing stubs.
    // Ties a new route line to a global axis, or failing that to the
    // segments at the point (one perpendicular, one parallel); 1 when it
    // added a constraint.
    int addLineAlongAxis(sgLineHandle line, sgPointHandle point);
    // 1 when a component with exactly two connection points touches the
    // route sketch (a line starts or a point lies at either).
    int isCompConnectedToRoute(moComponent_c* comp);
    // Moves the free end of a stub line to the connection point (or route
    // point) plus the stub length along the connection direction.
    void fixStubLine(sgLineHandle* line, moConnectionPoint_c* cp, moRoutePoint_c* rp, moComponent_c* comp, int flag);
    // The stub length of a connection point (metres).
    double calcStubLength(sgLineHandle* line, moConnectionPoint_c* cp, moRoutePoint_c* rp, int useRoutePoint);

    // ---- harness editing: clips, re-routing, flips, fixed lengths, driving states ----
    // Switches the driving state of the component's route fitting, one undo step.
    void iToggleFittingDrivingState(moComponent_c* comp) override;
    // Removes a fixed length (record id -1: the property's); 0 only without route model.
    int removeFixedLength(moBaseRouteProperty_c* prop, int recordId, int flag);
    // The alignment constraints of a selected route component taken off: a
    // split fitting's user relations, a mated connector's back-shell marks,
    // the routing through its reference axes.
    void deleteRouteAlignments(uoSelectedObj_c* sel);
    void deleteFittingAlignments(moComponent_c* comp, moFabRouteInLineSplitFittingRef_c* fitting);
    // Hands a replaced component reference to the flattened route of a route
    // assembly model.
    void AddReplacedComponentReferenceID(unsigned id, moModel_c* model);
    // Drops records that lost their length or their segments, refreshes the callouts.
    void updateFixedLengthManipulators();
    // Every wire of the route unrouted.
    void unrouteAllWires();
    // The splice-sphere display data of the point dropped.
    void removeSpliceSphereData(const sgPointHandle* pt);
    // The start and end bundle ids of the first line's points, by the map
    // from sketch point index to wire point index; unchanged for no line.
    void getWireBundleIds(const std::vector<sgEntHandle*>& lines, const std::map<int, int>& pointToWire, int* startId,
                          int* endId);
    // Flip of the splines at one clip line; 1 handled, 0 refused.
    int iFlipSplineAtClip(const sgLineHandle* line, bool repairBendRadius);
    void setupSplineThroughClip(sgSplineHandle spline, sgPointHandle nearPt, sgPointHandle farPt,
                                const sgLineHandle& line, int nearIsStart);
    void prepareWireDataThroughClip(const sgLineHandle* line, std::vector<int>* processed);
    // Where a new point goes in a spline next to one end: the parameter
    // between the end's parameter and its neighbour's (tp; -1 unreadable)
    // for n defining points over [t0, t1]; -1 when there is none.
    static double endSideInsertParam(int n, double t0, double t1, double tp, bool atStart);
    static double endSideInsertParam(const sgSplineHandle& spline, bool atStart);
    // Inserts a point (type 4) into the spline at its end-side parameter;
    // 1 when one was inserted.
    static int insertPointAtSplineEnd(const sgSplineHandle& spline, bool atStart, const mgPoint_c& where);
    // The external line ends of the sketch an unhook looks up; built once
    // per unhook (electrical/uiRouteFabReRoute.cpp).
    class externalLineEnds_c;
    // One clip line of the re-routing: the spline at it closes the gap,
    // keeping its shape or straightened.
    void reRouteClipLine(const sgEntHandle& line, bool straighten, moFabRouteMatedInlineFittingRef* mated,
                         const externalLineEnds_c& ends);
    // The standard cable being added fitted to the entity's segment: 1
    // accepted or nothing to do, 0 refused (nothing changed).
    int fitStandardCable(const sgEntHandle* ent);

protected:
    // Takes a component out of its assembly and frees it; logged.
    int deleteComponentOfRoute(moComponent_c* comp);
    // The component is still one of the route assembly's.
    int isRouteComponentAlive(const moComponent_c* comp) const;
    moComponent_c* liveComponent(moFabRouteCompFactory_c* ref) const;
    // The top document rebuilt at once by a deletion.
    void rebuildTopNow(int* pending, int* changed);
    // Fixed-length segments whose length no longer matches: an error and
    // message 29560 (the walk stops at the first answer OK).
    void checkFixedLengths(moFabricatedRoute_c* route);
    static mgPoint_c segmentMidPoint(moPropertySketchMap_c* map, unsigned segmentId);
    int m_componentsChanged = 0;
    // What one rebuild learns once and keeps up to date while it makes
    // parts: the file names in use per folder (lower case), the largest
    // number given per numbered name, the component names of the route
    // assembly. Emptied at the end of every rebuild.
    std::map<std::wstring, std::set<std::wstring>> m_namesInUse;
    std::map<std::wstring, long long> m_largestNumber;
    std::set<std::wstring> m_componentNames;
    void forgetRebuildCaches();
    // The rebuild past its entry checks: the steps and the host's own
    // bringing up to date; 1 done.
    int rebuildSteps(moFabricatedRoute_c* route, moPropertySketchMap_c* map, uiAssemblyDoc_c* top);

    std::map<std::wstring, int> m_newPartVirtualFlags;
    int m_updateMode = 0;
    void* m_spareSlot = nullptr;
    sgSegmentHandle* m_constructionSeg = nullptr;  // not owned
    moFabricatedRoute_c* m_route = nullptr;        // not owned
    rtuiSketchEditHelper_c* m_sketchHelper = nullptr;
    CString m_spareName;
    int m_configRefresh = 0;
    int m_rebuildGuard = 0;
    int m_flatUpdateGuard = 0;
    moFlattenedRoute_c* m_flatRoute = nullptr;  // not owned
    uiFormBoardEditToolsPopup* m_formBoardPopup = nullptr;
    RTUIRouteFabObserver* m_observer = nullptr;  // the observer manager owns it
    suObList m_ductLines;                        // heap copies of sketch entity handles
    std::map<std::wstring, void*> m_openModels;
    std::vector<uoRibbonCablePathManipulator_c*> m_ribbonManipulators;
    // The ribbon points of the last manipulator build (point, 0), by point;
    // flat so that its storage is kept from one build to the next.
    std::vector<std::pair<int, int>> m_ribbonPointMap;
    // The manipulators of the list by their point (kept with the list), in
    // a table indexed by point: a build walks the points in order. Each
    // entry also holds the number of the last build that found its
    // manipulator in place, so the prune that ends a build looks only at
    // the others.
    struct ribbonSlot_s {
        uoRibbonCablePathManipulator_c* manipulator = nullptr;
        unsigned keptBy = 0;
        unsigned seenAliveBy = 0;  // the last build that met the point alive
    };
    std::vector<ribbonSlot_s> m_ribbonByPoint;
    unsigned m_ribbonBuild = 0;
    const ribbonSlot_s* ribbonSlotAt(int pointIndex) const {
        return pointIndex >= 0 && static_cast<size_t>(pointIndex) < m_ribbonByPoint.size()
                   ? &m_ribbonByPoint[static_cast<size_t>(pointIndex)]
                   : nullptr;
    }
    ribbonSlot_s* ribbonSlotAt(int pointIndex) {
        return pointIndex >= 0 && static_cast<size_t>(pointIndex) < m_ribbonByPoint.size()
                   ? &m_ribbonByPoint[static_cast<size_t>(pointIndex)]
                   : nullptr;
    }
    // Whether the build under way met the point alive (doc: the route
    // document).
    static int ribbonPointSeenAlive(int pointIndex, const void* doc);
    // Puts a manipulator found at its point onto where the point is now
    // (comp: the route's component, whose transform places the sketch).
    void placeRibbonManipulator(uoRibbonCablePathManipulator_c* m, int pointIndex, const sgSketch* sk,
                                moComponent_c* comp);
    // Takes out of the list, in one walk, the manipulators the test names,
    // and deletes them.
    template <class doomed_f> void deleteRibbonManipulatorsWhere(doomed_f doomed);
    // While an unhook runs: the route lines its selected items stand for,
    // read once (neither the selection nor the lines change until the
    // re-routing), so detaching at each clip does not read them again.
    struct clipPicks_s;
    const clipPicks_s* m_clipPicks = nullptr;

private:
    void registerRouteErrorManager(moFabricatedRoute_c* route, uiAssemblyDoc_c* topDoc);
    void registerRouteObserver(moFabricatedRoute_c* route);
};
