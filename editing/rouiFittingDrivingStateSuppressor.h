#pragma once
#include "qmlexport.h"

class moFabRouteCompFactory_c;

// Makes a driving fitting driven for its own lifetime, so that a drag step
// moves the route sketch rather than the fitting driving it. It follows the
// caller's pointer: a rolled-back step replaces the route's fittings with
// copies and rebinds that pointer, and the state goes back on the copy.
class QMLAPI rouiFittingDrivingStateSuppressor_c {
public:
    explicit rouiFittingDrivingStateSuppressor_c(moFabRouteCompFactory_c* const& fitting);
    // A temporary pointer would be gone before the state goes back.
    explicit rouiFittingDrivingStateSuppressor_c(moFabRouteCompFactory_c*&&) = delete;
    ~rouiFittingDrivingStateSuppressor_c();
    rouiFittingDrivingStateSuppressor_c(const rouiFittingDrivingStateSuppressor_c&) = delete;
    rouiFittingDrivingStateSuppressor_c& operator=(const rouiFittingDrivingStateSuppressor_c&) = delete;

private:
    moFabRouteCompFactory_c* const& m_fitting;
    int m_wasDriving = 0;
};
