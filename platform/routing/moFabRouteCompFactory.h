#pragma once
#include "afx/CObject.h"

#include <vector>

class CString;
class moComponent_c;
class moFabricatedRoute_c;
class moConnectionPoint_c;
class moModel_c;
class moRoutePoint_c;
class moPipeSketchMap_c;
class mgPoint_c;
class sgEntHandle;
class sgLineHandle;
class sgPointHandle;
class sgSketch;
class suObList;

// A component record of the route model: a fitting, a pipe or a tube of
// the route. The route model owns its records; one taken out of the route
// is freed with Release.
class QMLAPI moFabRouteCompFactory_c : public CObject {
    DECLARE_DYNAMIC(moFabRouteCompFactory_c)
public:
    moFabRouteCompFactory_c(moFabricatedRoute_c* route, moComponent_c* comp) : m_route(route), m_comp(comp) {}
    ~moFabRouteCompFactory_c() override = default;
    moFabRouteCompFactory_c(const moFabRouteCompFactory_c&) = delete;
    moFabRouteCompFactory_c& operator=(const moFabRouteCompFactory_c&) = delete;

    // The connection points of a part that a route can use (those not
    // suppressed) and its route points, in the model's order; their count.
    static int getValidConnPoints(const moModel_c* model, std::vector<moConnectionPoint_c*>* out = nullptr);
    static int getValidRoutePoints(const moModel_c* model, std::vector<moRoutePoint_c*>* out = nullptr);

    // Frees a record taken out of the route model.
    static void Release(moFabRouteCompFactory_c* ref);

    moFabricatedRoute_c* getRoute() const { return m_route; }
    // The component (not owned), or null when the record lost it.
    moComponent_c* getComponent() const { return m_comp; }
    // The route's index of its fittings by component follows.
    void setComponent(moComponent_c* c);
    // In-line fitting query.
    virtual int isInLineFitting() const { return 0; }

    // ---- what the rebuild's fitting step asks of a record ----
    // Records the step handles (in-line fittings and connectors).
    virtual int isHandledKind() const { return 0; }
    // The second kind test of the update-mode filter.
    virtual int isSecondKind() const { return 0; }
    // The component sits where the record says.
    virtual int isPlaced() const { return 1; }
    // Registers the record's sketch entities in the map, changing nothing.
    virtual void reRegister(moPipeSketchMap_c*) {}
    // Brings the component up to date; *changed becomes 1 when it moved. 0
    // when the record cannot be updated. The four ints are the host's.
    virtual int updateFitting(moPipeSketchMap_c*, int* changed, int, int, int, int) {
        if (changed) *changed = 0;
        return 1;
    }
    // A failed record leaves the route with its component kept (1) or
    // deleted (0).
    virtual int keepsComponent() const { return 0; }
    // Finds the record's sketch point again when its handle went; 0 when
    // there is none.
    virtual int repairInvalidPointCompRef() { return 1; }
    // A record the host lets no pipe or tube of the route penetrate
    // (penetrable unless set).
    virtual int isPenetrable() const { return m_penetrable; }
    void setPenetrable(int p) { m_penetrable = p; }
    // Suppressed records are left alone by the rebuild (0 unless set).
    int isSuppressed() const { return m_suppressed; }
    void setSuppressed(int s) { m_suppressed = s; }
    // Whether the record stands for one given connection point of its
    // component (1 by default) or for the component as a whole.
    int usesSpecificConnectionPoint() const { return m_specificCp; }
    void setUsesSpecificConnectionPoint(int v) { m_specificCp = v; }
    // The spool the record's part belongs to: the one named by the route
    // property of its entity (a pipe's line, a fitting's arc or point). 1
    // with the name in *name, 0 when it is in no spool.
    int isInSpool(CString* name) const;

    // ---- what fitting drags ask of a record (moFabRouteCompFactoryMove.cpp) ----
    // The route sketch point of the record (a new handle the caller deletes,
    // its position in *position), or null.
    sgPointHandle* getRoutePoint(mgPoint_c* position = nullptr) const;
    // Move checks, answering a code of rtmoCanMoveFitting_e: 5 allows the
    // move, the others refuse; 5 unless a test sets another.
    int canBeTranslated() const { return m_translateCode; }
    void setTranslateCode(int c) { m_translateCode = c; }
    // Rotation about a given axis line, and rotation about the record's own
    // axis, the route line at its point (a new handle in *axis, or null).
    int canBeRotatedAbout(const sgEntHandle* axis, moFabricatedRoute_c* route, sgSketch* sketch) const;
    int canBeRotated(sgLineHandle** axis, moFabricatedRoute_c* route, sgSketch* sketch) const;
    void setRotateCode(int c) { m_rotateCode = c; }
    // The entities that turn with the record about an axis (copies appended:
    // its route point and its lines), and the point held while it turns (its
    // route point, which lies on the axis). 1 when done as it should.
    int getEntitiesToRotate(const sgEntHandle* axis, suObList* out) const;
    int getPointToHold(const sgEntHandle* axis, sgPointHandle** out) const;
    // The host's fitting query: the record follows its component (0 unless set).
    int isComponentFollowing() const { return m_following; }
    void setComponentFollowing(int v) { m_following = v; }
    // The record drives the route sketch, and its driving state.
    int isDrivingFitting() const;
    void setDrivingState(int driving, int);
    // Whether the host gets the route point's displacement back at a drag
    // step (1) or its own proposal (0); 1 unless set.
    int movesWithRoutePoint() const { return m_movesWithPoint; }
    void setMovesWithRoutePoint(int v) { m_movesWithPoint = v; }
    // An in-line fitting follows the drag with its geometry (1 unless set).
    int isFollowingDrag() const { return m_followsDrag; }
    void setFollowingDrag(int v) { m_followsDrag = v; }
    // The in-line fitting's two updates after a drag step; logged as
    // "in-line fitting updated <name> <flag>" and "in-line fitting aligned <name>".
    void updateInLineFitting(int flag);
    void alignInLineFitting();
    // The stub dimension is suppressed while the fitting is dragged.
    void suppressStubDimension() { ++m_stubSuppressed; }
    void unSuppressStubDimension() {
        if (m_stubSuppressed > 0) --m_stubSuppressed;
    }
    int isStubDimensionSuppressed() const { return m_stubSuppressed > 0 ? 1 : 0; }

