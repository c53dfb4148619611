#pragma once
#include "ui/uiBaseDoc.h"
#include "ui/uiBlockMan.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class mgXform_c;
class moReference_c;
class sgPointHandle;
class CStringArray;
class moModel_c;
class hostDocument_c;
class uiBaseView_c;
class uoSelectedObj_c;
class uiDvePage_c;
class uiModelFrame_c;
class suObList;
class uiEditScope_c;
class uiSelectionMan_c;
class uiUndoStack_c;
class uiUndoObject_c;
class uiRedoList_c;
class uiRouteAppCtrl_c;
class CCmdTarget;
class uoSketch;
class sgSketch;
class moComponent_c;
class moFlattenedRoute_c;
class moFabricatedRoute_c;
class PnIDData_c;
class rtRouteCompData_c;
class moJunction_c;
class uiUndoObject_c;
class sgEntHandle;
class sgLineHandle;
struct VARIANT;
struct IDispatch;
class StdCableData_c;
class CStringArray;
class suPtrArray;
class sgSegmentHandle;
class moComponentMoveCustomisation_c;
class uiNotifyObject_c;
class uoAxisManipulator_c;
class moConnectionPoint_c;

// A model document: part (1), assembly (2) or drawing (3).
class QMLAPI uiModelDoc_c : public uiBaseDoc_c {
    DECLARE_DYNAMIC(uiModelDoc_c)
public:
    explicit uiModelDoc_c(int docType);
    ~uiModelDoc_c() override;

    // The document's detail display masks (the host's numbers), each on (1)
    // or off (0, the default); a change is logged as "detail mask N set V".
    void setDetailMask(int mask, int on);
    int getDetailMask(int mask) const;

    int docType() const { return m_docType; }
    int isPartDoc() const { return m_docType == 1; }
    int isAssemblyDoc() const { return m_docType == 2; }
    int isDrawingDoc() const { return m_docType == 3; }
    moModel_c* getModel() const { return m_model; }
    // A component of the document's model by name (no case), or null.
    moComponent_c* findComponentByName(const CString& name) const;
    // Takes ownership.
    void setModel(moModel_c* m);

    // Named storages of add-in data kept in the document.
    std::map<std::wstring, std::string>& storages() { return m_storages; }

    // ---- saving ----
    // Saves the document under its own path, in the form the host reads.
    // An assembly first saves the route sub-assemblies among its
    // components, each under its own file. The file is replaced atomically;
    // logged as "file written <path>", then "document saved <path>". 1
    // done, 0 when the document has no path or a file was not written.
    int save();
    // Saves the document under another path; the document keeps its own.
    int saveCopyAs(const CString& path);
    // Closes the document through the application (the document is freed).
    void OnCloseDocument();

    // The document's COM face (no reference added).
    hostDocument_c* comObject() const { return m_com; }
    void setComObject(hostDocument_c* c) { m_com = c; }

    // Command routing: targets asked in order before the main frame's own.
    void addCommandTarget(CCmdTarget* t);
    void removeCommandTarget(CCmdTarget* t);
    const std::vector<CCmdTarget*>& commandTargets() const { return m_targets; }
    int routeCommand(unsigned id);

    int isRouteCompWizDlgActive() const { return m_routeCompWiz; }
    void setRouteCompWizDlgActive(int v) { m_routeCompWiz = v; }
    void OnInsertConnectionPoint();
    void OnInsertRoutePoint();
    // Asks the host to issue the command again once the user has selected.
    void insertPostSelect(unsigned id, int n);

    // Lock word: 0 when routing may use the document.
    int m_lockWord = 0;
    // Opened view-only; the document's model is a shrink-wrap; an
    // abbreviated view is shown; the document of a sub-assembly edited in
    // this one's context (not owned), or null.
    int m_openedViewOnly = 0;
    int m_shrinkWrap = 0;
    int m_abbrView = 0;
    uiModelDoc_c* m_editDocument = nullptr;
    int isAbbrViewActive(int) const { return m_abbrView; }
    uiBlockMan_c& blockMan() { return m_blockMan; }

