#pragma once
#include "routing/moFabRouteFittingRef.h"

class sgPointHandle;

// An in-line fitting of the route: a component sitting at a sketch point of
// the route, fixed there by one of its connection points.
class QMLAPI moFabRouteInLineFittingRef_c : public moFabRouteFittingRef_c {
    DECLARE_DYNAMIC(moFabRouteInLineFittingRef_c)
public:
    moFabRouteInLineFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp)
        : moFabRouteFittingRef_c(route, comp) {}
    ~moFabRouteInLineFittingRef_c() override;

    int isInLineFitting() const override { return 1; }
    // The handle of the component's connection point, or null.
    sgPointHandle* getCompPointHandle() const { return m_compPoint; }
    // Takes ownership.
    void setCompPointHandle(sgPointHandle* h);

private:
    sgPointHandle* m_compPoint = nullptr;
};
