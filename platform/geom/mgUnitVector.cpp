#include "geom/mgUnitVector.h"

#include <cmath>

mgUnitVector_c::mgUnitVector_c(double x, double y, double z) : mgUnitVector_c(mgVector_c(x, y, z)) {}

mgUnitVector_c::mgUnitVector_c(const mgVector_c& v) : mgVector_c(0, 0, 1) {
    mgVector_c n = v;
    if (n.normalise()) set(n.x(), n.y(), n.z());
}

int mgUnitVector_c::isEqual(const mgUnitVector_c& u, double tol) const {
    double t = tol < 0 ? 1e-8 : tol;
    return std::fabs(x() - u.x()) <= t && std::fabs(y() - u.y()) <= t && std::fabs(z() - u.z()) <= t ? 1 : 0;
}
