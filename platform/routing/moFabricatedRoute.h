#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "afx/suObArray.h"
#include "routing/fromToData.h"
#include "routing/moDiscreteWire.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moFromToEntry.h"
#include "routing/moGuidelineFollowRoutingPath.h"
#include "routing/moRouteType.h"
#include "routing/moWeldGapMgr.h"
#include "routing/pipeLineData.h"
#include "sketch/sgPointHandle.h"
#include "sketch/utStatus.h"

#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class moBaseRouteProperty_c;
class moComponent_c;
class moConnectionPoint_c;
class moDiscreteWire_c;
class moRouteOptions_c;
class moFabRouteCompFactory_c;
class moFabRouteFittingRef_c;
class moFabRoutePipeRef_c;
class moFabRouteTubeRef_c;
class moFittingCovering_c;
class PnIDData_c;
class moPipeSketchMap_c;
class moPipeSlopeMgr_c;
class rtFixedLengthData_c;
class moFabRouteMatedInlineFittingRef;
struct moCoveringData_s;
class moJunction_c;
class moModel_c;
class moPropertySketchMap_c;
class sgArcHandle;
class sgEntHandle;
class sgLineHandle;
class sgPointHandle;
class sgSketch;
class utStatus_c;
class suObList;
class mgUnitVector_c;
namespace Quellmarin::Routing::Errors {
class baseRouteErrorManager;
}

// The host's route model of one route sub-assembly. It owns its route
// sketch, its property map, its fitting, pipe and tube references and its
// registered error manager. When it goes away it tells the observer
// manager, which calls the route's observers back.
class QMLAPI moFabricatedRoute_c : public CObject {
    DECLARE_DYNAMIC(moFabricatedRoute_c)
public:
    explicit moFabricatedRoute_c(int routeType = moRoutePiping);
    // A new route started at a component: its kind and route values (stub
    // length, bend radius, pipe diameter) come from the route property, whose
    // copy becomes the default property of a new property map; the options
    // are copied. The start connection point is kept, not owned (null for a
    // route that keeps none); the target component (where the route is
    // built) and the first argument are the host's and not used. The route
    // has no sketch until it is given its profile feature (setRouteSketch).
    moFabricatedRoute_c(CObject*, moComponent_c* target, moConnectionPoint_c* start,
                        const moBaseRouteProperty_c* property, const moRouteOptions_c* options, const CString& path);
    ~moFabricatedRoute_c() override;
    moFabricatedRoute_c(const moFabricatedRoute_c&) = delete;
    moFabricatedRoute_c& operator=(const moFabricatedRoute_c&) = delete;

    // Route type (moRouteType_e).
    int getRouteType(int) const { return m_type; }
    void setRouteType(int t) { m_type = t; }
    // Electrical sub-type (moRouteSubType_e).
    int getRouteSubType() const { return m_subType; }
    void setRouteSubType(int t) { m_subType = t; }
    int isElectricalRoute() const { return m_type == moRouteElectrical; }
    // The host's exclusion of the route: an excluded route is passed over
    // where routes of a model are collected (0 unless a test or script
    // excludes it).
    int isExcludedRoute() const { return m_excluded; }
    void setExcludedRoute(int v) { m_excluded = v; }
    // The owner's test of a point of its route sketch: nonzero when the
    // point is a live point of that sketch.
    int acceptsSketchPoint(const sgPointHandle& p) const;
    // Route type and sub-type of a sketch entity: its property's, else the route's.
    int getRouteTypeForSketchEntity(const sgEntHandle* ent) const;
    int getRouteSubTypeForSketchEntity(const sgEntHandle* ent) const;
    // Ducting answer for an entity or (null) the route: the value set by
    // setDuctingValue, else 1 for a ducting route (sub-type 40), else 0.
    int isDuctingForSketchEntity(const sgEntHandle* ent) const;
    void setDuctingValue(int v) { m_ducting = v; }

    // Route values of index 0, in metres. They live in the route's default
    // property only, so a new default is what every reader sees and what a
    // save keeps; 0 while the route has none. Setting them gives the route a
    // default property when it has none yet.
    double getStubLength(int) const;
    double getBendRadius(int) const;
    double getPipeDiameter(int) const;
    void setRouteValues(double stubLength, double bendRadius, double pipeDiameter);

    // Line values of a route line: from the line's property, else from the
    // route's default property; 0 when there is neither.
    int getLineValue(const sgEntHandle* line, int which, double* out) const;
    int getLineText(const sgEntHandle* line, int which, CString* out) const;
    int getLineIndex(const sgEntHandle* line) const;

    // The route sketch (owned), null when the route lost its sketch feature.
    sgSketch* getRouteSketch() const { return m_sketch; }
    // Takes ownership; replaces (and frees) the previous sketch.
    void setRouteSketch(sgSketch* s);
    int hasRouteSketchFeature() const { return m_sketch ? 1 : 0; }
    // The route's profile (route-sketch) feature; the sketch stands for it.
    const CObject* getProfileFeature() const;

    // Property map (owned), null when the route has none.
    moPropertySketchMap_c* getPropertySketchMap() const { return m_propMap; }
    // Takes ownership; replaces (and frees) the previous map.
    void setPropertySketchMap(moPropertySketchMap_c* m);

    // Connection array: the route's fitting references, in order. The route
    // owns them; an entry taken out is freed with moFabRouteCompFactory_c::Release.
    suObArray& getSkConArray() { return m_conArray; }
    // Takes ownership.
    void addFitting(moFabRouteFittingRef_c* f);
    // Takes the fitting out of the connection array (not freed); 1 when it was there.
    int removeFitting(moFabRouteCompFactory_c* f);
    // The fitting whose connection points are being given their route
    // properties, as the route was told last (null: none, or it left the
    // route since).
    void setCurrentFitting(moFabRouteFittingRef_c* f) { m_currentFitting = f; }
    moFabRouteFittingRef_c* getCurrentFitting() const;
    // The elbow whose arc starts or ends at the sketch point, or null.
    moFabRouteFittingRef_c* getElbowAtPoint(int pointIndex) const;
    // Copies of the fitting records (the caller owns them), and the records
    // put back from such copies (copies of the copies; the current records
    // are freed). A sketch undo of the route keeps them with its snapshot.
    std::vector<moFabRouteFittingRef_c*> cloneFittings() const;
    void replaceFittings(const std::vector<moFabRouteFittingRef_c*>& copies);
    // How many fittings keep the line as a stub or point line.
    int getLineUseCount(const sgEntHandle* line) const;
    // Fitting at a sketch entity (its own handle, or for a point the fitting
    // whose point it is); null when none.
    moFabRouteFittingRef_c* findFitting(const sgEntHandle* ent, int) const;
    // Fitting of a segment at one of its points.
    moFabRouteFittingRef_c* findFitting(const sgEntHandle* ent, const sgPointHandle* pt) const;
    // Pipe and tube references (owned).
    const std::vector<moFabRoutePipeRef_c*>& getPipes() const { return m_pipes; }
    const std::vector<moFabRouteTubeRef_c*>& getTubes() const { return m_tubes; }
    void addPipe(moFabRoutePipeRef_c* p);
    // The same, under the host's other name.
    void addSmartPipeRef(moFabRoutePipeRef_c* p) { addPipe(p); }
    // Takes the pipe out of the route (not freed); 1 when it was there.
    int removeSmartPipeRef(moFabRoutePipeRef_c* p);
    // The pipe on a line, or null.
    moFabRoutePipeRef_c* getPipe(const sgEntHandle* line) const;

