#pragma once
#include "geom/mgPoint.h"
#include "routing/moFabRouteFittingRef.h"
#include "sketch/sgLineHandle.h"

#include <map>
#include <utility>
#include <vector>

class moBaseRouteProperty_c;
class moConnectionPoint_c;
class moRoutePoint_c;
class sgPointHandle;

// An in-line fitting of the route: a component sitting at a sketch point of
// the route, fixed there by one of its connection points.
//
// A driving fitting is one whose component places the route sketch (the
// sketch point follows the component); a driven one follows the sketch. The
// fitting keeps the stub lines that join its connection points to the route.
class QMLAPI moFabRouteInLineFittingRef_c : public moFabRouteFittingRef_c {
    DECLARE_DYNAMIC(moFabRouteInLineFittingRef_c)
public:
    moFabRouteInLineFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp)
        : moFabRouteFittingRef_c(route, comp) {}
    // For one connection point of the component (null: the component as a whole).
    moFabRouteInLineFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp, moConnectionPoint_c* cp)
        : moFabRouteFittingRef_c(route, comp), m_cp(cp) {}
    ~moFabRouteInLineFittingRef_c() override;

    int isInLineFitting() const override { return 1; }
    moFabRouteFittingRef_c* clone() const override;
    bool isCloneNow(const moFabRouteFittingRef_c& copy) const override;
    // The handle of the component's connection point, or null.
    sgPointHandle* getCompPointHandle() const { return m_compPoint; }
    // Takes ownership.
    void setCompPointHandle(sgPointHandle* h);

    // The route sketch point of the fitting: a new handle the caller deletes,
    // null when the fitting has none or its point is gone from the sketch.
    sgPointHandle* getSketchPoint() const;
    // Puts the fitting on a route sketch point; the component is the self
    // component of the model being edited, kept, not owned.
    void setHandle(const sgPointHandle& point, moComponent_c* editTarget);
    using moFabRouteFittingRef_c::setHandle;
    moComponent_c* getEditTargetComponent() const { return m_editTarget; }

    moConnectionPoint_c* getConnectionPoint() const { return m_cp; }
    // The component is positioned in the context of the model being edited.
    int isInContext() const { return m_inContext; }
    void setInContext(int v) { m_inContext = v; }

    // Driving state.
    int isDriving() const { return m_driving; }
    void makeDriving() { m_driving = 1; }
    void setNewDrivingState(int driving) { m_driving = driving ? 1 : 0; }
    // A driving fitting is told the route sketch point and the connection
    // point that sits on it.
    void setPointAndConnectionPoint(const sgPointHandle& point, moConnectionPoint_c* cp);
    // What ties the fitting's sketch point to the component: one of its
    // connection points, or one of its route points.
    moConnectionPoint_c* getSketchConstrainingPoint() const { return m_constrainingCp; }
    void setSketchConstrainingPoint(moConnectionPoint_c* cp) { m_constrainingCp = cp; }
    moRoutePoint_c* getSketchConstrainingRoutePoint() const { return m_constrainingRp; }
    void setSketchConstrainingRoutePoint(moRoutePoint_c* rp) { m_constrainingRp = rp; }

    // Whether the route properties of the fitting's connection points still
    // need setting (1 for a new fitting).
    int needsPropertyPass() const { return m_needsProps; }
    void setNeedsPropertyPass(int v) { m_needsProps = v; }
    // The connection points of the fitting's part, each with its route
    // property (owned by the fitting). While the fitting needs its
    // properties, a connection point without one gets a pending copy of the
    // route's default property of its route type.
    std::vector<moConnectionPoint_c*> getConnectionPoints();
    moBaseRouteProperty_c* getConnectionPointProperty(const moConnectionPoint_c* cp) const;
    // Branch points: the connection points after the first two (a tee's
    // branch), with their properties made as above.
    std::vector<moConnectionPoint_c*> getBranchPoints();

    // Stub lines. A driving stub follows the component: the fitting keeps it
    // for its connection point (the int is the host's finishing option).
    void setDrivingStub(const sgLineHandle& line, int finishing);
    // Ties a stub to the fitting's sketch point by a route-point relation
    // (kind 9); 1 when the relation was added.
    int constrainStubLine(const sgLineHandle& line, moConnectionPoint_c* cp, int);
    // Keeps the stub for that connection point.
    void attachStubLine(const sgLineHandle& line, moConnectionPoint_c* cp);
    // The line of the route that ends at the fitting's point.
    void passSketchLine(const sgLineHandle& line);
    int getPointLineIndex() const { return m_pointLine; }
    // Second driving query: the fitting wants stubs that join it driven
    // (0 unless a test sets it); then it is told of each such stub.
    int wantsDrivenStubs() const { return m_wantsDriven; }
    void setWantsDrivenStubs(int v) { m_wantsDriven = v; }
    void setDrivenStub(const sgLineHandle& line);
    int drivenStubCount() const { return static_cast<int>(m_drivenStubs.size()); }

    // ---- the rebuild ----
    int isHandledKind() const override { return 1; }
    // Placed: its point is in the sketch, a route line runs from it, and
    // the component's route point (else its constraining connection point)
    // sits on it.
    int isPlaced() const override;
    // Keeps its stub lines in the map.
    void reRegister(moPipeSketchMap_c* map) override;
    // Moves the component so that its route point sits on the fitting's
    // point and its first connection point runs along the first route line
    // there.
    int updateFitting(moPipeSketchMap_c* map, int* changed, int, int, int, int) override;
    // A fitting that fails stays in the assembly as a plain component.
    int keepsComponent() const override { return 1; }
    // A point that went: the sketch point where the component's route point
    // is now, if any.
    int repairInvalidPointCompRef() override;
    // Some route line still runs from the fitting's point.
    int verifyFittingAlignmentPoints(moFabricatedRoute_c* route) const;
    // What the fitting takes of a route line that leaves its point: the
    // distance from the point to the connection point that faces along the
    // line (the pipe on the line starts there); 0 when the line does not
    // leave the fitting's point or no connection point faces along it.
    double getTakeOut(const sgLineHandle& line) const;
    // Where the component's route point (else its constraining connection
    // point, else its origin) is, in the route's coordinates.
    mgPoint_c getCompAnchor() const;
    // The direction, in the part's own space, that holds the fitting's turn
    // about its run: the part's reference axis named "Rotation Reference"
    // (an eccentric reducer's flat side, a valve's stem). Zero when the part
    // has none: the fitting may turn freely.
    mgVector_c iFindRotationConstrainmentVector() const;

    // The alignment line of a fitting dropped on a route (invalid: none).
    const sgLineHandle& getAlignmentLine() const { return m_alignmentLine; }
    void setAlignmentLine(const sgLineHandle& line) { m_alignmentLine = line; }
    // The component was turned: the alignment it was dropped with is
    // forgotten.
    void clearAlignmentInfo() { m_alignmentLine = sgLineHandle(); }
    // Works the alignment out again from where the component lies now: the
    // line at the fitting's point that runs along the part's alignment axis
    // (a centre line before a route line); none when the part has no such
    // axis or no line runs along it.
    virtual void updateAlignmentInfo();

    // Line indexes of the stubs kept for a connection point whose lines are
    // still in the route sketch.
    std::vector<int> getStubLines(const moConnectionPoint_c* cp) const;
    int isDrivingStub(int lineIndex) const;
    // The line is one of the fitting's stubs or its point line.
    int usesLine(int lineIndex) const;
    // The connection point whose stub is the entity (a line of the fitting),
    // or null; the int is the host's.
    moConnectionPoint_c* getCPointOnEntity(const sgEntHandle* entity, int) const;

protected:
    // Copies this record's in-line fields into a copy of a derived kind.
    void copyInLineInto(moFabRouteInLineFittingRef_c* to) const;

private:
    sgLineHandle m_alignmentLine;
    sgPointHandle* m_compPoint = nullptr;
    moConnectionPoint_c* m_cp = nullptr;
    moComponent_c* m_editTarget = nullptr;
    int m_inContext = 0;
    int m_driving = 0;
    moConnectionPoint_c* m_constrainingCp = nullptr;
    moRoutePoint_c* m_constrainingRp = nullptr;
    int m_needsProps = 1;
    std::map<const moConnectionPoint_c*, moBaseRouteProperty_c*> m_cpProps;
    int m_pointLine = -1;
    int m_wantsDriven = 0;
    std::vector<std::pair<const moConnectionPoint_c*, int>> m_stubs;  // (point, line index)
    std::vector<int> m_drivingStubs;
    std::vector<int> m_drivenStubs;
};