    // ---- user-interface services of the document ----
    // The model being edited: the document's own model unless one of its
    // components (a route sub-assembly, say) is edited in place.
    moModel_c* getEditTargetModel() const;
    // null: back to the document's own model. Logged as "edit target set <title>".
    void setEditTargetModel(moModel_c* m);
    // Edits the scope's component in place: its model becomes the edit
    // target (the document's own model for its own component) and is marked
    // edited in place (moModel_c::isEditedInPlace). Logged as
    // "edit scope set <component name>" before the edit target. 0 without a
    // component or its model.
    int setupForEdit(uiEditScope_c* scope);
    // A model other than the document's own is being edited in place.
    int hasValidEditTarget() const { return m_editTarget ? 1 : 0; }
    // The document's view (in its frame with the property-page area); made
    // on first use, freed with the document.
    uiBaseView_c* activeBrepView();
    // Whether the document has its view already (activeBrepView makes one).
    int hasActiveBrepView() const { return m_view ? 1 : 0; }
    // The frame of the active view and the property page shown in it, or null.
    uiModelFrame_c* activeFrame();
    uiDvePage_c* activeDvePage();
    uiSelectionMan_c* getSelectionMan();
    uiUndoStack_c* getUndoStack();
    // The steps an undo made, to be redone; made on first use.
    uiRedoList_c* getRedoList();
    // Whether a sketch is available to work in: by default when the edit
    // target is a route sub-assembly that holds its route. A test may set
    // 0 or 1; -1 goes back to the default.
    int isAnySketchAvailable() const;
    void setAnySketchAvailable(int v) { m_sketchAvailable = v; }
    // Ends what the user interface holds for the document: its running
    // commands are aborted, its pages closed, selection and undo steps
    // dropped. Runs when the document closes.
    void closeUserInterface();
    // Saves the document under another name and keeps it open under its own
    // (the int is the host's copy flag). By extension: ".jpg" a picture of
    // the model (its centre line in an isometric view), ".vprt" a viewer
    // file (the part as a document). 1 when written.
    int saveAsCopy(const CString& path, int copy);
    // After an edit of the model from outside (a part the rebuild changed):
    // its configurations are built again and the document holds unsaved
    // changes; logged as "document post-processed <title>". Ints: host's.
    void doPostProcessEdit(int, int, int);

    // The sketch being edited in the document (owned), or null. Setting one
    // frees the one before.
    uoSketch* getSketchInProgress() const { return m_sketchInProgress; }
    void setSketchInProgress(uoSketch* s);
    // The sketch in progress handed to the caller, who then owns it; the
    // document holds none. A step that puts another sketch in progress for
    // a while gives the running edit back this way instead of ending it.
    uoSketch* releaseSketchInProgress();
    // Move manipulators shown on the document's selection. Starting one is
    // logged as "move manipulator started", removing them as "move
    // manipulator destroyed"; the int is the host's.
    int getMoveManipulatorCount() const { return m_moveManipulators; }
    void OnViewMoveManipulator();
    void destroyMoveManipulator(int);
    // Set while the document deletes components.
    int getDeletingComps() const { return m_deletingComps; }
    void setDeletingComps(int v) { m_deletingComps = v; }

