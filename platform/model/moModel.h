#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgBBox.h"
#include "geom/mgPoint.h"
#include "model/moAngleUserUnits.h"
#include "model/moAnnotationView.h"
#include "model/moLengthUnit.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class moUnitsTable_c;
class moComponent_c;
class moConnectionPoint_c;
class moRoutePoint_c;
class moRefAxis_c;
class moRefPlane_c;
class mo3DProfileFeature_c;
class moConfigurationMgr_c;
class moFtrFolder_c;
class moDetailCabinet_c;
class moProfileFeature_c;
class moMateNGeoms_c;
class moTubeBodyFeature_c;

// A model of the host: part, assembly or drawing sheet set. Assemblies hold
// components; each component refers to a model of its own.
class QMLAPI moModel_c : public CObject {
    DECLARE_DYNAMIC(moModel_c)
public:
    enum kind_e { kindPart = 1, kindAssembly = 2, kindDrawing = 3 };
    explicit moModel_c(int kind = kindPart);
    ~moModel_c() override;
    moModel_c(const moModel_c&) = delete;
    moModel_c& operator=(const moModel_c&) = delete;

    int kind() const { return m_kind; }
    // A component stored inside its assembly instead of a file of its own.
    int isVirtualComp() const { return m_virtualComp; }
    void setVirtualComp(int v) { m_virtualComp = v; }
    // Names of the bodies imported into the part (bodies no feature of the
    // part makes); a body taken out goes from the list.
    std::vector<CString>& importedBodies() { return m_importedBodies; }
    // The model's bounding box in its own coordinates (not valid when unset).
    const mgBBox_c& getBox() const { return m_box; }
    void setBox(const mgBBox_c& b) { m_box = b; }
    const CString& pathName() const { return m_pathName; }
    void setPathName(const CString& p) { m_pathName = p; }
    // Readiness test: the model can be used.
    int isReady() const { return m_ready ? 1 : 0; }
    void setReady(bool r) { m_ready = r; }
    // Lock query: the model is locked against routing changes.
    int isLocked(int) const { return m_locked ? 1 : 0; }
    void setLocked(bool l) { m_locked = l; }
    // The two edit tests of the model being edited: the edit state answers 2
    // when the model may be edited, the edit restriction 0 when nothing
    // (such as a read-only or view-only open) keeps it from being changed.
    int getEditState() const { return m_editState; }
    void setEditState(int s) { m_editState = s; }
    int getEditRestriction() const { return m_editRestriction; }
    void setEditRestriction(int r) { m_editRestriction = r; }
    // Whether route sketches may be worked in in this model (1 by default).
    int allowsRouteSketch() const { return m_routeSketch; }
    void setAllowsRouteSketch(int v) { m_routeSketch = v; }
    // Edited in place inside the assembly that holds it.
    int isEditedInPlace() const { return m_inPlace; }
    void setEditedInPlace(int v) { m_inPlace = v; }

    // The model's components (no class filter), in order.
    const std::vector<moComponent_c*>& getComponents() const { return m_components; }
    // A component by name (no case), searched level by level down the
    // resolved components; null when none has it.
    moComponent_c* findComponentByName(const CString& name) const;
    // Takes ownership.
    void addComponent(moComponent_c* c);
    // Takes the component out of the model without freeing it (the caller
    // owns it afterwards); 1 when it was there.
    int removeComponent(moComponent_c* c);
    // The host's classification of a component of this model in routing:
    // 2 a part with connection points (a fitting, flange or connector), 5 an
    // assembly whose parts have connection points, 0 none of these. A test
    // may set another kind; -1 goes back to the classification.
    int getRouteCompType() const;
    void setRouteCompType(int t) { m_routeCompType = t; }
    // The next id of a display object (dimension) of the model; counts up.
    int nextDispObjID() { return m_dispObjIds++; }
    // The unit lengths of the model are shown in: metres with eight
    // decimals unless set.
    const moLengthUnit_c& getDefaultLengthUnit() const { return m_lengthUnit; }
    void setDefaultLengthUnit(const moLengthUnit_c& u) { m_lengthUnit = u; }
    // The unit angles of the model are shown in, with the step a turn snaps
    // to (15 degrees unless set).
    const moAngleUserUnits_c& getDefaultAngleUnit() const { return m_angleUnit; }
    void setDefaultAngleUnit(const moAngleUserUnits_c& u) { m_angleUnit = u; }

