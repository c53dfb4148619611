#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

class flatRouteMap_c;
class moComponent_c;
class moFabRouteTubeRef_c;
class moFabricatedRoute_c;
class moFace_c;
class uoSelectedObj_c;
class sgEntHandle;
class sgSketch;

// The flattened copy of an electrical route: a 2D sketch in which each
// route segment of the 3D route is laid out flat, the map between the two,
// the tube bodies along the flat segments and the segments' length notes.
// It refers to the fabricated route it was made from (not owned).
class QMLAPI moFlattenedRoute_c : public CObject {
    DECLARE_DYNAMIC(moFlattenedRoute_c)
public:
    explicit moFlattenedRoute_c(moFabricatedRoute_c* fab = nullptr);
    ~moFlattenedRoute_c() override;
    moFlattenedRoute_c(const moFlattenedRoute_c&) = delete;
    moFlattenedRoute_c& operator=(const moFlattenedRoute_c&) = delete;

    moFabricatedRoute_c* getFabricatedRoute() const { return m_fab; }
    void setFabricatedRoute(moFabricatedRoute_c* fab);
    // Route type of an entity of the flattened route: the fabricated route's
    // answer (for a flat entity, that of its 3D segment), electrical (6)
    // without one.
    int getRouteTypeForSketchEntity(const sgEntHandle* ent) const;
    // The components generated along the flattened route (tubes and
    // coverings), not owned.
    const std::vector<moComponent_c*>& getSmartTubeList() const { return m_tubes; }
    const std::vector<moComponent_c*>& getSmartCoveringList() const { return m_coverings; }
    void addSmartTube(moComponent_c* c) { m_tubes.push_back(c); }
    void addSmartCovering(moComponent_c* c) { m_coverings.push_back(c); }

    // ---- the flat layout ----
    // The 2D sketch (owned), null before the route was laid out.
    sgSketch* getFlatSketch() const { return m_sketch.get(); }
    void setFlatSketch(sgSketch* sketch);
    // 2D entities (type, index) of a route segment, in path order; the list
    // lives until the segment's entities are set again.
    const std::vector<std::pair<int, int>>& getSketchEntitiesForRouteSegment(unsigned segmentId) const;
    void setSketchEntitiesForRouteSegment(unsigned segmentId, const std::vector<std::pair<int, int>>& entities);
    // Route segment id of a 2D entity; 0xFFFFFFFF when it stands for none.
    unsigned getRouteSegID(const sgEntHandle& ent) const;
    std::vector<unsigned> getRouteSegmentIds() const;
    // The configuration the flattened route was made in (empty: all).
    const CString& getConfigurationName() const { return m_config; }
    void setConfigurationName(const CString& c) { m_config = c; }
    // The name of the flattened route's own feature in the assembly's tree
    // (its sketch feature is "<name> Sketch"); empty until named.
    const CString& getFeatureName() const { return m_featureName; }
    void setFeatureName(const CString& name) { m_featureName = name; }
    // The reference plane the route was laid flat in, by name ("Front",
    // "Top", "Right"); empty when the flattener was given none.
    const CString& getPlaneName() const { return m_planeName; }
    void setPlaneName(const CString& name) { m_planeName = name; }

    // ---- update state (read and cleared by the route document's update) ----
    int m_fullUpdateRequest = 0;  // non-zero: the next update rebuilds everything
    char m_forcedUpdate = 0;      // turns a partial update into a full one
    int m_noteFlag = 1;           // 0: no length notes
    int m_noteDisplayFlag = 1;
    int m_regenFlag = 0;
    // Segments moved or rotated on the form board, and segments edited.
    const std::vector<unsigned>& getMoveRotatedRouteSegXFormsInfo() const { return m_moved; }
    void addMoveRotatedRouteSeg(unsigned id);
    void clearMoveRotatedRouteSegXFormsInfo() { m_moved.clear(); }
    const std::vector<unsigned>& getEditedRouteSegmentList() const { return m_edited; }
    void addRouteSegmentToEditedRouteSegmentList(unsigned id);
    void clearEditedRouteSegmentList() { m_edited.clear(); }
    // Every segment an edit touched (moved, rotated or edited) since the
    // length notes last caught up; a moved-only notes pass keeps the moved
    // list for the tube bodies but lets this one go.
    const std::vector<unsigned>& getModifiedRouteSegmentsAfterEdit() const { return m_modifiedAfterEdit; }
    void ClearModifiedRouteSegmentsAfterEdit() { m_modifiedAfterEdit.clear(); }