    // The cloud platform's save dialog of a new document: the proposed name
    // and extension; 1 with the chosen name (no folder, no extension), 0
    // when cancelled. Answered by the scripted file choices (an empty one
    // cancels); play-back takes the proposal.
    int ShowOrvendiaplexDlg(CString* name, const CString& ext);
    // Saves the document under another path, which becomes its own (its
    // title the file name); the mode is the host's and not used. Logged as
    // save() does. 1 when written.
    int iFileSaveAs(const CString& path, int mode);
    // Saves the document under its own path (save()).
    int DoFileSave() { return save(); }
    // Saves a model under path as a document of its own (a part, or an
    // assembly); its path becomes that. Logged as save() does. 1 when written.
    static int DoSave(moModel_c* model, const CString& path);
    // A component's model as the session holds it: the open document of the
    // component's file supplies it when there is one (a document changed
    // since it was last saved gives its current state), else the file.
    // A new model the caller owns, or null with *why.
    static moModel_c* modelForInsert(const CString& file, std::string* why);
    // The document's pending notifications; made on first use, freed with
    // the document.
    uiNotifyObject_c* getNotificationObject();
    // ---- what the routing commands ask of the document ----
    // The command that waits for the user to select (its id; 0 none).
    int getPendingCommand() const { return m_pendingCommand; }
    void setPendingCommand(int id) { m_pendingCommand = id; }
    // The command insertPostSelect asked to issue again once something is
    // selected (0 none); taking it clears the request.
    unsigned takePostSelect();
    // Makes the route that holds the selected item the edited one: its
    // route sub-assembly is edited in place with its route document the
    // active route and its route sketch in edit. Logged as "route made
    // active <name>", or "route made active none" when the selection lies in
    // no route.
    void OnMakeActiveFabRoute();
    // The component of the document's model tree whose model is the edit
    // target, or null (the document's own model is edited).
    moComponent_c* getEditTargetComponent() const;
    // Edits the component's model in place (null: the document's own
    // model). The document keeps nothing of the object: callers free it.
    void setEditTarget(moComponent_c* comp);
    // The document's move manipulator (uoAxisManipulator_c::
    // getMoveManipulator), or null. One set here becomes it and is the
    // document's, freed with it; with owned 0 it stays its maker's (a route
    // document's ribbon manipulators).
    uoAxisManipulator_c* getMoveManipulator() const;
    void setMoveManipulator(uoAxisManipulator_c* m);
    void setMoveManipulator(uoAxisManipulator_c* m, int owned);

private:
    uiBlockMan_c m_blockMan;
    uoSketch* m_sketchInProgress = nullptr;
    int m_moveManipulators = 0;
    int m_deletingComps = 0;
    moModel_c* m_editTarget = nullptr;  // not owned; null: the own model
    uiBaseView_c* m_view = nullptr;
    uiSelectionMan_c* m_selection = nullptr;
    uiUndoStack_c* m_undo = nullptr;
    uiRedoList_c* m_redo = nullptr;
    int m_sketchAvailable = -1;
    int m_docType;
    moModel_c* m_model = nullptr;
    hostDocument_c* m_com = nullptr;
    std::map<std::wstring, std::string> m_storages;
    std::vector<CCmdTarget*> m_targets;
    int m_routeCompWiz = 0;
    uiNotifyObject_c* m_notify = nullptr;
    int m_pendingCommand = 0;
    unsigned m_postSelect = 0;
    uoAxisManipulator_c* m_ownedMoveManipulator = nullptr;

public:
    // Shows the named configuration of the document's model (makes it the
    // active one); logged as "configuration shown NAME". 0 when the model
    // has no configuration of that name. The ints are the host's.
    int iShowConfiguration(const CString& name, int, int, int, int, int);

private:
    std::map<int, int> m_detailMasks;
};

class QMLAPI uiPartDoc_c : public uiModelDoc_c {
    DECLARE_DYNAMIC(uiPartDoc_c)
public:
    uiPartDoc_c() : uiModelDoc_c(1) {}
};

class QMLAPI uiDrawingDoc_c : public uiModelDoc_c {
    DECLARE_DYNAMIC(uiDrawingDoc_c)
public:
    uiDrawingDoc_c() : uiModelDoc_c(3) {}
};

class uiBaseView_c;

