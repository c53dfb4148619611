#pragma once
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "geom/mgXform.h"
#include "ui/uiCommand.h"

#include <utility>
#include <vector>

class moChainComponent_c;
class moComponent_c;
class moConnectionPoint_c;
class moFabRouteInLineFittingRef_c;
class moFabricatedRoute_c;
class moModel_c;
class moRoutePoint_c;
class sgEntHandle;
class sgLineHandle;
class sgPointHandle;
class sgSketch;
class uiAssemblyDoc_c;
class uiDvePage_c;

// The command that joins a component's connection points to the route being
// edited, or takes them out again, as one undo step. Joining a point gives it
// a route sketch point where the component meets the route, a stub line from
// there along the point's direction (with a length dimension and sketch
// constraints) and an in-line fitting record that ties the component to the
// point. Taking a point out deletes its stub, with the pipes or tubes built
// on it and a junction at an end that goes too, and drops fitting records
// left without a sketch point.
//
// The route document drives it synchronously: construct, run, record the
// points, done; done answers 1 when every step that had work succeeded. A
// property page may hold it instead and end it with OnOkFromDve or
// OnCancelFromDve.
class QMLAPI rtuRouteCpointsCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuRouteCpointsCmd_c)
public:
    // reference: the component whose connection points are handled (in the
    // assembly that holds it). finishing 1 clears the route's
    // property-dialog suppression when the command finishes.
    rtuRouteCpointsCmd_c(uiModelDoc_c* doc, moComponent_c* reference, moFabricatedRoute_c* route, int finishing);
    ~rtuRouteCpointsCmd_c() override;

    // Record a point with the occurrence chain of the given component (a
    // chain component or a plain one; null records no chain). A point
    // recorded twice keeps the last chain. Answer 1.
    int addConnectionPtsTobeUsedInRoute(moConnectionPoint_c* point, moComponent_c* component);
    int addConnectionPtsTobeRemovedFromRoute(moConnectionPoint_c* point, moComponent_c* component);

    void setDlg(uiDvePage_c* page) { m_page = page; }
    void setIsAbortive(int v) { m_abortive = v; }
    void setCreateDrivingFitting(int v) { m_createDriving = v; }
    int getCreateDrivingFitting() const { return m_createDriving; }
    int isMessageFromCmd() const { return m_messageFromCmd; }
    int isValidReference(moComponent_c* reference) const { return reference && reference == m_reference ? 1 : 0; }
    int isAbortive() const { return m_abortive; }
    int isAbortable() const { return m_abortable; }

    // Page callbacks: end the command as done or aborted.
    void OnOkFromDve();
    void OnCancelFromDve();

    // The passes. addCpointsToRouteAlongDirection is the one the done step
    // runs; addCpointsToRoute is the variant for components with a single
    // route point. Each answers 1 when a stub was made (1 when nothing was
    // recorded), 0 otherwise; the remove pass answers 1 when something was
    // recorded to remove and the last deletion succeeded, and counts the
    // stubs it deleted in *deleted (none when the route used none of the
    // points).
    int addCpointsToRouteAlongDirection();
    int addCpointsToRoute();
    int removeCpointsFromRoute(int* deleted);

    // The stub of a connection point from the route sketch point with the
    // given index: its new line's index, -1 when the route, its sketch or
    // its property map is missing or no line could be made.
    int addLineEndPointAndLine(int pointIndex, moConnectionPoint_c* point, moChainComponent_c* chain,
                               moRoutePoint_c* routePoint);
    // Length of a stub (metres): the point's own stub length, a ribbon
    // cable's length, else from the bend radius, the diameter and the
    // route's minimum stub value; in the document's length unit.
    double calcStubLength(const sgEntHandle* entity, const moConnectionPoint_c* point, const moRoutePoint_c* routePoint,
                          int useMinimum) const;
    static double roundToDocumentUnits(double value);
    // Axis and neighbour constraints of a new stub; 1 when any was added.
    int constrainStubLine(const sgLineHandle& line, const sgPointHandle& start);

protected:
    void iAbort() override;
    void iDone() override;

private:
    using cpMap_t = std::vector<std::pair<moConnectionPoint_c*, moChainComponent_c*>>;
    static void record(cpMap_t& map, moConnectionPoint_c* point, moComponent_c* component);

    sgSketch* routeSketch() const;
    uiAssemblyDoc_c* topDocument() const;
    moModel_c* editTargetModel() const;
    int hasValidEditTarget() const;
    // Occurrence of a chain (or of the command's reference without one)
    // relative to the model being edited, and whether it lies outside that
    // model (positioned in context).
    mgXform_c occurrenceTransform(const moChainComponent_c* chain) const;
    int isPositionedInContext(const moChainComponent_c* chain) const;
    moComponent_c* occurrenceOf(const moChainComponent_c* chain) const;
    mgPoint_c placeInSketch(const mgPoint_c& position, const moChainComponent_c* chain) const;
    // Index of the route sketch point within 1e-8 of the position: -2 when
    // none, 0 without a sketch.
    int getExistingPointIndex(const mgPoint_c& position) const;
    int needsNewFittingAtPoint(const mgPoint_c& position, int* driving) const;
    void passPointLineToFitting(moFabRouteInLineFittingRef_c* fitting, const sgPointHandle& point, int driving);
    int newPermanentPoint(const mgPoint_c& position);
    void joinRoute(moFabRouteInLineFittingRef_c* fitting);
    moFabRouteInLineFittingRef_c* fittingAt(const sgPointHandle& point) const;
    // The property pass over the touched fittings; 0 when a page's loop
    // closed the document (the command then reads nothing more of it).
    int propertyPass(const std::vector<moFabRouteInLineFittingRef_c*>& touched, int withList);
    void hookStub(moFabRouteInLineFittingRef_c* hook, const sgLineHandle& line, const sgPointHandle& start,
                  moConnectionPoint_c* point, int driving, int attach);
    int addAlongRoutePoints(int singleCp, std::vector<moFabRouteInLineFittingRef_c*>& touched);
    int addAtConnectionPoints(int cpCount, int attach, int passLine,
                              std::vector<moFabRouteInLineFittingRef_c*>& touched);
    int deleteStub(const sgEntHandle& entity);

    moFabricatedRoute_c* m_route;  // not owned
    moComponent_c* m_reference;    // not owned
    cpMap_t m_toAdd;               // chains owned
    cpMap_t m_toRemove;            // chains owned
    int m_createDriving = 0;
    int m_messageFromCmd = 0;
    int m_calledFromPage = 0;
    int m_abortable = 0;
    uiDvePage_c* m_page = nullptr;  // not owned
    int m_finishing;
    int m_abortive = 0;
};
