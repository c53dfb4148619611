#pragma once
#include "qmlexport.h"

class moFabRouteCompFactory_c;

// Makes a driving fitting driven for its own lifetime, so that a drag step
// moves the route sketch rather than the fitting driving it.
class QMLAPI rouiFittingDrivingStateSuppressor_c {
public:
    explicit rouiFittingDrivingStateSuppressor_c(moFabRouteCompFactory_c* fitting);
    ~rouiFittingDrivingStateSuppressor_c();
    rouiFittingDrivingStateSuppressor_c(const rouiFittingDrivingStateSuppressor_c&) = delete;
    rouiFittingDrivingStateSuppressor_c& operator=(const rouiFittingDrivingStateSuppressor_c&) = delete;

private:
    moFabRouteCompFactory_c* m_fitting;
    int m_wasDriving = 0;
};
