#pragma once
#include "model/moAssembly.h"

class moFabricatedRoute_c;

// A route sub-assembly: an assembly that holds one route object.
class QMLAPI moRouteAssembly_c : public moAssembly_c {
    DECLARE_DYNAMIC(moRouteAssembly_c)
public:
    moRouteAssembly_c() = default;
    moRouteAssembly_c(const CString& name, int a, int b) : m_name(name), m_arg1(a), m_arg2(b) {}
    ~moRouteAssembly_c() override;

    const CString& name() const { return m_name; }
    int arg1() const { return m_arg1; }
    int arg2() const { return m_arg2; }
    // The route object, null when the assembly has lost it.
    moFabricatedRoute_c* getRoute() const { return m_route; }
    // Takes ownership.
    void setRoute(moFabricatedRoute_c* r);
    // Gives up the route object without deleting it (null when none); the
    // caller owns it from here on, as an undone route start does until its
    // redo puts it back.
    moFabricatedRoute_c* releaseRoute();
    // The host's text of the route sub-assembly: empty for a route built
    // from components; a route assembly with a text takes no connection
    // points when its route starts.
    const CString& getRouteText() const { return m_text; }
    void setRouteText(const CString& t) { m_text = t; }
    // The host's call on a route sub-assembly whose route was just rebuilt,
    // before its fixed lengths are checked (the int is the host's); counted.
    void routeRebuildFinished(int) { ++m_rebuildsFinished; }
    int routeRebuildsFinished() const { return m_rebuildsFinished; }

    // Role queries of the host on an edited route sub-assembly (0 without a
    // route object). Route kind: 2 piping, 1 tubing, 6 electrical, 9
    // user-defined, -1 none of them.
    int routeKind() const;
    // The route is a ribbon cable (sub-type 30 or 60).
    int isRibbonCable() const;
    // The assembly holds a flattened route (the int is the host's).
    int isFlattened(int) const;
    void setFlattened(int v) { m_flattened = v; }
    // The further check of an edited electrical route; a test can fail it.
    int passesElectricalRouteCheck() const;
    void setElectricalRouteCheckFails(int v) { m_electricalCheckFails = v; }
    // The host's switch around a component inserted into the route
    // assembly while its route is edited; the insert counts the components
    // it placed while the switch was on.
    void setInsertSwitch(int on) { m_insertSwitch = on ? 1 : 0; }
    int getInsertSwitch() const { return m_insertSwitch; }
    void noteInsertWhileSwitched() { ++m_switchedInserts; }
    int insertsWhileSwitched() const { return m_switchedInserts; }
    // The host's flag held while connection points are added to the route;
    // each raise from 0 is counted.
    void setAddingConnectionPoints(int on) {
        if (on && !m_addingCpoints) ++m_addingCpointsRaises;
        m_addingCpoints = on ? 1 : 0;
    }
    int isAddingConnectionPoints() const { return m_addingCpoints; }
    int addingConnectionPointsRaises() const { return m_addingCpointsRaises; }

private:
    CString m_name;
    int m_arg1 = 0;
    int m_arg2 = 0;
    moFabricatedRoute_c* m_route = nullptr;
    CString m_text;
    int m_rebuildsFinished = 0;
    int m_flattened = 0;
    int m_electricalCheckFails = 0;
    int m_insertSwitch = 0;
    int m_switchedInserts = 0;
    int m_addingCpoints = 0;
    int m_addingCpointsRaises = 0;
};

// Route-assembly test of the host.
QMLAPI int isRouteAssembly(const moModel_c* m);
// The fabricated route a route assembly carries; null for any other model.
QMLAPI moFabricatedRoute_c* routeOfModel(const moModel_c* m);