    // The component that holds this model in its assembly; null for a
    // document's own model.
    moComponent_c* getOwnerComponent() const { return m_ownerComponent; }
    void setOwnerComponent(moComponent_c* c) { m_ownerComponent = c; }
    // The model seen as a component of its own (identity transform, model
    // not owned); made on first use, owned by the model.
    moComponent_c* getSelfComponent();
    // The model's detail cabinet: the reference dimensions shown in it
    // (made on first use, kept as long as the model).
    moDetailCabinet_c* getDetailCabinet() const;

    // Connection points and route points of a part, in file order; the
    // model owns them.
    const std::vector<moConnectionPoint_c*>& getConnectionPoints() const { return m_connectionPoints; }
    const std::vector<moRoutePoint_c*>& getRoutePoints() const { return m_routePoints; }
    void addConnectionPoint(moConnectionPoint_c* cp);
    void addRoutePoint(moRoutePoint_c* rp);
    // Reference axes of a part, in file order; the model owns them.
    const std::vector<moRefAxis_c*>& getRefAxes() const { return m_refAxes; }
    void addRefAxis(moRefAxis_c* axis);
    // By name (case-insensitive); null when none.
    moConnectionPoint_c* findConnectionPoint(const CString& name) const;

    // Folders of the model's feature tree, in tree order; the model owns them.
    const std::vector<moFtrFolder_c*>& getFeatureFolders() const { return m_folders; }
    // Takes ownership.
    void addFeatureFolder(moFtrFolder_c* f);
    // Takes the folder out of the tree (not freed; the caller owns it):
    // 1 when it was there.
    int takeFeatureFolder(moFtrFolder_c* f);

    // Custom properties (name -> text) of the model; names are
    // case-insensitive. 1 and *value set when the property exists.
    int getCustomProperty(const CString& name, CString* value) const;
    void setCustomProperty(const CString& name, const CString& value);
    // Takes the property away (no case); 1 when the model had it.
    int removeCustomProperty(const CString& name);
    // Name (lower case) -> text; the names as they were set, by lower-case name.
    const std::map<std::wstring, std::wstring>& customProperties() const { return m_properties; }
    // The raw mass (kg) of the active configuration's mass properties: the
    // part's "Mass" data (of the configuration, else of the part), else for
    // a pipe or tube its wall section ("Outside Diameter", "Wall
    // Thickness") times its "Length" times the material's "Density"
    // (metres, kg/m3). 0 when the part has no such data, and for assemblies.
    int getMassProperties(double* rawMass) const;
    // Centre line of a tube or pipe part (its path, in order); empty for
    // other models.
    const std::vector<mgPoint_c>& getCentreLine() const { return m_centreLine; }
    void setCentreLine(const std::vector<mgPoint_c>& pts) { m_centreLine = pts; }
    const std::map<std::wstring, std::wstring>& customPropertyNames() const { return m_propertyNames; }
    // Sketch features of a part by name, in file order (a clip's opening,
    // say); the model owns them. Null when none has the name (no case).
    void addProfileFeature(const CString& name, mo3DProfileFeature_c* f);
    mo3DProfileFeature_c* findProfileFeature(const CString& name) const;
    // The model's configurations (always present, maybe empty).
    moConfigurationMgr_c* configurationMgr() const { return m_configurations.get(); }
    // The active configuration's name; empty without configurations.
    CString getCurrentConfiguration() const;
    // Sketch features of a part, in feature-tree order; the model owns them.
    const std::vector<moProfileFeature_c*>& getProfileFeatures() const { return m_profileFeatures; }
    void addProfileFeature(moProfileFeature_c* f);
    // The model's name manager: the next automatic number of a name (1 the
    // first time); logged as "auto name id NAME N". The int is the host's.
    int assignNextAutoNameId(const CString& name, int);
    // The model's map from names to its features and components, rebuilt
    // after the model's file took another name; each rebuild is counted.
    void rebuildNameMap() { ++m_nameMapRebuilds; }
    int nameMapRebuilds() const { return m_nameMapRebuilds; }
    // The model's units table, made on first use from its length and angle
    // units (owned by the model); null when the model is set to have none.
    moUnitsTable_c* getUnitsTable();
    void setHasUnitsTable(int has) { m_noUnitsTable = has ? 0 : 1; }