    // ---- library parts of the route's fittings ----
    // The elbow part file for an arc: the part of the arc's elbow folder
    // whose outside diameter is the route's and whose angle is the arc's
    // sweep. 0 when none.
    int getElbowFile(const sgArcHandle* arc, int, CString* out) const;
    // The elbow configuration for an arc: the one whose schedule is the
    // schedule of the pipe identifier ("... Sch40"), else the part's active.
    int getElbowConfigName(const sgArcHandle* arc, CString* out) const;
    // Bend radius and angle (degrees) of the arc's elbow part; 0 when the
    // part gives none.
    int getElbowValues(const sgArcHandle* arc, double* radius, double* angle) const;
    // Whether local (custom) fittings may be made for the route; 0 unless set.
    int getCanCreateLocalFittings() const { return m_localFittings; }
    void setCanCreateLocalFittings(int v) { m_localFittings = v; }
    // A library file name made a full path: a relative name is taken from
    // the routing library folder (the route's library path).
    CString changeFittingFileNameToFullPath(const CString& name) const;
    const CString& getLibraryPath() const { return m_libraryPath; }
    void setLibraryPath(const CString& p) { m_libraryPath = p; }

    // ---- stock lengths ----
    // The stock length of the pipe on a line: its part's "Stock Length";
    // 0 when the line has no pipe or the part gives none.
    int getStockLength(const sgEntHandle* line, double* out) const;
    // Stock-length points of the route (owned copies), in order.
    const std::vector<sgPointHandle*>& getStockLengthPoints() const { return m_stockPoints; }
    // Takes ownership; a point already listed (same index) is not added twice.
    void addStockLengthPoint(sgPointHandle* pt);
    // Takes the point of that index out and frees the route's copy.
    void removeStockLengthPoint(const sgPointHandle* pt);
    void addTube(moFabRouteTubeRef_c* t);
    // Lengths (metres) for the tube whose chain holds the segment: its
    // centre-line length and the route's whole centre-line length; 0 for a
    // segment of no tube (null asks about no segment).
    double getTubeLength(const sgEntHandle* seg) const;
    // The length of the tube's own chain of segments.
    double getTubeLength(const moFabRouteTubeRef_c* tube) const;
    double getRouteLength(const sgEntHandle* seg) const;
    // The tube whose chain holds the segment, or null.
    moFabRouteTubeRef_c* findTube(const sgEntHandle* seg) const;
    // The same as addTube, under the host's other name.
    void addSmartTubeRef(moFabRouteTubeRef_c* t) { addTube(t); }
    // Takes the tube out of the route (not freed); 1 when it was there.
    int removeSmartTubeRef(moFabRouteTubeRef_c* t);
    // Puts the new reference in the old one's place and frees the old one.
    void replaceTubeRef(moFabRouteTubeRef_c* oldRef, moFabRouteTubeRef_c* newRef);
    // The tube that takes over the role of a penetrating tube, or null.
    moFabRouteTubeRef_c* swapPenetratorWithTube(moPipeSketchMap_c* map, moFabRouteTubeRef_c* tube,
                                                moFabRouteTubeRef_c* other, int* second);
    // A penetrating pipe whose line was split away from its penetration
    // hands its role to the pipe on the piece that holds the penetration
    // point: *plain takes the penetrating pipe's place as a plain pipe and
    // *penetrating the other pipe's place as the penetrating one (both old
    // references are freed). 0, and nothing changed, when either is not
    // the route's or the other pipe's line does not hold the point.
    int swapPenetratorWithPipe(moPipeSketchMap_c* map, moFabRoutePipeRef_c* penetrator, moFabRoutePipeRef_c* other,
                               moFabRoutePipeRef_c** plain, moFabRoutePipeRef_c** penetrating);
    // Marks the route for the host's update (the flags are the host's).
    void markNode(int, int, int) { ++m_nodeMarks; }
    int nodeMarks() const { return m_nodeMarks; }
    // The slopes of the route's lines (owned), or null.
    moPipeSlopeMgr_c* getPipeSlopeMgr() const { return m_slopes.get(); }
    void setPipeSlopeMgr(moPipeSlopeMgr_c* m);

    // ---- coverings ----
    // Covering references (owned), in order.
    const std::vector<moFabRouteTubeRef_c*>& getSmartCoverings() const { return m_coverings; }
    void addSmartCoveringRef(moFabRouteTubeRef_c* c);
    int removeSmartCoveringRef(moFabRouteTubeRef_c* c);
    // The covering of a segment (the first covering reference over it), or null.
    moFabRouteTubeRef_c* getCovering(const sgEntHandle* seg) const;
    // Covering data of a segment from its route property: the number of
    // its coverings and the first fixed-length record (else the first
    // plain one). 0 when the segment has no property.
    int getCoveringData(const sgEntHandle* seg, moCoveringData_s* out) const;
    // Fitting coverings (owned).
    const std::vector<moFittingCovering_c*>& getFittingCoverings() const { return m_fittingCoverings; }
    void addFittingCovering(moFittingCovering_c* c);
    // Takes the covering off the route's list and frees it; 1 when listed.
    int deleteFittingCovering(moFittingCovering_c* c);
    // The route's reference whose component has the model, or null.
    moFabRouteCompFactory_c* getReference(const moModel_c* model) const;
    // Sketch points of the component's in-line fittings: appends new handles
    // that the caller frees; 1 when any was found.
    int getAllSketchPointsForComp(moComponent_c* comp, suObList& out) const;
    // Splice junction at a sketch point, or null.
    moJunction_c* getSpliceJunction(const sgEntHandle* ent) const;

