#pragma once
#include "afx/CObject.h"

// The host's route model of one route sub-assembly.
class QMLAPI moFabricatedRoute_c : public CObject {
    DECLARE_DYNAMIC(moFabricatedRoute_c)
public:
    explicit moFabricatedRoute_c(int routeType = 2) : m_type(routeType) {}
    // Route type (moRouteType_e): 1 tubing, 2 piping, 6 electrical, 9 user-defined.
    int getRouteType(int) const { return m_type; }
    void setRouteType(int t) { m_type = t; }

private:
    int m_type;
};

// The flattened copy of an electrical route.
class QMLAPI moFlattenedRoute_c : public CObject {
    DECLARE_DYNAMIC(moFlattenedRoute_c)
};
