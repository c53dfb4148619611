#pragma once
#include "geom/mgVector.h"

// A direction of length 1. Built from a zero vector it keeps the default
// direction (0, 0, 1).
class QMLAPI mgUnitVector_c : public mgVector_c {
public:
    mgUnitVector_c() : mgVector_c(0, 0, 1) {}
    mgUnitVector_c(double x, double y, double z);
    explicit mgUnitVector_c(const mgVector_c& v);

    static mgUnitVector_c xAxis() { return {1, 0, 0}; }
    static mgUnitVector_c yAxis() { return {0, 1, 0}; }
    static mgUnitVector_c zAxis() { return {0, 0, 1}; }
    // Component-wise equality within tol (negative: 1e-8).
    int isEqual(const mgUnitVector_c& u, double tol = -1.0) const;
};