    // Connection points used by the route, and those whose route property
    // does not match the route.
    int isConnectionPointConsumed(const moConnectionPoint_c* cp, const moComponent_c* comp) const;
    void setConnectionPointConsumed(const moConnectionPoint_c* cp, int consumed);
    int isMismatchedProperty(const moConnectionPoint_c* cp) const;
    void setMismatchedProperty(const moConnectionPoint_c* cp, int mismatched);

    // The from-to list (electrical routes), null until loaded or when the
    // route has none. readWriteRoutingOLEStream(0, 8) loads it from the
    // document's routing stream (what setRoutingStreamFromTo put there).
    const std::vector<moFromToEntry_s>* getFromToList() const { return m_fromTo.get(); }
    void setFromToList(const std::vector<moFromToEntry_s>& list);
    int isFromToLoaded() const { return m_fromToLoaded; }
    int readWriteRoutingOLEStream(int write, int kind);
    void setRoutingStreamFromTo(const std::vector<moFromToEntry_s>& list);
    // The from-to entries the routing stream holds (what its document
    // saves), null when it holds none.
    const std::vector<moFromToEntry_s>* getRoutingStreamFromTo() const { return m_fromToStream.get(); }

    // Ribbon-cable values of the route (three values, 0 until set).
    void getRibbonRouteDetails(double* first, double* second, double* third) const;
    void setRibbonRouteDetails(double first, double second, double third);

    // Current routing point (owned copy), null when none.
    sgPointHandle* getCurrentRoutingPoint() const { return m_currentPoint; }
    void setCurrentRoutingPointEnt(const sgPointHandle* pt);

    // Updates of the route: suspended with a kind (4 while parts are
    // added, 2 during a sketch edit), resumed with (0, 0).
    void suspendUpdate(int kind, int);
    int updateSuspendKind() const { return m_suspendKind; }
    void setUpdateMode(int mode, int) { m_updateMode = mode; }
    int getUpdateMode() const { return m_updateMode; }
    // While set, changes of the route do not update its property map.
    int getSuppressPMapUpdate() const { return m_suppressPMap; }
    void setSuppressPMapUpdate(int f) { m_suppressPMap = f; }
    // Fittings added while set take their route properties without the dialog.
    int getSuppressPropertyDialog() const { return m_suppressPropDlg; }
    void setSuppressPropertyDialog(int f) { m_suppressPropDlg = f; }
    int isEditable() const { return m_editable; }
    void setEditable(int e) { m_editable = e; }
    // Display state of the route (0, 1 or 2).
    int getDisplayState() const { return m_displayState; }
    void setDisplayState(int s) { m_displayState = s; }
    // The host's user-favours preference value kept for the route.
    int getUserFavors() const { return m_userFavors; }
    void setUserFavors(int v) { m_userFavors = v; }
    // Whether a segment of the route may be dragged.
    int isDragAllowed() const { return m_dragAllowed; }
    void setDragAllowed(int d) { m_dragAllowed = d; }

    // Error manager (owned). Register replaces and frees the previous one.
    Quellmarin::Routing::Errors::baseRouteErrorManager* getRouteErrorManager() const { return m_errors; }
    void Register(Quellmarin::Routing::Errors::baseRouteErrorManager* mgr);
    void clearErrorList();
    void updateErrorHandler() { ++m_errorHandlerUpdates; }
    int errorHandlerUpdates() const { return m_errorHandlerUpdates; }

    // External files (wire data) of the route need an update.
    int routeNeedsExtFileUpdate() const { return m_needsExtUpdate; }
    void setNeedsExtFileUpdate(int v) { m_needsExtUpdate = v; }
    void updateWires(int, int) {
        ++m_wireUpdates;
        m_needsExtUpdate = 0;
    }
    int wireUpdates() const { return m_wireUpdates; }

    // The flattened copy of an electrical route (not owned), or null.
    moFlattenedRoute_c* getFlattenedRoute() const { return m_flat; }
    void setFlattenedRoute(moFlattenedRoute_c* f);
    // The host's mark of the route's flattening: 0 never flattened, 2 laid
    // out flat by the flattener, 1 once the flattened route was set up and
    // shown.
    int m_flattenedMark = 0;

    // ---- what a route start and a route-sketch edit use ----
    // The route's options (owned copy), null for a route not started with any.
    const moRouteOptions_c* getRouteOptions() const { return m_options.get(); }
    moConnectionPoint_c* getStartConnectionPoint() const { return m_startPoint; }
    const CString& getPathName() const { return m_path; }
    // Set while the route sketch is in edit (the route model clears it).
    int getSketchEditFlag() const { return m_sketchEdit; }
    void setSketchEditFlag(int f) { m_sketchEdit = f; }
    // The route changed since its routing stream was last written.
    int isModified() const { return m_modified; }
    void setModified(int m) { m_modified = m; }
    // Sketch entities held by routing clips (copies); none by default.
    const std::vector<sgEntHandle*>& getClipConstrainedEntList() const { return m_clipConstrained; }
    // Takes ownership.
    void addClipConstrainedEnt(sgEntHandle* e);
    // Number of entries of the route's host count query (component entries
    // still to be placed); 0 unless a test sets another.
    int getEntryCount() const { return m_entryCount; }
    void setEntryCount(int n) { m_entryCount = n; }

    // ---- what auto-routing uses ----
    // Pairs of route sketch points (by index) that are still to be joined for
    // fitting movement; a pair that has been routed is taken off.
    const std::vector<std::pair<int, int>>& getConnectioListForFittingMovement() const { return m_fittingPairs; }
    void addConnectionForFittingRotation(int first, int second);
    // Takes the pair of the two points (either order) off; 1 when it was there.
    int removeConnectionForFittingRotation(const sgPointHandle& first, const sgPointHandle& second);
    // 1 when one segment of the route sketch that is not construction
    // geometry joins the two points.
    int isCommonSegmentExists(const sgPointHandle& first, const sgPointHandle& second) const;
    // Pairs of points a fitting drag cut apart, to be joined again: each
    // pair joins the list unless it is listed already (either order); the
    // number of pairs added (moFabricatedRouteFittingMovement.cpp).
    int addToConnectioListForFittingRotation(const std::vector<std::pair<sgPointHandle, sgPointHandle>>& pairs);
    // Every pair still to be joined is forgotten (the rebuild has made the
    // route anew).
    void clearConnectioListsForFittingRotation() { m_fittingPairs.clear(); }

