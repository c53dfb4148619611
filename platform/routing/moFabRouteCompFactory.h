#pragma once
#include "afx/CObject.h"

#include <vector>

class moComponent_c;
class moFabricatedRoute_c;
class moConnectionPoint_c;
class moModel_c;
class moRoutePoint_c;
class moPipeSketchMap_c;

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
    // Suppressed records are left alone by the rebuild (0 unless set).
    int isSuppressed() const { return m_suppressed; }
    void setSuppressed(int s) { m_suppressed = s; }
    // Whether the record stands for one given connection point of its
    // component (1 by default) or for the component as a whole.
    int usesSpecificConnectionPoint() const { return m_specificCp; }
    void setUsesSpecificConnectionPoint(int v) { m_specificCp = v; }

private:
    moFabricatedRoute_c* m_route;
    moComponent_c* m_comp;
    int m_specificCp = 1;
    int m_suppressed = 0;
};
