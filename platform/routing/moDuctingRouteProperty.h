#pragma once
#include "routing/moBaseRouteProperty.h"

// The route property of a duct or trunking route: besides the width and
// height of the segment it holds the duct section chosen from the library
// and the tolerance within which a section is taken as that size.
class QMLAPI moDuctingRouteProperty_c : public moBaseRouteProperty_c {
    DECLARE_DYNAMIC(moDuctingRouteProperty_c)
public:
    moDuctingRouteProperty_c() = default;

    double getSectionWidth() const { return m_width; }
    double getSectionHeight() const { return m_height; }
    double getSectionTolerance() const { return m_tolerance; }
    void setSectionWidth(double w) { m_width = w; }
    void setSectionHeight(double h) { m_height = h; }
    void setSectionTolerance(double t) { m_tolerance = t; }

private:
    double m_width = 0.0;
    double m_height = 0.0;
    double m_tolerance = 0.0;
};
