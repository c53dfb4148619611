#pragma once
#include "routing/moFabRouteInLineFittingRef.h"

// An in-line fitting held on the route by its mates rather than by a sketch
// point.
class sgEntHandle;

class QMLAPI moFabRouteMatedInlineFittingRef : public moFabRouteInLineFittingRef_c {
    DECLARE_DYNAMIC(moFabRouteMatedInlineFittingRef)
public:
    // No point and no route point; the target component is kept, not owned.
    moFabRouteMatedInlineFittingRef(moFabricatedRoute_c* route, moComponent_c* comp, moComponent_c* target)
        : moFabRouteInLineFittingRef_c(route, comp), m_target(target) {}
    moComponent_c* getTargetComponent() const { return m_target; }
    // The segments the mated fitting keeps on either side of a clip line
    // being removed, from the candidates at its two ends: 1 when it chose
    // (*first and *second set), 0 to leave the choice to the caller (the
    // stand-in's answer unless a test asks it to choose). Choosing, it keeps
    // the candidate at the line's end first and the one at its start second.
    int getMatedFittingEntityHandles(const sgEntHandle** first, const sgEntHandle** second, const sgEntHandle* atStart,
                                     const sgEntHandle* atEnd) const;
    void setChoosesSegments(int on) { m_chooses = on; }
    // Brings the mated fitting up to date after the re-routing at its clip;
    // logged as "mated fitting re-routed <component>".
    void updateAfterReRoute();
    moFabRouteFittingRef_c* clone() const override {
        auto* c = new moFabRouteMatedInlineFittingRef(getRoute(), getComponent(), m_target);
        copyInLineInto(c);
        c->m_chooses = m_chooses;
        return c;
    }

private:
    moComponent_c* m_target;
    int m_chooses = 0;
};
