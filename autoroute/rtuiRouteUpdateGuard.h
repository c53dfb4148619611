#pragma once
#include "qmlexport.h"

class uiRouteFab_c;

// Held on the stack around every automatic change of the route sketch: the
// route model does not rebuild in between, and fittings added meanwhile take
// their route properties without the property dialog. Both switches go back
// off when the scope is left, by any path.
class QMLAPI rtuiRouteUpdateGuard_c {
public:
    explicit rtuiRouteUpdateGuard_c(uiRouteFab_c* routeDoc);
    ~rtuiRouteUpdateGuard_c();
    rtuiRouteUpdateGuard_c(const rtuiRouteUpdateGuard_c&) = delete;
    rtuiRouteUpdateGuard_c& operator=(const rtuiRouteUpdateGuard_c&) = delete;

private:
    uiRouteFab_c* m_routeDoc;  // not owned; may be null
};