    // ---- electrical routes ----
    // The wire list (owned), null when the route has no from-to data.
    // setWireList takes the list when own is 1 (the entries with it) and
    // frees the previous one; with 0 it keeps a copy of the entries.
    fromToWireList_t* getWireList() const { return m_wires; }
    void setWireList(fromToWireList_t* list, int own);
    // Connectors of the route: a connector reference ("J1") at the route
    // sketch point where its wires leave it.
    void setConnectorPoint(const CString& ref, int pointIndex);
    // The point, or -1 (references match without regard to case).
    int getConnectorPoint(const CString& ref) const;
    const std::map<std::wstring, int>& connectorPoints() const { return m_connectors; }
    // A connector's reference as it was given, from its lower-case key.
    CString connectorRef(const std::wstring& key) const;
    // The pins with points of their own: "ref\npin" as given -> point.
    std::map<std::wstring, int> pinPoints() const;
    // The from-to list file the route's wires were read from, as the route
    // document names it (relative to it); empty when none.
    const CString& fromToListFile() const { return m_fromToFile; }
    // In-line fittings that are components of the assembly the route
    // sub-assembly sits in, as a route document names them (component and
    // route sketch point) until the assembly that opens it resolves them.
    // Its place among the route's fittings is kept, so the route lists its
    // fittings in the same order after the reopen.
    // A fitting whose realignment needs no picking keeps that until it is
    // resolved, and one held at a connection point of its part (a pin of a
    // connector) keeps that point's name.
    struct parentFittingRef_s {
        CString component;
        int point = -1;
        int place = 0;
        bool realignAtOnce = false;
        CString pin;
    };
    void addParentFittingRef(const CString& component, int point, int place, bool realignAtOnce = false,
                             const CString& pin = CString()) {
        m_parentFittings.push_back({component, point, place, realignAtOnce, pin});
    }
    std::vector<parentFittingRef_s> takeParentFittingRefs() { return std::exchange(m_parentFittings, {}); }
    // Part files the route made and named for itself (pipes cut to their
    // length), absolute paths: those no document uses any more are removed
    // when the route is saved.
    void noteGeneratedPartFile(const std::wstring& path);
    const std::vector<std::wstring>& generatedPartFiles() const { return m_generatedParts; }
    void setGeneratedPartFiles(std::vector<std::wstring> files) { m_generatedParts = std::move(files); }
    // Those still unresolved (the route document opened on its own).
    const std::vector<parentFittingRef_s>& parentFittingRefs() const { return m_parentFittings; }
    void setFromToListFile(const CString& f) { m_fromToFile = f; }
    // Routes the wires of the list (the route's own for null) along the
    // shortest way through the route segments between their connectors,
    // setting each wire's segments and length; a wire whose ends are not
    // both on the route is left unrouted. Logs "wires routed <n> of <m>
    // flags 0x<flags>". The other arguments are the host's and not used.
    int routeWires(fromToWireList_t* fromTo, unsigned flags, void*, void*);
    int wireRoutings() const { return m_wireRoutings; }
    // 1 when the route segments close a loop; the status says whether the
    // test itself could be made (a test may set another).
    int routeContainsLoops(utStatus_c* status, int) const;
    void setLoopTestStatus(int code) { m_loopStatus = code; }
    // Display data of the route's segments: refreshed as a whole, and the
    // splice spheres at every splice point. Logged.
    void updateSolidSegmentInfo();
    void updateSpliceSphereInfo();
    int solidSegmentInfoUpdates() const { return m_solidUpdates; }
    // The route keeps the flattened copy the flattener made (owned); the
    // previous one is kept among the other flattened routes: a
    // configuration's stays with it, and one of no configuration (the
    // flatten page's) is the one shown where no configuration has its own;
    // only one of those is kept. deleteFlattenedRoute frees the current one.
    void adoptFlattenedRoute(moFlattenedRoute_c* flat);
    // Flattened routes of the route's other flat configurations (owned),
    // kept while another one is current.
    const std::vector<moFlattenedRoute_c*>& getOtherFlattenedRoutes() const { return m_otherFlats; }
    // Frees one of the kept other flattened routes (one a new flattening
    // replaced); 0 when it is not one of them.
    int deleteOtherFlattenedRoute(const moFlattenedRoute_c* flat);
    // Makes the flattened route of a configuration (no case) the current
    // one, keeping the current one among the others; the current one when
    // it is already that configuration's. A configuration with none of its
    // own shows the one of no configuration, when one is kept; null when
    // there is nothing to show.
    moFlattenedRoute_c* makeFlattenedRouteCurrent(const CString& configuration);
    // The route model's own rebuild, asked for when a generated part could
    // not be made. Logs "route rebuild requested"; the route then asks for
    // its regeneration (needsRegeneration) until regenerated.
    void requestRebuild(int, int);
    int needsRegeneration(int) const { return m_regenRequested; }
    // Regenerates the route feature (a fresh update engine); logged as
    // "route regenerated".
    void regenerate();
    int regenerations() const { return m_regenerations; }
    // The route feature failed its last update (a test sets it).
    int hasUpdateError() const { return m_updateError; }
    void setUpdateError(int v) { m_updateError = v; }
    // Tick count of the route's last rebuild (0 before any).
    unsigned long getUpdateStamp() const { return m_updateStamp; }
    void setUpdateStamp(unsigned long t) { m_updateStamp = t; }
    // The document the route model was made in (not owned), or null: a
    // route document opened without its parent takes it from here.
    CObject* getModelContext() const { return m_modelContext; }
    void setModelContext(CObject* doc) { m_modelContext = doc; }
    // Splice spheres shown while the route is not edited: one per splice
    // point of the route sketch, with the radius and colour given; made anew
    // each time (the previous ones go). Logged as "splice spheres <n> radius
    // <r> colour 0x<c>".
    struct spliceSphere_s {
        int point;
        double radius;
        int colour;
    };
    void createNonEditRouteSpliceSphereInfo(double radius, int colour);
    const std::vector<spliceSphere_s>& getSpliceSpheres() const { return m_spliceSpheres; }
    // The next automatic name number of the route's model for a base name
    // (1, 2, ... per name).
    int assignNextAutoNameId(const CString& base);
    void deleteFlattenedRoute();
    // The weld gaps set on the route's lines.
    moWeldGapMgr_c& getWeldGapMgr() { return m_weldGaps; }