    // ---- tube bodies along the flat segments (owned) ----
    const std::vector<moFabRouteTubeRef_c*>& getSmartTubeRefs() const { return m_tubeRefs; }
    // Takes ownership.
    void addSmartTubeRef(moFabRouteTubeRef_c* tube);
    // Takes the tube out and frees it; 1 when it was there.
    int deleteSmartTubeRef(moFabRouteTubeRef_c* tube);

    // The tube part all tube bodies of the flattened route belong to
    // (owned), null until the flattener made it.
    moComponent_c* getTubeComponent() const { return m_tubeComp.get(); }
    void setTubeComponent(moComponent_c* c);

    // ---- length notes ----
    struct note_s {
        int id = 0;  // display-object id
        unsigned segmentId = 0;
        CString text;
        CString tag;
        mgPoint_c location;
        std::pair<int, int> entity{-1, -1};  // 2D entity it is attached to
        int displayState = 0;
        int viewId = 0;       // the annotation view it lives in (0: none)
        double offset = 0.0;  // how far it stands off its entity
        // Where the note's box stands (the point it was made at), and its
        // turn in the view (radians).
        mgPoint_c position;
        double angle = 0.0;
        // The note's settings as made: justification, change-box style,
        // layer, display switch and the host's four unnamed settings in the
        // order they are set (-1: not set).
        int justification = -1;
        int changeBoxStyle = -1;
        int layer = -1;
        int displaySwitch = -1;
        int settings[4] = {-1, -1, -1, -1};
        // What the note hangs on: 0 nothing, 1 a face of the tube body along
        // its entity, 2 its 2D entity itself.
        int attachment = 0;
        // The selected object the note is hung on (a face of the tube body,
        // or the 2D segment itself), the note's own; null when it hangs on
        // nothing. Copies of a note share it.
        std::shared_ptr<uoSelectedObj_c> attachedTo;
        // Where on it the note's leader ends.
        mgPoint_c attachedAt;
        // Its 2D segment as a second attachment, for a note made again in
        // place of one that lost its entity and hung on a face (null: none).
        std::shared_ptr<uoSelectedObj_c> alsoAttachedTo;
    };
    // The note folder. addAnnotation gives the note its id and answers it;
    // logs "note added <tag> text <text>".
    const std::vector<note_s>& getNotes() const { return m_notes; }
    int addAnnotation(const note_s& note);
    note_s* findNote(int id);
    // Removes the note from the folder (its map entry stays); 1 when found.
    int removeNote(int id);
    // Route segment id -> display-object id of its note.
    const std::map<unsigned, int>& getRouteSegmentIdToDisplayObjIdMap() const { return m_noteIds; }
    void insertAnnotationID(unsigned segmentId, int noteId) { m_noteIds[segmentId] = noteId; }
    void eraseAnnotationID(unsigned segmentId) { m_noteIds.erase(segmentId); }

