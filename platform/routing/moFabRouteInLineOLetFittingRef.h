#pragma once
#include "geom/mgXform.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "sketch/sgLineHandle.h"

// An olet of the route: a branch outlet set on a pipe at a sketch point.
// It may keep the entity that its branch is tied to, and the view transform
// it was dropped in.
class QMLAPI moFabRouteInLineOLetFittingRef_c : public moFabRouteInLineFittingRef_c {
    DECLARE_DYNAMIC(moFabRouteInLineOLetFittingRef_c)
public:
    // The point is copied; the two nulls are the host's.
    moFabRouteInLineOLetFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const sgPointHandle& point, void*,
                                     void*);
    // With the branch entity (copied) and the view transform.
    moFabRouteInLineOLetFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp, const sgPointHandle& point,
                                     const sgEntHandle* branch, void*, void*, const mgXform_c& view);
    ~moFabRouteInLineOLetFittingRef_c() override;

    moFabRouteFittingRef_c* clone() const override;
    // The entity the branch is tied to (null: none).
    const sgEntHandle* getBranchEntity() const { return m_branch; }
    // The route line the olet sits on: its branch entity when that is a
    // line, else null.
    const sgEntHandle* getLineHandle() const;
    // The olet's branch stub: the first line from the olet's point other
    // than the line it sits on; invalid when there is none.
    sgLineHandle getOLetStubLineH() const;
    // Sets the olet on another route line (an invalid handle: on none).
    void changeLineHandle(const sgEntHandle& line);
    const mgXform_c& getViewXform() const { return m_view; }

private:
    sgEntHandle* m_branch = nullptr;
    mgXform_c m_view;
};
