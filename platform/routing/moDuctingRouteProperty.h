#pragma once
#include "routing/moBaseRouteProperty.h"

// The route property of a duct or trunking route: the duct section chosen
// from the library as three values (width, height and the tolerance within
// which a section is taken as that size) and the duct kind.
class QMLAPI moDuctingRouteProperty_c : public moBaseRouteProperty_c {
    DECLARE_DYNAMIC(moDuctingRouteProperty_c)
public:
    moDuctingRouteProperty_c() = default;

    double getSectionValue(int i) const { return i >= 0 && i < 3 ? m_sections[i] : 0.0; }
    void setSectionValues(double width, double height, double tolerance) {
        m_sections[0] = width;
        m_sections[1] = height;
        m_sections[2] = tolerance;
    }
    double getSectionWidth() const { return m_sections[0]; }
    double getSectionHeight() const { return m_sections[1]; }
    double getSectionTolerance() const { return m_sections[2]; }
    void setSectionWidth(double w) { m_sections[0] = w; }
    void setSectionHeight(double h) { m_sections[1] = h; }
    void setSectionTolerance(double t) { m_sections[2] = t; }
    int getDuctKind() const { return m_kind; }
    void setDuctKind(int k) { m_kind = k; }

private:
    double m_sections[3] = {0.0, 0.0, 0.0};
    int m_kind = 0;
};