    // ---- what fitting drags use (moFabricatedRouteFittingMovement.cpp) ----
    // The route's update after a drag (the ints are the host's): logged as
    // "route updated", then the host's update hook runs (the route
    // document's rebuild, when the host installed one).
    int updateRoute(int, int, int);
    static void setRouteUpdateHook(int (*hook)(moFabricatedRoute_c*));
    // The update-engine hook: logged as "route update engine".
    void onUpdateEngine(void* engine);
    // Calls of the update-engine hook that were given an engine.
    int updateEngineCallsWithEngine() const { return m_engineCalls; }
    // Raised while the end-of-drag update runs.
    int getDragUpdateFlag() const { return m_dragUpdate; }
    void setDragUpdateFlag(int f) { m_dragUpdate = f; }
    // The host's two fields held while a component is inserted into the
    // route's assembly: a value put aside (0 meanwhile) and a flag (1
    // meanwhile). The insert reads them.
    int getInsertHeldValue() const { return m_insertHeld; }
    void setInsertHeldValue(int v) { m_insertHeld = v; }
    int getInsertFlag() const { return m_insertFlag; }
    void setInsertFlag(int f) { m_insertFlag = f; }
    // The route feature's suppressed state (the feature-state query it
    // shares with its sketch feature); saved with the route.
    int isSuppressed() const { return m_suppressed; }
    void setSuppressed(int on) { m_suppressed = on ? 1 : 0; }
    // Fixed-length segments re-applied around a moved point; logged as
    // "route fixed lengths applied <point>".
    int iModifyRouteSegmentsForFixedLength(const sgEntHandle* point, int, int);
    // The route's edit flag: 1 while its sketch is edited as a route (the
    // sketch-edit flag), unless a test sets another (-1 goes back).
    int getEditFlag() const { return m_editFlagSet >= 0 ? m_editFlagSet : 1; }
    void setEditFlag(int f) { m_editFlagSet = f; }
    // Ribbon-cable query: 1 for a ribbon-cable sub-type (30, 60).
    int isRibbonCable() const { return m_subType == 30 || m_subType == 60 ? 1 : 0; }
    // The diameter of what runs on a sketch segment, from the electrical
    // data: the wires routed through its route segment (one wire its own diameter, several
    // the diameter of their summed cross-sections), else the segment's own
    // route property's diameter, else 0. For null, the route's diameter.
    double getSegmentDiameter(const sgEntHandle* segment) const;
    // Replaces the route's discrete-wire data (owned) and frees the previous.
    void setDiscreteWire(moDiscreteWire_c* data);

    // ---- splits, junctions and removed pipes ----
    // Change notifications around an edit of kind (10 split, 11 fillet) at a
    // point; logged as "route change begin|end <kind>".
    void notifyChangeBegin(int kind, sgSketch*, const sgEntHandle* point, int, int);
    void notifyChangeEnd(int kind, sgSketch*, const sgEntHandle* point, int, int);
    void setUpdateState(int state, int) { m_updateState = state; }
    int getUpdateState() const { return m_updateState; }
    // Rounds the junction at the point: exactly two route lines (neither
    // construction) that meet there at an angle get an arc of the route's
    // bend radius tangent to both. Otherwise, or when the lines are too
    // short, a failure with message id 90002 and nothing changes.
    utStatus_c filletJunction(const sgPointHandle* point);
    // Split records: the route ids kept out of flattening and the back
    // shells follow a split at a point; a splice stub is kept out of
    // flattening. Each is counted (the stand-in keeps no flattening ids).
    void UpdateNotToFlattenRouteIdOnSplitRoute(const sgPointHandle*) { ++m_splitRecordUpdates; }
    void UpdateBackShellOnSplitRoute(const sgPointHandle*) { ++m_splitRecordUpdates; }
    void AddSpliceStubInNotToFlatten(const sgEntHandle* stub);
    int splitRecordUpdates() const { return m_splitRecordUpdates; }
    const std::vector<int>& notToFlattenStubs() const { return m_notToFlattenStubs; }
    // Releases the fixed length of the segment's route property.
    int removeFixedLength(const sgEntHandle* seg, int);
    // The length a route line takes when nothing else gives one (metres).
    double getDefaultLengthValue() const { return m_defaultLength; }
    void setDefaultLengthValue(double v) { m_defaultLength = v; }
    // The length of the pipe removed from a route line (by line index),
    // recorded when the pipe goes; 0 when none was.
    void setRemovedPipeLength(int lineIndex, double length) { m_removedLengths[lineIndex] = length; }
    double getRemovedPipeLength(int lineIndex) const;
    // The standard cable the route was made from; empty when none.
    const CString& getStandardCableData() const { return m_stdCable; }
    void setStandardCableData(const CString& name) { m_stdCable = name; }
    // Every fitting of the route (the route keeps them).
    void getAllFittings(std::vector<moFabRouteFittingRef_c*>* out) const;
    // The route's data for a sketch point: the route segments that start or
    // end there (construction geometry left out), in the order they were
    // attached, replace what *segments held (when given); answers how many.
    int getSketchPointData(const sgPointHandle& point, suDynamicArray<sgEntHandle>* segments) const;

