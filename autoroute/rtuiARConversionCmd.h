#pragma once
#include "afx/CString.h"
#include "autoroute/converionModeType.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "qmlexport.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSplineHandle.h"
#include "sketch/suDynamicArray.h"
#include "ui/uiCommand.h"

#include <deque>
#include <map>
#include <vector>

class moBaseRouteProperty_c;
class moCompRefAxis_c;
class moDisplayDim_c;
class moDisplayDistanceDim_c;
class moFabricatedRoute_c;
class moUpdateEngine_c;
class rtuiRouteCompRats_c;
class rtuiRouteCompRatsData_c;
class sgEntHandle;
class sgSegmentHandle;
class sgSketch;
class skUndoObject;
class suObList;
class uiAssemblyDoc_c;
class uiAutoRouteGenerator;
class uiDvePage_c;
class uiRouteFab_c;
class uiRouteStatusBarUtils_c;
class uiUndoObject_c;
class uoSelectedObj_c;

// The route-extend page of the page library (templates 7263 and 22118) that
// builds and drives the command.
using uiRouteExtendDlg_c = uiDvePage_c;

// The auto-route command: makes route geometry in the route sketch being
// edited between two ends named by the selection (or the page). A queue of
// path generators is tried front to back; the first that succeeds stays as
// one undo step, every failure is rolled back. While the command waits,
// Tab (or a right click) takes the shown result back and tries the next
// alternative; Enter, a left click or the page's OK accepts it. The same
// command carries the guideline operations and point-to-surface routing.
//
// Callers find a running auto-route command through the run-time class
// registry (IsKindOf against "rtuiARConversionCmd_c"); the route-through-clip
// command derives from this class and fills in the hooks that are inert here.
//
// The virtual operations keep the order below: the page library calls them
// by their place. Append only.
class QMLAPI rtuiARConversionCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiARConversionCmd_c)
public:
    // routeDoc is the route document (a uiRouteFab_c) of the route being
    // edited; page may be null; data is owned by the command from here on (a
    // default record is made when none is given).
    rtuiARConversionCmd_c(uiAssemblyDoc_c* assembly, uiAssemblyDoc_c* routeDoc, uiRouteExtendDlg_c* page,
                          rtuiRouteCompRatsData_c* data);
    ~rtuiARConversionCmd_c() override;
    rtuiARConversionCmd_c(const rtuiARConversionCmd_c&) = delete;
    rtuiARConversionCmd_c& operator=(const rtuiARConversionCmd_c&) = delete;

    // ---- host command hooks ----
    int iRun() override;
    void iAbort() override;
    void iDone() override;
    // Escape: refused (0) unless the command is driven from outside; then the
    // shown attempt is taken back and the command aborts.
    int abortCommandWithESC() override;
    // Tab (9) the next alternative, Enter (13) accept; every key is handled.
    int onKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
    virtual int isAbortive();
    virtual int isAbortable();
    virtual int isRouteThroughClipCmd();
    virtual void setIsAbortable(int abortable);

    // ---- hooks the route-through-clip command fills in (inert here) ----
    virtual sgEntHandle* findLineOnClipAxis(moCompRefAxis_c* axis, double value);  // 1
    virtual int isIdle();                                                          // 2
    virtual int isEndSegmentAccepted(sgEntHandle* segment);                        // 3
    virtual sgPointHandle getClipLineStartPoint(sgPointHandle& out, sgSplineHandle* spline, sgLineHandle* line,
                                                unsigned char flag);                    // 4
    virtual int checkRouteLineStatus(int strict);                                       // 5
    virtual int isClipAxisKnown();                                                      // 6
    virtual int constantQuery();                                                        // 7
    virtual int getPositionPrompt(CString& text);                                       // 8
    virtual void validatePlacement();                                                   // 9
    virtual void clearCandidatePlacements();                                            // 10
    virtual void resetClip();                                                           // 11
    virtual int getClipRelationState();                                                 // 12
    virtual void setClipAxisFromSelection(moCompRefAxis_c* axis);                       // 13
    virtual void collectLinesOnClipAxis(moCompRefAxis_c* axis, suObList& out);          // 14
    virtual int flipRouteLine();                                                        // 15
    virtual int dimensionRouteLineTo(moCompRefAxis_c* reference, sgEntHandle* entity);  // 16
    virtual sgLineHandle getNewlyCreatedLine();                                         // 17
    virtual void getRelatedRoutes(suObList& out);                                       // 18
    virtual void setOtherOffsetValue(double value);                                     // 19
    // Point-to-surface distance: stores the value as the offset and drives
    // the distance dimension with it. 0 without a distance dimension.
    virtual int setDimensionValue(double value);                                             // 20
    virtual int setOtherDimensionValue(double value);                                        // 21
    virtual void setUseOffset(int use);                                                      // 22
    virtual void setNewLine(sgLineHandle& line);                                             // 23
    virtual moCompRefAxis_c* getReferenceClipAxis();                                         // 24
    virtual double getOffsetValue() { return m_offsetValue; }                                // 25
    virtual void convertToCoincidentConstraints();                                           // 26
    virtual void convertToOffsetConstraints();                                               // 27
    virtual int processCoincidentConstraintOnOk();                                           // 28
    virtual void doPackagingofAllWiresRunningThrough(int sort);                              // 29
    virtual void lineUpRelatedLines();                                                       // 30
    virtual mgVector_c getRowDirection();                                                    // 31
    virtual void setOffsetDirectionFromSelection(uoSelectedObj_c* selected);                 // 32
    virtual moDisplayDistanceDim_c* getOtherDimension();                                     // 33
    virtual void setDimension(moDisplayDistanceDim_c* dim) { m_dimension = dim; }            // 34
    virtual void setOtherDimension(moDisplayDistanceDim_c* dim);                             // 35
    virtual void onExtraSplineDeselected();                                                  // 36
    virtual int dimensionRelatedLinesToReference();                                          // 37
    virtual void setApplyOffsetToDimension(int apply);                                       // 38
    virtual void makeRelatedLinesCoincident();                                               // 39
    virtual sgLineHandle* addRouteLineToRelated();                                           // 40
    virtual moDisplayDistanceDim_c* createOffsetDimension(std::vector<sgEntHandle*>& pair);  // 41
    virtual void removeCoincidentRelation();                                                 // 42
    virtual void deleteOtherDimension();                                                     // 43
    virtual void renameOffsetDimensions(int mode);                                           // 44
    virtual int getOffsetDimensionMode();                                                    // 45
    virtual void relateRelatedLinesToAxis();                                                 // 46
    virtual sgLineHandle findRelatedLineByStringId(const CString& id);                       // 47
    virtual void addOffsetRelationToAxis();                                                  // 48
    virtual void forgetRouteLine();                                                          // 49
    virtual void setReplaceOnPacking(int replace);                                           // 50
    // Accepts the shown result: hides the distance dimension and, unless
    // the command is driven from outside, ends the command.
    virtual void onOk();                                                    // 51
    virtual void restoreWirePositions();                                    // 52
    virtual void setRouteLine(const sgLineHandle& line);                    // 53
    virtual int markSegmentForClipRouting(sgEntHandle* segment, int flag);  // 54

    // ---- generator queue (rtuiARConversionCmd.cpp) ----
    // One attempt: resolves the ends, runs the front generator; on failure
    // rolls the attempt back, drops the generator and tries the next. 1 when
    // a route was made.
    int handleGeneratorQueue();
    // Tab: takes this command's shown attempt back, moves the front generator
    // to the back and runs the queue again. 0 when no alternative is left.
    int nextSolution();
    moFabricatedRoute_c* getRouteModel() const;
    // The accepted point-to-surface distance holds: the display dimension of
    // the route sketch that carries the leg's dimension drives from now on.
    void holdSurfaceDistance();
    // Rebuilds the route sketch feature (the sketch and the route model's
    // update hook) as part of the given run of updates.
    void rebuildRouteSketchFeature(sgSketch* sketch, moUpdateEngine_c& engine);
    void refreshGuidelines();
    // Redraws the sketch being edited, the model and the view.
    void updateSketchGraphics();
    void showGuidelines();
    // Message 20405 unless some queued generator is orthogonal.
    void warnNoOrthogonalGenerator();
    // Appends the segment's two end points to the chain, the end nearer to
    // the chain's last point first (start first on a tie or an empty chain).
    void appendSegmentEnds(const sgSegmentHandle& segment, std::vector<sgPointHandle>& chain);

    // ---- generation requests (rtuiARConversionCmdModes.cpp) ----
    // Six axis orders; command state uiBaseCommand_c::kHostStateAlternatives on success.
    int generateOrthRoute();
    int generateRoute(std::vector<converionModeType_e>& modes);
    int generatePointToSurfaceRoute();
    int generateFlexRoute();
    int handleSurfaceGeneratorQueue();
    void createSurfaceDimension(std::vector<sgEntHandle*>& targets, sgPointHandle& start, sgPointHandle& end);
    // Tab while a point-to-surface route is shown: the routed point goes to
    // the same offset on the other side of the target plane.
    void flipSurfaceDimension();

    // ---- end points (rtuiARConversionCmdEnds.cpp) ----
    // Resolves start and end from the selection (or the given entity); 1 when
    // both are known. targets receives the surface pair of a point-to-surface
    // end (freed with freeEndTargetPair); *undo, when undo is given, the undo
    // object made before geometry was added. It is the caller's on either
    // answer: on 0 the caller rolls it back and frees it.
    int getStartAndEndPoints(sgPointHandle& start, sgPointHandle& end, sgSplineHandle& spline,
                             std::vector<sgEntHandle*>& targets, skUndoObject** undo, sgEntHandle* given, bool flag);
    void collectSelectedSketchItems(suObList& selected, std::vector<long>& types, std::vector<long>& indices);
    void collectSegmentsAtSplineEnds(suDynamicArray<sgEntHandle>* out);
    void freeEndTargetPair(std::vector<sgEntHandle*>& targets);
    int areEndsJoinedBySegment(sgPointHandle first, sgPointHandle second);
    int isAcceptableRoutePoint(sgPointHandle point);
    moBaseRouteProperty_c* getLineRouteProperty(sgEntHandle* entity);

    // ---- automation and guideline operations (rtuiARConversionCmdApi.cpp) ----
    int convertToRoute();
    int joinToBundle();
    int mergeToBundle(bool makeUndo);
    void deleteGuidelines();
    int SelectGuidelinesForAPI(int countOnly);
    int createPointToPointRouteForAPI(int mode);
    int createAutoRouteThroughSketchPoints(long type, long option, std::vector<long>& types,
                                           std::vector<long>& indices);
    // The ordered point chain of the items (types 0 point, 1 line, 2 arc,
    // 3 spline) up to the first one not valid in the route sketch.
    void collectRoutePoints(const std::vector<long>& types, const std::vector<long>& indices,
                            std::vector<sgPointHandle>& chain);
    void setStatusPrompt(int stringId, const CString& text);

    // ---- accessors ----
    int getCurrentSurfacePoint() const { return m_currentSurfacePoint; }
    moDisplayDistanceDim_c* getDimension() const { return m_dimension; }
    // The dimension a new leg took over from an earlier attempt's.
    moDisplayDim_c* getSecondDimension() const { return m_secondDimension; }
    sgSketch* getRoutingPathSketch() const { return m_routingPathSketch; }
    void setRoutingPathSketch(sgSketch* sketch) { m_routingPathSketch = sketch; }
    void setIncludeCovering(int include) { m_includeCovering = include; }
    void setLastSurfacePoint(int index) { m_lastSurfacePoint = index; }
    void setOffsetValue(double value) { m_offsetValue = value; }
    void setUseCenterlineDim(int use) { m_useCenterlineDim = use; }
    // What the page that drives the command sets: Escape then aborts the
    // command, and OK leaves ending it to the page.
    int isExternallyDriven() const { return externallyDriven; }
    void setExternallyDriven(int driven) { externallyDriven = driven; }
    // 0 idle, 3 at most one alternative left, 5 point-to-surface route
    // shown, 6 Tab with one alternative handed to the page.
    int getState() const { return m_state; }
    void setState(int state) { m_state = state; }
    void setBundleWireFlag(unsigned char on) { m_bundleWire = on; }
    bool getBundleWireFlag() const { return m_bundleWire != 0; }
    void setSkipUndoPush(unsigned char on) { m_skipUndoPush = on; }
    uiAssemblyDoc_c* getAssemblyDoc() const { return m_assemblyDoc; }
    uiRouteFab_c* getRouteDoc() const { return m_routeDoc; }
    uiRouteExtendDlg_c* getPage() const;
    rtuiRouteCompRatsData_c* getGuidelineData() const { return m_guidelineData; }
    rtuiRouteCompRats_c* getGuidelines() const { return m_guidelines; }
    const std::map<int, mgPoint_c>& getRememberedLineEnds() const { return m_rememberedLineEnds; }

    // Read by Escape, onOk and the bundle operations; set only from outside.
    int externallyDriven = 0;