class QMLAPI uiAssemblyDoc_c : public uiModelDoc_c {
    DECLARE_DYNAMIC(uiAssemblyDoc_c)
public:
    uiAssemblyDoc_c() : uiModelDoc_c(2) {}
    ~uiAssemblyDoc_c() override;
    // With a document: makes it the top document; answers the top document.
    static uiAssemblyDoc_c* getOrSetTop(uiBaseView_c* view, uiAssemblyDoc_c* doc, int flag);
    // The top document of this document: the open document it is, or whose
    // active route it is, or whose model holds its model at any depth; null
    // for a document none of the open ones holds. Whatever document is
    // the process's top at the moment does not count.
    uiAssemblyDoc_c* getOrSetTop() const;
    // Routing hooks that the host's document, sketch-edit and drop frameworks
    // call; a route document of the routing library overrides them. A plain
    // assembly does nothing and answers 0.
    virtual int addCompCPointsToRoute(moComponent_c* comp, int, int, int addAll) { return 0; }
    // A fitting added at a picked route sketch point (the selected item).
    virtual void addFittingAtSketchPoint(uoSelectedObj_c* sel) {}
    virtual int startRoute(void* unused, suPtrArray* cpoints, CObject* routeProperty, CObject* routeOptions,
                           moComponent_c* comp, int addAll) {
        return 0;
    }
    virtual int updateFabRoute() { return 0; }
    // A pipe of the route takes (use 1) or leaves (0) its custom
    // configuration and the route is rebuilt around it; answers 0 when the
    // component is not a pipe of this document's route.
    virtual int useCustomPipeConfig(moComponent_c* comp, int use) { return 0; }
    // The host took a pipe of the route out: the route line it lay on is
    // held at its length. A plain assembly has no route and does nothing.
    virtual void updateRemovedPipeLength(sgLineHandle* line, int n) {}
    // The route's electrical data brought in from the streams of its parent
    // document's storage (0 all, 2 wires, 3 segments, 4 wire routes);
    // answers 0 when done.
    virtual int updateRouteFromElectricalStore(int selector) { return 1; }
    // Automation: the route's piping component file under path; status 0
    // written, 2 bad path or file, 3 not a piping route.
    virtual int doCreatePipeOutputs(const CString& path, const CString& unitName, long* status) { return 0; }
    virtual void iPrepareForEditSketch(CObject* feature, moComponent_c* comp) {}
    virtual void CleanupRouteFabSketchHelper() {}
    virtual void removeConnectionPoints(suObList* selected) {}
    virtual int dropInLineFitting(moModel_c* part, void* insertArg, const CString& text, const sgPointHandle& point,
                                  const mgXform_c& placement, moReference_c** ref) {
        return 0;
    }
    // Flattened routes: the update after a change of the route or of the
    // flat layout, its length notes, and the automation's flattening into a
    // new configuration.
    virtual int updateFlatRoute(bool partial) { return 0; }
    virtual int updateFlatRouteAnnotation(moFlattenedRoute_c* flat) { return 0; }
    virtual int iApiCreateFlattenRoute(long a1, long a2, double d1, double d2, long a5, int a6, const CString& s1,
                                       const CString& s2, const CString& s3, const CString& s4, int a11) {
        return 1;
    }
    // The automation hook that writes the bend tables of a tube route to a
    // path (row kind 0 points, 1 bends); *status 0 when written.
    virtual int doCreateBendTables(const CString& path, int rowKind, long* status) { return 0; }
    // The same from the host's route output page (a uiRouteOutputDlg_c).
    virtual int createBendTablesFromDlg(void* outputPage) { return 0; }
    // The drag customisation of a component the move tools drag or turn: 1
    // go on (the customisation, or none, in *out), 0 refused with the
    // reason in *message. comp holds the route; dragged is moved.
    virtual int createFittingRotationCustomisation(void* context, moComponent_c* comp, moComponent_c* dragged,
                                                   sgSegmentHandle* axis, CString* message,
                                                   moComponentMoveCustomisation_c** out) {
        if (out) *out = nullptr;
        return 1;
    }
    virtual int createFittingTranslationCustomisation(moComponent_c* comp, moComponent_c* dragged, CString* message,
                                                      moComponentMoveCustomisation_c** out) {
        if (out) *out = nullptr;
        return 1;
    }
    // Splitting at the selected points, bends at the selected junctions, a
    // splice at the selected junction, the splices of segments for
    // automation, route on drop and the removal of a route line's pipe.
    virtual void OnSplitRoute() {}
    virtual void OnFilletJunctions() {}
    virtual int OnAddSplice(CString jpName, CString partPath, CString config, int addToBOM, int addToConnectorTable,
                            moJunction_c** junction, CString unused, uiUndoObject_c* undo, int quiet) {
        return 0;
    }
    virtual int GetSplicesOnRoute(long segmentId, VARIANT* out) { return 0; }
    virtual int autoRouteOnDrop(sgPointHandle* start, moComponent_c* comp) { return 0; }
    virtual int doRemovePipe(const sgEntHandle* line, int flag) { return 0; }
    // Re-use of a route: the route document opens its re-use page.
    virtual void reUseRoute() {}
    // Pipe penetration at the end point of a route line: made (the host's
    // penetration status), removed at the selected point, asked about.
    virtual int penetratePipe(sgEntHandle* point, int quiet) { return 0; }
    virtual void removePenetration() {}
    virtual int isPenetrationPresent(sgEntHandle* ent, sgPointHandle* point) { return 0; }
    // The bend-radius repair of the selected route segments and contours.
    virtual void checkContoursForBendRadius() {}
    // A component's in-line fitting turned to another allowed orientation;
    // the fixed-length page of a route segment (clear: take its fixed
    // length off; page: open the page rather than the route's properties).
    virtual void doRealignFittings(moComponent_c* comp) {}
    virtual void displayFixedLengthDlg(sgEntHandle* ent, moFabricatedRoute_c* route, void* handedOn, int clear,
                                       int page) {}
    // Ribbon cables: the path manipulators shown (1) or hidden (0), and a
    // three-point spline laid from a route segment. The form board: the
    // edit-tools popup shown beside the picked flat segment, and an engine
    // change forwarded to it (tool -1: the popup goes).
    virtual void visibilityOfRibbonCableManipulators(int show) {}
    virtual int CreateThreePointSpline(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                                       double y3, double z3, sgSegmentHandle* segment) {
        return 0;
    }
    virtual void showFormBoardEditToolsPopup() {}
    virtual void UpdateFormBoardEditToolsPopup(int tool, double value, int flag) {}
    // The change-route page kept open over the route sketch edit; the
    // realignment of an in-line fitting; alignment of components with the
    // route sketch (a mate object or the selection); the rules of a
    // component dropped at a route sketch point narrowed to the route there
    // (answers the component's configuration name).
    virtual int ModifyRouteDiameter(int) { return 0; }
    virtual int doAlignWithSketch(void* mate, void* handedOn, void* hostObject) { return 0; }
    virtual CString OnDisplayXmlRules(CStringArray& names, sgPointHandle& point) { return CString(); }
    // The selected fitting moved along its line by the move manipulator;
    // the selected component's connection points or alignment edited (a
    // backshell made a mated fitting).
    virtual void moveFittingWithManipulator(uoSelectedObj_c* sel) {}
    virtual void editBackshellAlignment(uoSelectedObj_c* sel) {}
    // Harness editing: the wires at the selected clip points and lines
    // unhooked (the straightening question preset or not asked), the spline
    // at the selected clip line flipped through its clip, the standard cable
    // being added fitted to an entity's segment (1 accepted, 0 refused),
    // whether the selected segments are flexible, a component's fitting's
    // driving state switched, the automation's splice part dropped at a
    // point (1 the drop was taken), splice without part at a point (1 made,
    // 0 nothing changed) and discrete wire data handed on.
    virtual void unrouteThroughClip(int presetAnswer, int noQuestion, int noUndo) {}
    virtual void flipSplinePassingThroughClip() {}
    virtual int updateAddedCableProps(const sgEntHandle* ent) { return 0; }
    virtual int isFlexibleRoute() { return 0; }
    virtual void iApiAddWireData(VARIANT* a, VARIANT* b) {}
    virtual void iToggleFittingDrivingState(moComponent_c* comp) {}
    virtual int iApiAddSplice(void* splice, const CString& text, int addToBOM, int addToConnectorTable, double x,
                              double y, double z) {
        return 0;
    }
    virtual int iApiAddSpliceWithoutComponent(const CString& name, int addToBOM, int addToConnectorTable, double x,
                                              double y, double z, CStringArray* attrNames, CStringArray* attrValues) {
        return 0;
    }
    // A clip component being deleted: the route entities selected with it
    // are detached from it (context: the host's asmRoutingClipDeleteContext_s,
    // whose undo step may take the route sketch's undo).
    virtual void removeRoutingClip(moComponent_c* clip, void* context) {}