    // ---- guidelines and discrete wires (moFabricatedRouteGuidelines.cpp) ----
    // A pin of a connector at its own route sketch point ("J1" pin "2");
    // getConnectorPinPoint falls back on the connector's point, -1 when
    // neither is known (references and pins match without regard to case).
    void setConnectorPinPoint(const CString& ref, const CString& pin, int pointIndex);
    int getConnectorPinPoint(const CString& ref, const CString& pin) const;
    // The discrete-wire data (owned, made on first use; null for a route
    // that is not electrical).
    moDiscreteWire_c* getDiscreteWire();
    // The bundle spline between the trunk ends of the wire merge, with the
    // first pairs as its wires; logged. The answer (null when nothing was
    // made) is the caller's to free. The line lists, group counts and flags
    // are the host's layout data and only checked for size here.
    moDiscreteWire_c::bundle_s* createDiscreteWires(moFabricatedRoute_c* route, suObList* startLines,
                                                    suObList* endLines,
                                                    const std::vector<std::pair<sgPointHandle*, sgPointHandle*>>& pairs,
                                                    const std::vector<sgPointHandle*>& trunkEnds,
                                                    const std::vector<mgVector_c>& directions,
                                                    const std::vector<int>& groupCounts,
                                                    const std::vector<int>& spliceFlags, int, int allSplice);
    int isEntityInDiscreteBundle(const sgEntHandle* entity);
    // One pair of new point handles (from, to; the caller frees them) per
    // wire of the from-to list whose two ends are on the route and not yet
    // joined by route segments. The int is the host's and not used.
    void generateRatsNestLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* pairs, int);
    // The routing-path converter, made for this route on first use (owned).
    moGuidelineFollowRoutingPath_c* getGuidelineFollowRoutingPath();
    // Shows the component of a route part in the named configuration of
    // its part (moComponent_c::setReferencedConfiguration); logged as
    // "component <name> configuration <config>". 0 when the part has no
    // configuration of that name.
    int changeCompConfig(moComponent_c* comp, const CString& config);

    // ---- per-arc answers of the elbow step (moFabricatedRouteArcs.cpp) ----
    // The arc's size: its segment's diameter (a duct's first section value).
    int getArcSize(const sgEntHandle* arc, double* size) const;
    // The component identifier of the arc's segment ("... Sch40"); 0 when empty.
    int getArcComponentIdentifier(const sgEntHandle* arc, CString* id) const;
    // The bend setting of the arc's segment (0 without one).
    double getArcBendSetting(const sgEntHandle* arc) const;
    // The two duct section values of the arc's segment; 0 when it is no duct.
    int getArcDuctSections(const sgEntHandle* arc, double* first, double* second) const;
    // Brings the route's derived data up to date after its parts changed;
    // logged as "route refreshed". The ints are the host's.
    void refresh(int, int, int);
    // The P&ID pipe and tube line of the route (copies), null when none.
    void setPnIDPipeLine(const pipeLineData_c& line);
    void setPnIDTubeLine(const pipeLineData_c& line);
    const pipeLineData_c* getPnIDPipeLineData() const { return m_pnidPipe.get(); }
    const pipeLineData_c* getPnIDTubeLineData() const { return m_pnidTube.get(); }
    // One pair of new point handles (the caller frees them) per shown and
    // matched connection of the list (only the one whose row text is
    // selectedText when that is not empty) whose two ports are on the
    // route and not yet joined: the free ends of the ports' stubs. The
    // components are the host's and not used.
    void generatePnIDPipeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* pairs, suObList* comps,
                               suObList* connections, const CString& selectedText);
    void generatePnIDTubeLinks(std::vector<std::pair<sgPointHandle*, sgPointHandle*>*>* pairs, suObList* comps,
                               suObList* connections, const CString& selectedText);
    // The component of the list with the name (no case), or null.
    static moComponent_c* findCompByNameInList(const CString& name, suObList* list);

    // ---- penetrations, bend radii, fixed lengths (moFabricatedRouteChecks.cpp) ----
    // Puts the new pipe reference in the old one's place and frees the old one.
    void replacePipeRef(moFabRoutePipeRef_c* oldRef, moFabRoutePipeRef_c* newRef);
    // The route lets no tube end inside another part on the line (0 unless
    // a test sets another).
    int isTubePenetrationRefused(const sgLineHandle* line) const;
    void setTubePenetrationRefused(int lineIndex, int refused);
    // Allowed bend radius of a segment: its property's bend radius (else the
    // route's), never below the property's minimum bend radius.
    double allowedBendRadius(const sgEntHandle* ent, int) const;
    // The route's minimum bend radius for a segment, by either of the two
    // checks the environment chooses between: from the segment's route
    // values (its property's bend radius, else the route's), or from what
    // runs on it (its property's minimum bend radius, 0 unset).
    double getMinBendRadiusFromRouteValues(const sgEntHandle* ent) const;
    double getMinBendRadiusFromContents(const sgEntHandle* ent) const;
    // Fixed-length records (owned), in the order added.
    const std::vector<rtFixedLengthData_c*>& getFixedLengthData() const { return m_fixedLengths; }
    // Takes ownership.
    void addFixedLengthData(rtFixedLengthData_c* data);
    // Copies of the records, and the records replaced by such copies.
    std::vector<rtFixedLengthData_c> copyFixedLengthData() const;
    void restoreFixedLengthData(const std::vector<rtFixedLengthData_c>& copies);
    // An id no fixed-length record of the route has (one above the largest,
    // 1 for the first), so that removing a record never reaches another's.
    int unusedFixedLengthId() const;
    // ---- back shells mated to connectors ----
    // The mated in-line fitting (a back shell) whose target is the component,
    // or null.
    moFabRouteMatedInlineFittingRef* GetMattedConnector(const moComponent_c* connector) const;
    // The route segments at the sketch points of the fittings of the
    // component (each once, in the route's fitting order); their number.
    int GetConnectedRouteSegment(const moComponent_c* comp, std::vector<unsigned>* ids) const;
    // The first live sketch entity of a route segment (a new handle the
    // caller frees), or null.
    sgEntHandle* GetEntity(unsigned segmentId) const;
    // Route segments a back shell keeps from being flattened.
    void AddNotToFlattenRouteIdForBackShell(unsigned id) { m_notToFlatten.insert(id); }
    void RemoveNotToFlattenRouteIdForBackShell(unsigned id) { m_notToFlatten.erase(id); }
    int isNotToFlattenRouteIdForBackShell(unsigned id) const { return m_notToFlatten.count(id) ? 1 : 0; }
    // Relations the user gave a split fitting's entities: recorded per
    // fitting and entity; the query fills the relation ids recorded for the
    // entity and the fitting, answering their number.
    void addUserGivenConstraint(const moFabRouteCompFactory_c* fitting, const sgEntHandle& ent, int relation);
    int GetUserGivenConstriantAssociatedWithEntity(const sgEntHandle* ent, const moFabRouteCompFactory_c* fitting,
                                                   std::vector<int>* ids) const;
    // The route's fitting of a component reference: the first record of the
    // connection array whose component it is; null when none.
    moFabRouteCompFactory_c* getFittingOfReference(const moComponent_c* ref) const;
    // Route error processing switched off (1) or on again (0); logged as
    // "route error handler suspended|resumed".
    void suspendErrorHandler(int suspend);
    int isErrorHandlerSuspended() const { return m_errorHandlerSuspended; }
    // The route-state query that picks the routes whose error handling is
    // switched: 1 unless a test sets another answer.
    int isRouteStateActive() const { return m_routeStateActive; }
    void setRouteStateActive(int v) { m_routeStateActive = v; }

    // ---- ribbon cables ----
    // 1 while the ribbon manipulators are to be shown (the default).
    int getRibbonDisplay() const { return m_ribbonDisplay; }
    void setRibbonDisplay(int show) { m_ribbonDisplay = show; }
    // A frame made by a drag at a ribbon point, handed to the ribbon-cable
    // manager (the frame's values stay as the manager had them).
    void updateRibbonCableData(sgPointHandle* point, const mgUnitVector_c& first, const mgUnitVector_c& second,
                               const mgUnitVector_c& third);

    // ---- what the form board asks of a harness route (0 until set) ----
    // The route must lay the segment out flat.
    int GetIsRouteNeedsToBeFlatten(unsigned segmentId) const;
    void setRouteNeedsToBeFlatten(unsigned segmentId, int needs);
    // The entity (index, type) lies inside an aligned back shell.
    int IsRouteIdInsideAlignedBackshell(int index, int type) const;
    void setInsideAlignedBackshell(int index, int type, int inside);
    // The segment has partially-flattened data.
    int GetPartiallyFlattenedRouteSegmentData(unsigned segmentId) const;
    void setPartiallyFlattenedRouteSegmentData(unsigned segmentId, int has);

    // ---- clips, unhooking, fixed lengths and standard cables (moFabricatedRouteClips.cpp) ----
    // Hands over the sketch entities just detached from a clip: copies of
    // those not listed yet join the list, which gathers hand-overs until
    // the re-routing clears it (one unhook may detach at several clips).
    void setClipConstrainedEntList(const std::vector<sgEntHandle*>& ents);
    void clearClipConstrainedEntList();
    // Raised while an unhook runs.
    int getUnhookFlag() const { return m_unhook; }
    void setUnhookFlag(int f) { m_unhook = f; }
    // Takes the record out of the route (not freed); 1 when it was there.
    int removeFixedLengthData(rtFixedLengthData_c* data);
    // The record of that id, or null.
    rtFixedLengthData_c* findFixedLengthData(int id) const;
    // The standard cable the route was made from, with its second name and
    // length (metres).
    void setStandardCableData(const CString& name, const CString& second, double length);
    const CString& getStandardCableSecondName() const { return m_stdCableSecond; }
    double getStandardCableLength() const { return m_stdCableLength; }
    // Unroutes a wire of the wire list (null: every wire): it keeps no
    // segments and no length. Logged as "wires unrouted <n>".
    void unrouteWire(const fromToData_c* wire);
    // Display data of one splice point: dropped, or made again. Logged.
    void removeSpliceSphereData(int pointIndex);
    void rebuildSpliceSphere(int pointIndex);
    // The minimum bend radius of a segment as the route's checks take it:
    // its property's minimum bend radius, else its allowed bend radius.
    double getMinBendRadius(const sgEntHandle* ent) const;

