#pragma once
#include "routing/moBaseRouteProperty.h"

// The route property of a ducting segment: the duct's three section values
// (width, height and a third the host keeps) and the duct kind.
class QMLAPI moDuctingRouteProperty_c : public moBaseRouteProperty_c {
    DECLARE_DYNAMIC(moDuctingRouteProperty_c)
public:
    moDuctingRouteProperty_c() = default;
    double getSectionValue(int i) const { return i >= 0 && i < 3 ? m_sections[i] : 0.0; }
    void setSectionValues(double a, double b, double c) {
        m_sections[0] = a;
        m_sections[1] = b;
        m_sections[2] = c;
    }
    int getDuctKind() const { return m_kind; }
    void setDuctKind(int k) { m_kind = k; }

private:
    double m_sections[3] = {0.0, 0.0, 0.0};
    int m_kind = 0;
};