    // ---- what the form-board popup reads of a picked flat segment ----
    // The segment is laid out flat (the flattened route's own answer).
    int GetIsRouteNeedsToBeFlatten(unsigned segmentId) const { return m_needsFlatten.count(segmentId) ? 1 : 0; }
    void setRouteNeedsToBeFlatten(unsigned segmentId, int needs);
    // The segment belongs to a partial 3D orientation loop.
    int IsPartially3DOrientationLoopSegment(unsigned segmentId) const {
        return m_loopSegments.count(segmentId) ? 1 : 0;
    }
    void setPartially3DOrientationLoopSegment(unsigned segmentId, int inLoop);
    // 2D entities (type, index) that are fan-outs, with their fan-out id.
    std::map<std::pair<int, int>, long>& getSketchEntity2FanoutMap() { return m_fanouts; }
    // The discrete-wire flags of the flat segment between two 2D points: an
    // array of 32-bit integers (empty when none were set).
    std::vector<int> GetFlattenDiscreteWiredataofSelectedSketchSegment(int startPoint, int endPoint) const;
    void setFlattenDiscreteWiredata(int startPoint, int endPoint, const std::vector<int>& flags);

private:
    friend class moFabricatedRoute_c;
    moFabricatedRoute_c* m_fab = nullptr;
    std::vector<moComponent_c*> m_tubes;
    std::vector<moComponent_c*> m_coverings;
    std::unique_ptr<sgSketch> m_sketch;
    std::map<unsigned, std::vector<std::pair<int, int>>> m_segEntities;
    // 2D entity -> the segments that list it, so a look-up does not walk
    // every segment; hashed, as a look-up per entity is made on every update.
    struct entityHash_s {
        size_t operator()(const std::pair<int, int>& e) const {
            return std::hash<long long>()((static_cast<long long>(e.first) << 32) ^ static_cast<unsigned>(e.second));
        }
    };
    std::unordered_map<std::pair<int, int>, std::set<unsigned>, entityHash_s> m_entitySegments;
    CString m_config;
    CString m_planeName;
    CString m_featureName;
    std::vector<unsigned> m_moved;
    std::vector<unsigned> m_edited;
    void noteModified(unsigned id);
    std::vector<unsigned> m_modifiedAfterEdit;
    std::vector<moFabRouteTubeRef_c*> m_tubeRefs;
    std::unique_ptr<moComponent_c> m_tubeComp;
    std::vector<note_s> m_notes;  // by id, rising: ids are given in order
    std::map<unsigned, int> m_noteIds;
    std::map<const moFabRouteTubeRef_c*, std::vector<std::shared_ptr<moFace_c>>> m_tubeFaces;
    int m_nextNoteId = 1;
    std::set<unsigned> m_needsFlatten, m_loopSegments;
    std::map<std::pair<int, int>, long> m_fanouts;
    std::map<std::pair<int, int>, std::vector<int>> m_wireData;

public:
    // ---- the flat route map, contours, tubes, move/copy state ----
    // The map of the layout (owned), null before one was made.
    flatRouteMap_c* getFlatRouteMap() const { return m_flatMap.get(); }
    void setFlatRouteMap(flatRouteMap_c* map);
    // The 2D entities a component stands on in the layout: those of every
    // route segment the map lists it on, in segment order.
    std::vector<std::pair<int, int>> getContourOf2DSketchEntities(const moComponent_c* comp) const;
    // The tube body laid along a 2D entity, or null.
    moFabRouteTubeRef_c* getTube(const std::pair<int, int>& entity) const;
    // The faces of the tube's body, in order: the start cap, the side along
    // each of its entities, the end cap. The same face objects come back on
    // every ask, brought to the body's present shape, so what hangs on one
    // follows the body; a body gone keeps its faces for those holding them.
    const std::vector<std::shared_ptr<moFace_c>>& getTubeBodyFaces(const moFabRouteTubeRef_c* tube);
    // Route segments inside a discrete bundle.
    const std::vector<unsigned>& GetRouteSegsInDiscrete() const { return m_discrete; }
    void addRouteSegInDiscrete(unsigned id) { m_discrete.push_back(id); }
    // Set while the move/copy page works on the layout.
    int m_moveCopyFlag = 0;
    // A move asked for through the automation interface, applied when the
    // move/copy page opens.
    int m_pendingApiMove = 0;
    double m_pendingApiDistance = 0.0;
    // Components whose references were replaced (a back shell's mated
    // connector losing its alignment): the layout takes them again.
    void AddReplacedComponentReferenceID(unsigned id) { m_replacedRefs.push_back(id); }
    const std::vector<unsigned>& getReplacedComponentReferenceIDs() const { return m_replacedRefs; }

private:
    std::unique_ptr<flatRouteMap_c> m_flatMap;
    std::vector<unsigned> m_discrete;
    std::vector<unsigned> m_replacedRefs;

public:
    // ---- layout kind and the user's transformations ----
    // How the route was laid out: 6 on a form board, 0 the plain layout.
    int getLayoutKind() const { return m_layoutKind; }
    void setLayoutKind(int kind) { m_layoutKind = kind; }
    // Takes the segments the user moved or rotated on the layout into the
    // layout's own placement before the layout is edited again: the list of
    // moved segments is emptied. Logged as "flattened route user
    // transformations updated N" (N the moved segments taken).
    void updateUserTransformations();

