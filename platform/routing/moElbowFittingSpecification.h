#pragma once
#include "afx/CString.h"

class moModel_c;

// The host's elbow checks: whether a configuration of an elbow part can
// serve a route arc of a size, angle and bend radius.
// - alternate: a configuration of the arc's size whose angle is the arc's
//   (within 1e-6 rad), whatever its bend radius (reported);
// - custom: a configuration of the arc's size and bend radius (within
//   1e-6 m) whose angle is at least the arc's: a copy cut to the arc's
//   angle serves.
// A configuration's values: its own dimensions of the part's elbow arc
// ("Radius" and "Angle" of the "ElbowArc" feature), else its "Bend Radius"
// property, else the part's "Bend Radius" and "Elbow Angle" (degrees);
// the size is the "Outside Diameter" of the configuration, else the part's.
class QMLAPI moElbowFittingSpecification_c {
public:
    // The name and the int are the host's and not read.
    moElbowFittingSpecification_c(double size, double angle, double bendRadius, const CString& name, int);
    virtual ~moElbowFittingSpecification_c() = default;

    // The equation flag (bend radius driven by an equation) is the host's.
    virtual int iCheckConfigurationForAlternate(const moModel_c* model, const CString& config, double* bendRadius,
                                                int equation) const;
    // *angle gets the configuration's angle.
    virtual int iCheckConfigurationForCustom(const moModel_c* model, const CString& config, double* angle,
                                             double* bendRadius, int equation) const;
    // The bend radius of the configuration; 0 when it has none.
    static double getBradForConfig(const moModel_c* model, const CString& config);
    // Size, bend radius and angle (radians) of a configuration; 1 when the
    // bend radius and the angle are known (the size is 0 when unknown).
    static int configValues(const moModel_c* model, const CString& config, double* size, double* bendRadius,
                            double* angle);
    // 1 when the configuration's elbow lies on an arc of that radius and
    // sweep (radians) as it is: bend radius within 1e-6 m, angle within
    // 1e-3 degree.
    static int fitsArc(const moModel_c* model, const CString& config, double arcRadius, double arcSweep);

protected:
    // The configuration's size matches the arc's.
    virtual int sizeFits(const moModel_c* model, const CString& config) const;
    double m_size, m_angle, m_bendRadius;
};