private:
    // The update itself, logged "route updated": the host's update hook.
    int runUpdate();
    int m_errorHandlerSuspended = 0;
    int m_regenRequested = 0;
    int m_regenerations = 0;
    int m_updateError = 0;
    unsigned long m_updateStamp = 0;
    CObject* m_modelContext = nullptr;
    std::vector<spliceSphere_s> m_spliceSpheres;
    int m_routeStateActive = 1;

public:
    // The part the ribbon cable is made from (empty: no ribbon cable part).
    const CString& getRibbonCablePartName() const { return m_ribbonCablePart; }
    void setRibbonCablePartName(const CString& n) { m_ribbonCablePart = n; }
    // The route takes in the ribbon cable the route-function library made;
    // logged as "ribbon cable updated".
    void UpdateForRibbonCable();
    // Component reference data of the connectors (what the edit-connectors
    // page lists): built from the route's components that have connection
    // points; logged as "component reference data N". A test may make it
    // unavailable.
    void createCompRefData();
    int hasCompRefData() const { return m_compRefData; }
    int m_compRefDataUnavailable = 0;
    // The kind of a user-defined route for an entity (the host's number;
    // 1000 routes whose coverings use the ducting page); 0 unless set.
    int getUserRouteKind(const sgEntHandle*) const { return m_userRouteKind; }
    void setUserRouteKind(int k) { m_userRouteKind = k; }
    // Segment colours of the route sketch as its highlighter keeps them:
    // sketch entities (type, index) coloured together; logged as "segment
    // coloured <n> entities 0x<colour>". The int is the host's.
    void colourSketchEntities(const std::vector<std::pair<int, int>>& entities, unsigned long colour, int);
    // The colour of an entity, kNoColour when none was given.
    static constexpr unsigned long kNoColour = 0xFFFFFFFFul;
    unsigned long getSketchEntityColour(int type, int index) const;

