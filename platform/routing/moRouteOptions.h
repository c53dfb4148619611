#pragma once
#include "afx/CObject.h"

// The route options a route is started with (the host's route options
// object). The route model keeps its own copy.
class QMLAPI moRouteOptions_c : public CObject {
    DECLARE_DYNAMIC(moRouteOptions_c)
public:
    moRouteOptions_c() = default;
    moRouteOptions_c(const moRouteOptions_c&) = default;
    moRouteOptions_c& operator=(const moRouteOptions_c&) = default;

    // Elbows are placed at the bends of the route (1) or the bends are left
    // as formed bends (0).
    int getUseElbows() const { return m_useElbows; }
    void setUseElbows(int v) { m_useElbows = v ? 1 : 0; }

private:
    int m_useElbows = 1;
};