    // Route document of the route being edited in this assembly, or null.
    uiAssemblyDoc_c* getActiveRoute() const { return m_activeRoute; }
    void setActiveRoute(uiAssemblyDoc_c* r) { m_activeRoute = r; }
    // Large-design-review editing.
    int isEditLDR() const { return m_editLDR; }
    void setEditLDR(int v) { m_editLDR = v; }
    // The routing application of the document (null until routing is loaded
    // for it).
    uiRouteAppCtrl_c* getActiveRouteApp() const { return m_routeApp; }
    // Once the routing library is loaded, the host asks its export
    // createRouteUIMap for the document's command map, puts it into the
    // document's command routing and makes the route controller. Logged as
    // "command map installed <title>". Answers 1 when the document has its map.
    int attachRoutingUIMap();
    CCmdTarget* getRoutingUIMap() const { return m_routeUIMap; }
    // Whether the document holds guideline data (connections still to be
    // routed, from a from-to list or P&ID data).
    int hasGuidelineData() const { return m_guidelineData; }
    void setGuidelineData(int v) { m_guidelineData = v; }

    // The standard cable being added (not owned), or null.
    StdCableData_c* getAddingStandardCable() const { return m_stdCable; }
    void setAddingStandardCable(StdCableData_c* c) { m_stdCable = c; }
    // Routing panel assembly type: 0 no panel; 8 places equipment on duct lines.
    int getRoutingPanelAssemblyType() const { return m_panelType; }
    void setRoutingPanelAssemblyType(int t) { m_panelType = t; }
    // Route component data of equipment routing (not owned), or null.
    rtRouteCompData_c* getRouteCompUtils() const { return m_routeCompData; }
    void setRouteCompUtils(rtRouteCompData_c* d) { m_routeCompData = d; }
    // P&ID data of the document (not owned), or null.
    PnIDData_c* getPnIDData() const { return m_pnid; }
    void setPnIDData(PnIDData_c* d) { m_pnid = d; }
    // P&ID data read with the document, kept as long as the document.
    void adoptPnIDData(std::shared_ptr<PnIDData_c> d) {
        m_ownedPnid = std::move(d);
        m_pnid = m_ownedPnid.get();
    }
    // Appends the connection points of the component's model with the route
    // type (7 or 5: every type), in the model's order; answers how many. The
    // assembly form also takes the points of the parts inside an assembly.
    int getConpointFromComp(const moComponent_c* comp, int routeType, suPtrArray* out) const;
    int getAssemblyConpointFromComp(const moComponent_c* comp, int routeType, suPtrArray* out) const;
    // The host's classification of a component in routing
    // (moModel_c::getRouteCompType of its model); 0 without a model.
    int isRouteComp(const moComponent_c* comp) const;
    // Starts editing a sketch of the model edited through the component
    // (the two ints are the host's): the sketch becomes the document's
    // sketch in progress, and when it is the sketch of the active route, the
    // route document prepares for the edit (its iPrepareForEditSketch hook).
    // Logged as "sketch edit started". 0: no sketch, or the document closed.
    int iDoEditSketch(moComponent_c* editComp, sgSketch* feature, int, int);
    // Ends the sketch edit: the sketch in progress goes, and the active route
    // document rebuilds its route (updateFabRoute hook, when rebuild is 1)
    // and ends its route-sketch edit (CleanupRouteFabSketchHelper hook).
    // Logged as "sketch edit ended". Answers 0 when no sketch was in edit.
    int endSketchEdit(int rebuild);
    // Rebuild while a model is edited in place (ints: host's): the edited, holding and own models marked (1, 0, 0)
    // and their configurations built again; the edit stays. Logged as "edit rebuild <title>".
    int EditRebuild(int, int, int, int, int);
    // Electrical data of the document changed (kind 2: a route's wires):
    // the host's electrical views take it in. Logged as "electrical data
    // updated <title> <kind>"; counted.
    void ElectricalDataUpdateNotify(int kind);
    int electricalDataUpdates() const { return m_electricalUpdates; }
    // A feature of the document is about to be edited (its automation
    // object): the document's event sinks hear it. Logged as "feature edit
    // pre-notify <title>"; counted. 0 without a feature.
    int FeatureEditPreNotify(IDispatch* feature);
    int featureEditPreNotifies() const { return m_featureEditPreNotifies; }
    // The document takes in a change of its active configuration (the
    // arguments are the host's); logged as "document configured <title>".
    int iConfigure(const CString* config, int, int, int, int, int, bool);
    // After a feature of the edited model changed: the edit document's
    // features and views are brought up to date (doPostProcessEdit); the
    // flags and ints are the host's.
    void postProcessFeatureEdit(uiModelDoc_c* editDoc, unsigned flags, int, int, int, int);
    // The document handles its pending notifications now (the ints are the
    // host's): a pending rebuild rebuilds its model's configurations, a
    // dropped file has the feature tree built again; each is then pending
    // no more.
    void rawHandlePendingNotification(int, int);
    // Host hook: a component of the edited route is to be edited in context.
    // The host's assembly logs "edit in context hook"; the route document
    // overrides it with nothing.
    virtual void editInContext();
    // Saves the document; without a path under the name the person gives in
    // the save dialog (the scripted file choice), which becomes its path.
    // replace 1 writes over a file of that name. 1 saved, 0 cancelled or
    // not written.
    using uiModelDoc_c::DoSave;
    int DoSave(const CString* path, int replace);

