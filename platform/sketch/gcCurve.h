#pragma once
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "qmlexport.h"

#include <vector>

class sgSplineHandle;

// A free curve of the geometry kernel: a spline through its defining points
// (cubic Hermite spans over chord-length parameters, inner tangents by
// central differences, end tangents as imposed or from the end chords), the
// same curve a sketch spline with those points and tangents shows.
class QMLAPI gcCurve_w {
public:
    gcCurve_w(const std::vector<mgPoint_c>& points, int tanCond, const mgVector_c& startTangent,
              const mgVector_c& endTangent);

    // How strongly an imposed end tangent draws the curve along it: 1 the
    // ordinary pull (the tangent's length is the chord's), more a wider
    // sweep out of the end, less a tighter one. Only the direction of the
    // tangent vector counts; its weight is this factor.
    double getTangentWeight(int atEnd) const { return m_weight[atEnd ? 1 : 0]; }
    void setTangentWeights(double startWeight, double endWeight) {
        m_weight[0] = startWeight;
        m_weight[1] = endWeight;
    }

    const std::vector<mgPoint_c>& getPoints() const { return m_points; }
    int getTanCond() const { return m_tanCond; }
    const mgVector_c& getEndTangent(int atEnd) const { return m_tan[atEnd ? 1 : 0]; }
    // Point at t in [0, 1]; first and second derivatives by t when asked.
    mgPoint_c evaluate(double t, mgVector_c* d1 = nullptr, mgVector_c* d2 = nullptr) const;
    // Unit tangent at an end (0 start, 1 end).
    mgVector_c getDirectionAtEnd(int atEnd) const;
    // The smallest radius of curvature along the curve (the range is the
    // host's and not used): 1 and *radius set, 0 when the curve bends
    // nowhere (a straight curve) or has fewer than two points.
    int findMinRadius(double* radius, const void* range = nullptr) const;
    // The parameters of the curve's ends: 0 and 1.
    void getEndParams(double* t0, double* t1) const {
        if (t0) *t0 = 0.0;
        if (t1) *t1 = 1.0;
    }
    // Frees a curve the kernel handed out.
    static void destroy(gcCurve_w* c) { delete c; }

    // The spline evaluation shared with the sketch: chord-length parameters
    // of the points, and the point (and derivatives) at t.
    static std::vector<double> chordParams(const std::vector<mgPoint_c>& p);
    // The weights of the imposed end tangents (null: 1 each).
    static mgPoint_c evalHermite(const std::vector<mgPoint_c>& p, const std::vector<double>& u, int tanCond,
                                 const mgVector_c tan[2], double t, mgVector_c* d1, mgVector_c* d2,
                                 const double weight[2] = nullptr);

private:
    std::vector<mgPoint_c> m_points;
    std::vector<double> m_params;
    int m_tanCond;
    mgVector_c m_tan[2];
    double m_weight[2] = {1.0, 1.0};
};
