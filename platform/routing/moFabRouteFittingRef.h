#pragma once
#include "routing/moFabRouteCompFactory.h"

class sgEntHandle;

// A fitting of the route at a sketch entity (an elbow at its arc, an
// in-line fitting at its point). It owns its handle.
class QMLAPI moFabRouteFittingRef_c : public moFabRouteCompFactory_c {
    DECLARE_DYNAMIC(moFabRouteFittingRef_c)
public:
    moFabRouteFittingRef_c(moFabricatedRoute_c* route, moComponent_c* comp) : moFabRouteCompFactory_c(route, comp) {}
    ~moFabRouteFittingRef_c() override;

    // The sketch entity of the fitting, or null.
    sgEntHandle* getHandle() const { return m_handle; }
    // Takes ownership.
    void setHandle(sgEntHandle* h);
    // A copy of the record that owns copies of what the record owns; the
    // sketch undo of a route puts copies back. Kinds with state of their
    // own override it.
    virtual moFabRouteFittingRef_c* clone() const;

protected:
    // Copies this record's own fields into a copy of a derived kind.
    void copyFittingInto(moFabRouteFittingRef_c* to) const;

private:
    sgEntHandle* m_handle = nullptr;
};