    // ---- what re-use of a route asks of its fittings (moFabRouteCompFactoryReuse.cpp) ----
    // A component with several pins (a connector) and a fitting kept outside
    // the route (its component lies in another assembly); 0 unless set.
    void setMultiPinComponent(int v) { m_multiPin = v; }
    int isExternal() const { return m_external; }
    void setExternal(int v) { m_external = v; }
    // The host's state flag of the fitting and its state and constraint
    // operations; each call is counted and logged.
    int getStateFlag() const { return m_stateFlag; }
    void setStateFlag(int v) { m_stateFlag = v; }
    void updateState(int a, int b);
    void addMinimalConstraints(int a, int b);
    int stateUpdateCount() const { return m_stateUpdates; }
    int minimalConstraintCount() const { return m_minimalConstraints; }
    // Which end of a line between two fittings the fitting keeps when the
    // line is split (the host's orientation query); 0 unless set.
    int getOrientation() const { return m_orientation; }
    void setOrientation(int v) { m_orientation = v; }
    // The fitting's call after a line at it was split; counted and logged.
    void onSegmentSplit();
    int splitCallCount() const { return m_splitCalls; }
    // The connection point of the component through which the entity leaves
    // the fitting at the point: of the component's valid connection points,
    // the one whose direction (in the route assembly) runs closest along
    // the entity away from the point, the first on a tie; null without a
    // component, connection points or a segment at the point.
    moConnectionPoint_c* getConnectionPointFor(const sgPointHandle* point, const sgEntHandle* entity, int) const;
    // ---- driving state switches ----
    // Whether the host lets the driving state change (1 unless set; the
    // int is the host's).
    int canChangeDrivingState(int) const { return m_drivingChangeAllowed; }
    void setDrivingChangeAllowed(int v) { m_drivingChangeAllowed = v; }
    // The host's flag raised before a driving-state switch.
    int getDrivingSwitchFlag() const { return m_drivingSwitchFlag; }
    void setDrivingSwitchFlag(int v) { m_drivingSwitchFlag = v; }
    // A component of several pins (a connector whose "PinCount" property is
    // above 1).
    int isMultiPinComponent() const;
    // The driving state of a record that is not an in-line fitting (a
    // sketch connection of a multi-pin component).
    int getConnectionDriving() const { return m_connectionDriving; }
    // Whether a record whose part is gone is deleted when a sketch edit
    // begins (1 unless set).
    int isDeletedWithoutModel() const { return m_deletedWithoutModel; }
    void setDeletedWithoutModel(int v) { m_deletedWithoutModel = v; }
    // What the record says of its component before a realignment: *doneAtOnce
    // 1 when the realignment needs no picking (0 unless set); *second and the
    // entity list are the host's (0, nothing appended). Nothing for another
    // component than the record's.
    void getRealignInfo(const moComponent_c* comp, int* doneAtOnce, int* second, suObList* entities) const;
    void setRealignDoneAtOnce(int v) { m_realignDoneAtOnce = v; }

private:
    int m_deletedWithoutModel = 1;
    int m_realignDoneAtOnce = 0;
    moFabricatedRoute_c* m_route;
    moComponent_c* m_comp;
    int m_specificCp = 1;
    int m_suppressed = 0;
    int m_translateCode = 5;
    int m_rotateCode = 5;
    int m_following = 0;
    int m_movesWithPoint = 1;
    int m_followsDrag = 1;
    int m_stubSuppressed = 0;
    int m_penetrable = 1;
    int m_multiPin = 0;
    int m_external = 0;
    int m_stateFlag = 0;
    int m_stateUpdates = 0;
    int m_minimalConstraints = 0;
    int m_orientation = 0;
    int m_splitCalls = 0;
    int m_drivingChangeAllowed = 1;
    int m_drivingSwitchFlag = 0;
    int m_connectionDriving = 0;
};
