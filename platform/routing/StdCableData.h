#pragma once
#include "afx/CString.h"
#include "qmlexport.h"
#include "routing/moRouteType.h"

// The standard cable an assembly document is adding: the route type whose
// connection points count, then its size values.
class QMLAPI StdCableData_c {
public:
    int m_routeType = moRouteElectrical;
    double m_size = 0.0;      // first size value
    double m_sizeNext = 0.0;  // the value that follows it
    // The standard cable picked: its kind (1 a cable of the cable library,
    // 2 a wire), its two names (the cable's and its part number), its
    // length and its outside diameter (metres).
    int m_kind = 0;
    CString m_name;
    CString m_partNumber;
    double m_length = 0.0;
    double m_diameter = 0.0;
};
