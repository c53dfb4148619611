#pragma once
#include "afx/CObject.h"

#include <map>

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

    // The three options of the routing options dialog, named by the id of
    // the check box that shows each (4115, 4189, 4190); 0 or 1, 0 until set.
    int getOption(int id) const {
        auto it = m_options.find(id);
        return it == m_options.end() ? 0 : it->second;
    }
    void setOption(int id, int v) { m_options[id] = v ? 1 : 0; }

private:
    int m_useElbows = 1;
    std::map<int, int> m_options;
};