protected:
    void initGuidelines(rtuiRouteCompRatsData_c* data);
    void initOrthRoute();
    void initFlexRoute();
    void clearGeneratorQueue();
    // Takes this command's shown attempt back when it is still the newest
    // undo step of the document: 1 when it was undone.
    int takeBackShownAttempt();
    // The leg of a point-to-surface end: 1 resolved, 2 an earlier leg to the
    // same surface only took the new distance, 0 failed.
    int resolvePointToSurface(sgPointHandle& start, sgPointHandle& end, std::vector<sgEntHandle*>& targets);
    // The distance dimension object of a dimension record of the sketch
    // being edited (the sketch edit holds it); null without a sketch edit.
    moDisplayDistanceDim_c* distanceDimensionOf(sgSketch* sketch, int index);
    // A distance dimension from a routed point to a surface at the offset
    // value, with the command's route options; null when none can be made.
    moDisplayDistanceDim_c* makeSurfaceDimension(const sgEntHandle& point, const sgEntHandle& surface,
                                                 const mgPoint_c& textPoint);
    // A flexible route between the two selected sketch points, as one undo
    // step; 1 when made. A failure is rolled back and the command stays.
    int routeFlexBetweenSelectedPoints();

    moDisplayDistanceDim_c* m_dimension = nullptr;  // not owned
    moDisplayDim_c* m_secondDimension = nullptr;    // not owned
    double m_offsetValue = 0.005;
    int m_useCenterlineDim = 1;
    int m_abortable = 1;
    int m_includeCovering = 1;
    int m_applyOffset = 0;
    int m_errorReported = 0;
    int m_currentSurfacePoint = -2;
    int m_lastSurfacePoint = -2;
    unsigned char m_bundleWire = 0;
    unsigned char m_skipUndoPush = 0;
    uiAssemblyDoc_c* m_assemblyDoc = nullptr;  // not owned
    uiRouteFab_c* m_routeDoc = nullptr;        // not owned
    uiRouteExtendDlg_c* m_page = nullptr;      // not owned; see getPage
    unsigned m_pageSerial = 0;
    rtuiRouteCompRats_c* m_guidelines = nullptr;
    uiAutoRouteGenerator* m_orthRoute = nullptr;
    uiAutoRouteGenerator* m_flexRoute = nullptr;
    rtuiRouteCompRatsData_c* m_guidelineData = nullptr;
    uiRouteStatusBarUtils_c* m_statusBar = nullptr;
    std::deque<uiAutoRouteGenerator*> m_queue;  // owned; front: shown or next
    int m_state = 0;
    std::map<int, mgPoint_c> m_rememberedLineEnds;
    sgSketch* m_routingPathSketch = nullptr;  // not owned
    // The undo step of the attempt on show (owned by the undo stack once
    // pushed); compared, never dereferenced.
    const uiUndoObject_c* m_shownAttempt = nullptr;
};