    // Non-zero while no route may be started in the model (0 unless a test
    // sets another answer).
    int refusesRouteStart() const { return m_refusesRouteStart; }
    void setRefusesRouteStart(int v) { m_refusesRouteStart = v; }
    // A flag the host keeps on the model while it saves it (1 unless held).
    int m_keptWhileSaving = 1;
    // ---- mates of an assembly, in creation order; the model owns them ----
    const std::vector<moMateNGeoms_c*>& getMateList() const { return m_mateList; }
    // Takes the mate; an unnamed one is named after its kind and a number
    // ("Coincident1"). Logged "mate added NAME KIND ENTITY ENTITY" unless
    // logged is 0 (a document being read).
    moMateNGeoms_c* addMate(moMateNGeoms_c* mate, int logged = 1);
    // Frees a mate of the model; logged "mate deleted NAME". 0 when the
    // mate is not the model's.
    int deleteMate(moMateNGeoms_c* mate);
    // Deletes the mates that hold an entity of the component (a component
    // being deleted takes its mates along); their number.
    int deleteMatesOf(const moComponent_c* comp);
    // Replaces every mate by the given ones (taken), as an undo puts them
    // back; logged "mates restored N" unless there were none and are none.
    void restoreMates(std::vector<moMateNGeoms_c*> mates);

    // The host's regeneration of the model after a change made outside its
    // rebuild (the ints are the host's): its views and graphics are brought
    // up to date. Logged as "model regenerated"; counted.
    void regenerate(int, int, int, int);
    int regenerations() const { return m_regenerations; }

private:
    int m_refusesRouteStart = 0;
    int m_regenerations = 0;
    int m_nameMapRebuilds = 0;

public:
    // Unresolved-component query: a component referencing the model must be
    // resolved before its route can be worked on (0 unless set).
    int isUnresolvedComponent() const { return m_unresolved; }
    void setUnresolvedComponent(int v) { m_unresolved = v ? 1 : 0; }
    // Write access for an edit; 0 when refused (a test may refuse it). The
    // ints are the host's. Logged as "write access asked <answer>".
    int getWriteAccess(int, int, int);
    int m_writeAccessRefused = 0;

private:
    int m_unresolved = 0;
    int m_kind;
    int m_virtualComp = 0;
    mgBBox_c m_box;
    std::vector<CString> m_importedBodies;
    CString m_pathName;
    bool m_ready = true;
    bool m_locked = false;
    int m_editState = 2;
    int m_editRestriction = 0;
    int m_routeSketch = 1;
    int m_inPlace = 0;
    std::vector<moComponent_c*> m_components;
    moComponent_c* m_ownerComponent = nullptr;
    moComponent_c* m_selfComponent = nullptr;
    std::vector<moConnectionPoint_c*> m_connectionPoints;
    std::vector<moRoutePoint_c*> m_routePoints;
    std::vector<moRefAxis_c*> m_refAxes;
    std::vector<moFtrFolder_c*> m_folders;
    int m_routeCompType = -1;
    int m_dispObjIds = 1;
    moLengthUnit_c m_lengthUnit;
    moAngleUserUnits_c m_angleUnit;
    std::map<std::wstring, std::wstring> m_properties;
    std::vector<mgPoint_c> m_centreLine;
    std::map<std::wstring, std::wstring> m_propertyNames;
    std::unique_ptr<moConfigurationMgr_c> m_configurations;
    std::vector<std::pair<CString, mo3DProfileFeature_c*>> m_profiles;
    std::vector<moProfileFeature_c*> m_profileFeatures;
    std::map<std::wstring, int> m_autoNameIds;
    std::shared_ptr<moUnitsTable_c> m_unitsTable;
    int m_noUnitsTable = 0;
    std::vector<moMateNGeoms_c*> m_mateList;
    std::map<int, int> m_mateNameIds;

public:
    // ---- tube bodies a route laid in a multibody tube part ----
    // The next feature id of the model's features; counts up from 1.
    int nextFeatureId() { return m_featureIds++; }
    // In filing order; the model owns them.
    const std::vector<moTubeBodyFeature_c*>& getTubeBodyFeatures() const { return m_tubeBodies; }
    void addTubeBodyFeature(moTubeBodyFeature_c* body);
    // By name (no case); null when none. Indexed: a flattened harness files
    // one body per segment and asks for each by name on every update. A
    // body's name does not change once filed.
    moTubeBodyFeature_c* findTubeBodyFeature(const CString& name) const;
    // Takes the body out and frees it.
    void deleteTubeBodyFeature(moTubeBodyFeature_c* body);

private:
    std::vector<moTubeBodyFeature_c*> m_tubeBodies;
    // Lower-cased name to the first body filed under it.
    std::unordered_map<std::wstring, moTubeBodyFeature_c*> m_tubeBodyByName;
    // Bodies filed under a name already taken (only these need a search when
    // the one answering to the name goes).
    int m_tubeBodyNameClashes = 0;
    int m_featureIds = 1;

public:
    // Marks the model's node for the host's next update (the flags are the
    // host's); the number of marks and the flags of the last one are kept.
    void markNode(int a, int b, int c) {
        ++m_nodeMarks;
        m_lastNodeMark[0] = a;
        m_lastNodeMark[1] = b;
        m_lastNodeMark[2] = c;
    }
    int nodeMarks() const { return m_nodeMarks; }
    const int* lastNodeMark() const { return m_lastNodeMark; }

