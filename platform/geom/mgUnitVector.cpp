#include "geom/mgUnitVector.h"

#include <cmath>
#include <limits>

mgUnitVector_c::mgUnitVector_c(double x, double y, double z) : mgUnitVector_c(mgVector_c(x, y, z)) {}

mgUnitVector_c::mgUnitVector_c(const mgVector_c& v) : mgVector_c(0, 0, 1) {
    // A vector already of unit length, within the rounding of a division by
    // its length, is kept bit for bit: dividing again would move its last
    // bits, so a direction read, saved and read again would change each time.
    const double l = v.length();
    if (std::isfinite(l) && std::fabs(l - 1.0) <= 8 * std::numeric_limits<double>::epsilon()) {
        set(v.x(), v.y(), v.z());
        return;
    }
    mgVector_c n = v;
    if (n.normalise()) set(n.x(), n.y(), n.z());
}

int mgUnitVector_c::isEqual(const mgUnitVector_c& u, double tol) const {
    double t = tol < 0 ? 1e-8 : tol;
    return std::fabs(x() - u.x()) <= t && std::fabs(y() - u.y()) <= t && std::fabs(z() - u.z()) <= t ? 1 : 0;
}