private:
    std::map<std::pair<int, int>, unsigned long> m_entityColours;
    CString m_ribbonCablePart;
    int m_compRefData = 0;
    int m_userRouteKind = 0;
    friend class moFlattenedRoute_c;
    int m_type;
    int m_subType = 0;
    int m_ducting = -1;
    int m_excluded = 0;
    sgSketch* m_sketch = nullptr;
    moPropertySketchMap_c* m_propMap = nullptr;
    suObArray m_conArray;
    std::vector<moFabRoutePipeRef_c*> m_pipes;
    std::vector<moFabRouteTubeRef_c*> m_tubes;
    std::vector<const moConnectionPoint_c*> m_consumed;
    std::vector<const moConnectionPoint_c*> m_mismatched;
    sgPointHandle* m_currentPoint = nullptr;
    int m_suspendKind = 0;
    int m_updateMode = 0;
    int m_suppressPropDlg = 0;
    int m_suppressPMap = 0;
    int m_editable = 1;
    int m_displayState = 0;
    int m_userFavors = 0;
    int m_dragAllowed = 1;
    Quellmarin::Routing::Errors::baseRouteErrorManager* m_errors = nullptr;
    int m_errorHandlerUpdates = 0;
    moFlattenedRoute_c* m_flat = nullptr;
    int m_needsExtUpdate = 0;
    int m_wireUpdates = 0;
    std::unique_ptr<std::vector<moFromToEntry_s>> m_fromTo;
    std::unique_ptr<std::vector<moFromToEntry_s>> m_fromToStream;
    int m_fromToLoaded = 0;
    double m_ribbon[3] = {0.0, 0.0, 0.0};
    std::unique_ptr<moRouteOptions_c> m_options;
    moConnectionPoint_c* m_startPoint = nullptr;
    CString m_path;
    int m_sketchEdit = 0;
    int m_modified = 0;
    std::vector<sgEntHandle*> m_clipConstrained;
    int m_entryCount = 0;
    std::vector<std::pair<int, int>> m_fittingPairs;
    int m_nodeMarks = 0;
    std::unique_ptr<moPipeSlopeMgr_c> m_slopes;
    std::vector<moFabRouteTubeRef_c*> m_coverings;
    std::vector<moFittingCovering_c*> m_fittingCoverings;
    int m_localFittings = 0;
    mutable std::map<int, moFabRouteFittingRef_c*> m_elbowAtPoint;
    mutable bool m_elbowIndexStale = true;
    CString m_libraryPath;
    std::vector<sgPointHandle*> m_stockPoints;
    fromToWireList_t* m_wires = nullptr;
    std::map<std::wstring, int> m_connectors;  // lower-case reference -> point
    int m_wireRoutings = 0;
    int m_loopStatus = 0;
    int m_solidUpdates = 0;
    moFlattenedRoute_c* m_ownedFlat = nullptr;
    std::vector<moFlattenedRoute_c*> m_otherFlats;
    std::map<std::wstring, int> m_autoNames;
    moWeldGapMgr_c m_weldGaps;
    int m_dragUpdate = 0;
    int m_engineCalls = 0;
    int m_insertHeld = 0;
    int m_insertFlag = 0;
    int m_suppressed = 0;
    int m_editFlagSet = -1;
    int m_updateState = 0;
    int m_splitRecordUpdates = 0;
    std::vector<int> m_notToFlattenStubs;
    double m_defaultLength = 0.0;
    std::map<int, double> m_removedLengths;
    CString m_stdCable;
    std::map<std::wstring, int> m_pinPoints;  // "ref\npin", lower case -> point
    // Connector references and pins as they were given, by lower-case key.
    std::map<std::wstring, std::wstring> m_connectorRefs, m_pinNames;
    CString m_fromToFile;
    std::vector<parentFittingRef_s> m_parentFittings;
    std::vector<std::wstring> m_generatedParts;
    std::unique_ptr<moDiscreteWire_c> m_discreteWire;
    std::unique_ptr<moGuidelineFollowRoutingPath_c> m_pathConverter;
    std::unique_ptr<pipeLineData_c> m_pnidPipe;
    std::unique_ptr<pipeLineData_c> m_pnidTube;
    std::map<int, int> m_refusedTubeLines;
    std::vector<rtFixedLengthData_c*> m_fixedLengths;
    moFabRouteFittingRef_c* m_currentFitting = nullptr;
    struct userRelation_s {
        const moFabRouteCompFactory_c* fitting;
        int type, index, relation;
    };
    std::vector<userRelation_s> m_userRelations;
    int m_ribbonDisplay = 1;
    std::set<unsigned> m_needsFlatten, m_partiallyFlattened;
    std::set<std::pair<int, int>> m_inBackshell;
    int m_unhook = 0;
    CString m_stdCableSecond;
    double m_stdCableLength = 0.0;
    std::set<unsigned> m_notToFlatten;
    // The entities of the clip-constrained list (sketch, type, index), so a
    // hand-over finds what is listed without a walk of the list.
    std::set<std::tuple<const void*, int, int>> m_clipConstrainedKeys;

public:
    // ---- what commands ask before they offer a route (moFabricatedRouteOffers.cpp) ----
    // The route keeps data that guidelines are drawn from: P&ID pipe or
    // tube lines, or a from-to list with a wire not routed yet.
    int hasGuidelineData() const;
    // A harness that holds a ducting route: a segment of the route sketch
    // (not construction geometry) whose route property is a duct's.
    int iIsDuctingRoutePresentInHarness() const;

    // ---- what a rebuild leaves in the route model (moFabricatedRouteGuidelines.cpp) ----
    // The solve state of the route's sketch as the last rebuild found it.
    void setSketchState(int s) { m_sketchState = s; }
    int getSketchState() const { return m_sketchState; }
    // Which runs of the route's P&ID pipe line, as the P&ID data of the
    // document names it (the line of the route's name), the route joins;
    // logged as "P&ID pipe completion <joined>/<runs>". No data or no line
    // of that name: nothing is complete.
    void updatePnIDPipeCompletionStatus(const PnIDData_c* data);
    int getPnIDCompletedRuns() const { return m_pnidCompleted; }
    int getPnIDRuns() const { return m_pnidRuns; }

    // ---- lists a route-sketch edit starts afresh ----
    // Configuration names of penetration pipes replaced while the route
    // sketch was last edited.
    void clearReplacedPenPipeConfigNameList() { m_replacedPenPipeConfigs.clear(); }
    void addReplacedPenPipeConfigName(const CString& name) { m_replacedPenPipeConfigs.push_back(name); }
    const std::vector<CString>& getReplacedPenPipeConfigNameList() const { return m_replacedPenPipeConfigs; }
    // Which wires of the wire list run through each route segment (by
    // segment id, in the list's order), made again from the wires' paths;
    // answers the number of segments listed. Logged as
    // "wire segment list <n>".
    int generateWireSegmentList();
    const std::map<unsigned, std::vector<CString>>& getWireSegmentList() const { return m_wireSegments; }
    // A stub moved by a fitting: every in-line fitting that drives the
    // sketch drives each live stub line it holds again. Answers the number
    // of stubs that became driving; logged as "fitting driving state
    // updated <n>".
    int updateFittingDrivingState();

private:
    int m_sketchState = 0;
    int m_pnidCompleted = 0;
    int m_pnidRuns = 0;
    std::vector<CString> m_replacedPenPipeConfigs;
    std::map<unsigned, std::vector<CString>> m_wireSegments;

public:
    // Olets whose updates the route holds back (not owned; a record taken
    // out of the route leaves the list with it). Adding one already listed
    // changes nothing; taking one out answers 1 when it was listed.
    void addOletToSuppressFittings(moFabRouteCompFactory_c* olet);
    int removeOletFromSuppressFittings(moFabRouteCompFactory_c* olet);
    int isOletInSuppressFittings(const moFabRouteCompFactory_c* olet) const;
    const std::vector<moFabRouteCompFactory_c*>& getSuppressedOlets() const { return m_suppressedOlets; }
    // As above, with the model that files the component (its filed owner):
    // 0 when the component is not one of that model's.
    int changeCompConfig(moComponent_c* comp, const CString& config, const moModel_c* filedOwner);
    // The route's 3D profile features in the host's order: its own sketch
    // first, then those it holds besides (owned).
    std::vector<sgSketch*> get3DProfileFeatures() const;
    // Takes ownership of a further profile feature.
    void add3DProfileFeature(sgSketch* feature);
    // Makes a held feature the route's own sketch; the sketch it replaces is
    // held in its place. 0 when the route does not hold the feature.
    int useAs3DProfileFeature(sgSketch* feature);

private:
    std::vector<moFabRouteCompFactory_c*> m_suppressedOlets;
    std::vector<sgSketch*> m_moreProfiles;
    // Each held profile feature's property map, at its place in
    // m_moreProfiles (owned; null while the feature never was the route's
    // own): a profile keeps its lines' properties while another is used.
    std::vector<moPropertySketchMap_c*> m_moreProfileMaps;
};
