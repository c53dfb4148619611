#pragma once
#include "afx/CObject.h"
#include "routing/NTGraph.h"

class moBaseRouteProperty_c;

// A simple route: a network of segments without fabricated parts, with a
// default property for new segments (owned).
class QMLAPI moSimpleRoute_c : public CObject {
    DECLARE_DYNAMIC(moSimpleRoute_c)
public:
    moSimpleRoute_c() = default;
    ~moSimpleRoute_c() override;
    moSimpleRoute_c(const moSimpleRoute_c&) = delete;
    moSimpleRoute_c& operator=(const moSimpleRoute_c&) = delete;

    NTGraph* getGraph() { return &m_graph; }
    moBaseRouteProperty_c* getDefaultProperty() const { return m_default; }
    void setDefaultProperty(moBaseRouteProperty_c* p);

private:
    NTGraph m_graph;
    moBaseRouteProperty_c* m_default = nullptr;
};