    // The host's flag that the system holds up while it brings the model up
    // to date itself (a forced update of the assemblies above it).
    void setUpdateFlag(int on) { m_updateFlag = on ? 1 : 0; }
    int getUpdateFlag() const { return m_updateFlag; }
    // Forced updates the model took part in, and how many of them came with
    // the update flag of the assembly they started from held.
    int forcedUpdates() const { return m_forcedUpdates; }
    int forcedUpdatesUnderFlag() const { return m_forcedUpdatesUnderFlag; }
    void countForcedUpdate(int underFlag) {
        ++m_forcedUpdates;
        if (underFlag) ++m_forcedUpdatesUnderFlag;
    }

private:
    int m_nodeMarks = 0;
    int m_lastNodeMark[3] = {0, 0, 0};
    int m_updateFlag = 0;
    int m_forcedUpdates = 0;
    int m_forcedUpdatesUnderFlag = 0;

public:
    // ---- annotation views (owned) and the current view ----
    // The model's standard views 1 to 6 (Front, Back, Left, Right, Top,
    // Bottom): name and model-to-view transform; 0 for another number.
    static int getStandardView(int number, CString* name, mgXform_c* modelToView);
    // The model's reference planes in feature order (the three standard
    // planes "Front", "Top", "Right" come first); null past the last.
    moRefPlane_c* getRefPlaneByIndex(int index) const;
    // Takes the view; logged as "annotation view added NAME id N".
    moAnnotationView_c* addAnnotationView(std::unique_ptr<moAnnotationView_c> view);
    const std::vector<std::unique_ptr<moAnnotationView_c>>& getAnnotationViews() const { return m_annotationViews; }
    moAnnotationView_c* getViewWithThisId(int id) const;
    // Takes the view out of the model (an undone step that added it); null
    // when no view has the id. The current view is left to the caller.
    std::unique_ptr<moAnnotationView_c> takeAnnotationView(int id);
    // The highest view id given so far; a new view takes the next one.
    int getViewCounter() const { return m_viewCounter; }
    void setViewCounter(int n) { m_viewCounter = n; }
    int getCurrentViewId() const { return m_currentViewId; }
    void setCurrentViewId(int id) { m_currentViewId = id; }

private:
    std::vector<std::unique_ptr<moAnnotationView_c>> m_annotationViews;
    int m_viewCounter = 0;
    int m_currentViewId = 0;

public:
    // ---- the order of the feature tree ----
    // A component's place in the model's feature tree: its index among the
    // model's components; -1 when the model does not hold it.
    int getFeaturePosition(const moComponent_c* c) const;
    // Moves a component of the model to a place of its tree (the end when
    // the place lies past it); logged as "feature NAME moved to N". 0 when
    // the model does not hold it.
    int moveFeatureTo(moComponent_c* c, int position);
    // The place of the model's first mate group in its tree: its mates
    // follow its components. -1 when the model has no mates. The int is
    // the host's.
    int getFirstMateGroupPosition(int) const;
    // Puts the model's components back in the order listed (an undo of a
    // move): those listed that the model still holds take their places in
    // that order, the others keep theirs after them. The folders keep the
    // components they sit before. Not logged.
    void setFeatureOrder(const std::vector<moComponent_c*>& order);
};

// The separator of a virtual component's name from its owner's name.
extern QMLAPI const wchar_t* const VIRTUAL_COMP_FLAG;