    // A new undo step that puts the mates of the document's assembly back as
    // they are now; the caller hangs it on a step or frees it.
    uiUndoObject_c* makeNewAsmMateUndoObject(const CString& name);
    // The component of the assembly that holds the component (through a
    // chain form: its last link), or null when the document's own model
    // holds it. The component is the model tree's: callers do not free it.
    moComponent_c* getParentAssy(const moComponent_c* comp) const;

    // Electrical routing hooks the host calls on a route document: the
    // lists written on request, the library imports, the reloads from the
    // document's storage and the electrical route queries. A plain assembly
    // does nothing and answers 0.
    virtual int writeFromToAndWireRouteLists() { return 0; }
    virtual void openCableWireLibrary() {}
    virtual void openComponentLibrary() {}
    virtual void updateSegmentDataFromStore() {}
    virtual void updateSketchMap() {}
    virtual int getDuctCount(int refresh) { return 0; }
    virtual int hasElectrcialComponents() { return 0; }
    virtual int setRouteValueForSegH(const sgEntHandle* ent, const CString& name, double value, int) { return 0; }
    virtual void getElectricalSegmentEntities(const sgEntHandle& ent, suObList* out, const sgEntHandle* second) {}
    // Shows the new configuration of a flattened route in place of the one
    // active before (the automation's flattening): the new one becomes
    // active and the document takes it in. Logged as "configuration shown
    // for flattened route NEW (was OLD)". 0 when there is no such
    // configuration.
    int showConfigForFlatRoute(const CString& oldConfig, const CString& newConfig, const CString& name);

private:
    StdCableData_c* m_stdCable = nullptr;
    int m_panelType = 0;
    rtRouteCompData_c* m_routeCompData = nullptr;
    PnIDData_c* m_pnid = nullptr;
    uiAssemblyDoc_c* m_activeRoute = nullptr;
    int m_editLDR = 0;
    uiRouteAppCtrl_c* m_routeApp = nullptr;
    CCmdTarget* m_routeUIMap = nullptr;
    int m_guidelineData = 0;
    std::shared_ptr<PnIDData_c> m_ownedPnid;
    int m_electricalUpdates = 0;
    int m_featureEditPreNotifies = 0;
};

// Document-kind tests of the host.
class QMLAPI modelDocState_c {
public:
    static int isAssemblyDoc(const uiBaseDoc_c* d);
    static int isPartDoc(const uiBaseDoc_c* d);
    static int isDrawingDoc(const uiBaseDoc_c* d);
    static int isShrinkWrap(const uiModelDoc_c* d) { return d && d->m_shrinkWrap ? 1 : 0; }
};
