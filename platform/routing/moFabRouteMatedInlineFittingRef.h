#pragma once
#include "routing/moFabRouteInLineFittingRef.h"

// An in-line fitting held on the route by its mates rather than by a sketch
// point.
class QMLAPI moFabRouteMatedInlineFittingRef : public moFabRouteInLineFittingRef_c {
    DECLARE_DYNAMIC(moFabRouteMatedInlineFittingRef)
public:
    // No point and no route point; the target component is kept, not owned.
    moFabRouteMatedInlineFittingRef(moFabricatedRoute_c* route, moComponent_c* comp, moComponent_c* target)
        : moFabRouteInLineFittingRef_c(route, comp), m_target(target) {}
    moComponent_c* getTargetComponent() const { return m_target; }
    moFabRouteFittingRef_c* clone() const override {
        auto* c = new moFabRouteMatedInlineFittingRef(getRoute(), getComponent(), m_target);
        copyInLineInto(c);
        return c;
    }

private:
    moComponent_c* m_target;
};