    // Moves flat sketch points by BY (the person dragging on the form board)
    // and keeps the move: a layout laid out again from the 3D route puts
    // the moved points where the person left them. Answers the points moved.
    int moveFlatPoints(const std::vector<int>& points, const mgVector_c& by);
    // Flat sketch point -> how far the person moved it from the layout.
    const std::map<int, mgVector_c>& getUserPointMoves() const { return m_userMoves; }
    // A zero move is no move: the point is the layout's again.
    void setUserPointMove(int point, const mgVector_c& by) {
        if (by.x() == 0.0 && by.y() == 0.0 && by.z() == 0.0) m_userMoves.erase(point);
        else m_userMoves[point] = by;
    }
    // Puts the kept moves back on the points after the layout placed them;
    // answers the points moved.
    int applyUserPointMoves();

private:
    int m_layoutKind = 0;
    std::map<int, mgVector_c> m_userMoves;

public:
    // ---- what the automation brings up to date after the layout ----
    // Makes the flat entity to route segment map again from the segments'
    // entity lists, leaving out entities gone from the flat sketch; answers
    // the entities mapped.
    int updateFlattenedSketchSegTo3DRouteSegmentIDMap();
    // Route sketch point -> flat sketch point, at the ends of every laid out
    // route segment; answers the nodes mapped.
    int update3dNodeTo2dNodeMap();
    const std::map<int, int>& get3dNodeTo2dNodeMap() const { return m_nodeMap; }
    // The route's components (connectors, splices) laid on the flat sketch,
    // each on the flat node of its route point (segmentId -1: all; the
    // bool is the host's). 0 when a component's route point lies at the
    // end of no laid out segment: the layout is unusable. Logged as
    // "flattened fittings N" or "flattened fittings not made NAME".
    int createOrUpdateFlattenedFittings(int segmentId, bool);
    struct flatFitting_s {
        CString name;
        int flatPoint = -1;
    };
    const std::vector<flatFitting_s>& getFlattenedFittings() const { return m_fittings; }
    // The bodies of the tube part as configuration CONFIG shows them: each
    // body's name and length when the display was last brought up to date
    // in it. updateDisplay takes the current bodies into every named
    // configuration (the component and the int are the host's); logged as
    // "flattened route display updated in CONFIG".
    void updateDisplay(moComponent_c* comp, const std::vector<CString>& configurations, int);
    // The bodies as they are now, tubes and coverings in list order.
    std::vector<std::pair<CString, double>> getBodies() const;
    std::vector<std::pair<CString, double>> getDisplayedBodies(const CString& configuration) const;
    // The configurations the display was brought up to date in, as named
    // then, and the bodies one of them shows put back (a document read).
    std::vector<CString> getDisplayConfigurations() const;
    void setDisplayedBodies(const CString& configuration, std::vector<std::pair<CString, double>> bodies);
    // The component the bodies were last shown through in a configuration
    // (the route component updateDisplay was given), empty when none.
    CString getDisplayComponent(const CString& configuration) const;
    void setDisplayComponent(const CString& configuration, const CString& component);

private:
    std::map<int, int> nodesOf() const;
    std::map<int, int> m_nodeMap;
    std::vector<flatFitting_s> m_fittings;
    // By lower-case configuration: its name and the bodies it shows.
    std::map<std::wstring, std::pair<CString, std::vector<std::pair<CString, double>>>> m_displayed;
    std::map<std::wstring, CString> m_displayComponents;

public:
    // ---- what the length notes ask of the layout ----
    // Non-zero for a segment of a multipin fan-out, whose length the
    // fan-out shows and which gets no note of its own (the bool is the
    // host's). None unless set.
    int CheckForMultipinFanout(unsigned segmentId, bool) const { return m_multipinFanouts.count(segmentId) ? 1 : 0; }
    void setMultipinFanout(unsigned segmentId, int fanout) {
        if (fanout) m_multipinFanouts.insert(segmentId);
        else m_multipinFanouts.erase(segmentId);
    }

    // Multipin segments: segments that run from the pins of one multipin
    // connector; the primary one carries the note for them all, placed
    // where the layout fans the pins out (its point and the direction the
    // pins run). None unless set.
    int getIsMultipinSegment(unsigned segmentId) const { return m_multipins.count(segmentId) ? 1 : 0; }
    int getIsPrimaryMultipinSegment(unsigned segmentId) const {
        auto it = m_multipins.find(segmentId);
        return it != m_multipins.end() && it->second.primary ? 1 : 0;
    }
    void setMultipinSegment(unsigned segmentId, int primary, const mgPoint_c& fanOut, const mgVector_c& direction) {
        m_multipins[segmentId] = {primary != 0, fanOut, direction};
    }
    // Where a note of the given width (the double after it is the host's
    // character width) goes at a multipin segment's fan-out: its middle
    // half the width along the pins. 0 (point and direction untouched) for
    // a segment that is not multipin.
    int getMultiPinLocation(unsigned segmentId, mgPoint_c* point, mgVector_c* direction, double width, double) const {
        auto it = m_multipins.find(segmentId);
        if (it == m_multipins.end()) return 0;
        const mgVector_c along = it->second.direction.normalised();
        if (point) *point = it->second.fanOut + along * (width * 0.5);
        if (direction) *direction = along;
        return 1;
    }

private:
    std::set<unsigned> m_multipinFanouts;
    struct multipin_s {
        bool primary;
        mgPoint_c fanOut;
        mgVector_c direction;
    };
    std::map<unsigned, multipin_s> m_multipins;
};
