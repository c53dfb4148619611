#pragma once
#include "qmlexport.h"
#include "routing/moRouteType.h"

// The standard cable an assembly document is adding: the route type whose
// connection points count, then its size values.
class QMLAPI StdCableData_c {
public:
    int m_routeType = moRouteElectrical;
    double m_size = 0.0;      // first size value
    double m_sizeNext = 0.0;  // the value that follows it
};
