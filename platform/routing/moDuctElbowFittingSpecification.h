#pragma once
#include "routing/moElbowFittingSpecification.h"

// The elbow checks of a ducting route: the size is the duct's section,
// the configuration's "Width" and "Height" (within 1e-6 m) the first two
// duct values.
class QMLAPI moDuctElbowFittingSpecification_c : public moElbowFittingSpecification_c {
public:
    // The third duct value, the duct kind, the name and the last int are
    // the host's and not read.
    moDuctElbowFittingSpecification_c(double width, double height, double third, double angle, double bendRadius,
                                      int kind, const CString& name, int);

protected:
    int sizeFits(const moModel_c* model, const CString& config) const override;

private:
    double m_width, m_height;
};
