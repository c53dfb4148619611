#pragma once
#include "ui/dlgClosure.h"

class moFabRouteInLineFittingRef_c;

// What the align-fitting page is given: the fitting to align. The fitting
// belongs to the route model, not to the closure.
class AlignFittingClosure_c : public dlgClosure_c {
public:
    explicit AlignFittingClosure_c(moFabRouteInLineFittingRef_c* fitting) : m_fitting(fitting) {}
    moFabRouteInLineFittingRef_c* getFitting() const { return m_fitting; }

private:
    moFabRouteInLineFittingRef_c* m_fitting;
};
