#pragma once
#include "afx/CObject.h"
#include <vector>

class moComponent_c;
class moFabricatedRoute_c;
class moConnectionPoint_c;
class moModel_c;
class moRoutePoint_c;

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
    void setComponent(moComponent_c* c) { m_comp = c; }
    // In-line fitting query.
    virtual int isInLineFitting() const { return 0; }
    // Whether the record stands for one given connection point of its
    // component (1 by default) or for the component as a whole.
    int usesSpecificConnectionPoint() const { return m_specificCp; }
    void setUsesSpecificConnectionPoint(int v) { m_specificCp = v; }

private:
    moFabricatedRoute_c* m_route;
    moComponent_c* m_comp;
    int m_specificCp = 1;
};
