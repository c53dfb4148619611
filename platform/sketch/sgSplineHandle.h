#pragma once
#include "geom/mgVector.h"
#include "sketch/sgSegmentHandle.h"

#include <vector>

class gcCurve_w;

// A sketch spline through its defining points, start to end, with optional
// end tangents (tangency conditions).
class QMLAPI sgSplineHandle : public sgSegmentHandle {
    DECLARE_DYNAMIC(sgSplineHandle)
public:
    enum tanCond_e { tanAtStart = 1, tanAtEnd = 2 };

    sgSplineHandle() { m_type = typeSpline; }
    sgSplineHandle(const sgSketch* sketch, int index, int = -1) : sgSegmentHandle(sketch, index, typeSpline) {}
    explicit sgSplineHandle(const sgEntHandle& h);

    // 1 for a spline of one span: its two ends its only defining points.
    int isSingleSpanSpline() const;
    // Defining points, start to end.
    int getPointList(suDynamicArray<sgPointHandle>* out) const;
    std::vector<mgPoint_c> getPoints() const;
    // Points of the curve at n + 1 evenly spaced parameters from t0 to t1
    // (curve parameters 0 to 1); empty for an invalid handle or n < 1.
    std::vector<mgPoint_c> tesselateByParams(double t0, double t1, int n) const;
    // Flags of the tangency conditions set: 1 at the start, 2 at the end.
    int getTanCond() const;
    // Tangent imposed at an end (atEnd 0 start, 1 end); zero when none.
    mgVector_c getEndTangent(int atEnd) const;
    // Imposes a tangent at the end point p (start or end); 0 when p is not
    // an end of the spline or the tangent is zero.
    int addTangencyCondition(const sgPointHandle& p, const mgVector_c& tangent, int = 0);
    int removeTangencyCondition(const sgPointHandle& p);
    // Inserts p as a defining point before the first defining point whose
    // parameter exceeds t; 0 when p is invalid or already used by the spline.
    int insertSplinePoint(const sgPointHandle& p, int, double t, int = 0);
    // Puts another existing point in place of an end point of the spline;
    // nothing else that used the old point changes. 0 when oldPoint is no
    // end of the spline or newPoint is missing or already on it. The int is
    // the host's and not used.
    int replaceEndPoint(int oldPoint, int newPoint, int = 0);
    // Removes an interior defining point (never an end).
    int removeSplinePoint(const sgPointHandle& p);
    // Chord-length parameter in [0, 1] of a defining point; -1 when p is not one.
    double getParameterOfPoint(const sgPointHandle& p) const;
    // Computes the curve the sketch keeps for the spline from its points and
    // end tangents as they are now (sgUpdateSplineCurve); 0 for an invalid
    // handle. The int is the host's and not used.
    int updateSplineCurve(int = 1);
    int reParameterise() { return isValid(); }
    // Whether the host checks the spline's handles (manipulators) against
    // its shape when it is next shown: 1 for a new spline, 0 once switched
    // off (a spline the routing has just shaped itself).
    int getNeedsManipulatorCheck() const;
    int setNeedsManipulatorCheck(int on);
    // The kernel curve of the spline (the caller frees it with
    // gcCurve_w::destroy), or null for an invalid handle.
    gcCurve_w* getSplineCurve() const;
    // Gives the spline the shape of the curve: its inner defining points
    // move to the curve's and its end tangents become the curve's imposed
    // ones. 0 when the curve has another number of points or other ends.
    int reshapeToCurve(const gcCurve_w& curve);

    // ---- shape queries (sgSplineHandleShape.cpp) ----
    // The parameter range of the spline's curve (0 to 1 here).
    void getEndParams(double* t0, double* t1) const;
    // The point of the curve at parameter t (clamped to the range).
    mgPoint_c getParamPt(double t) const;
    // The point at a length along the curve from its start (clamped to the
    // curve's length).
    mgPoint_c getPtFromLength(double length) const;
    // The projection of p onto the curve: the parameter of the curve's
    // point nearest p (its ends included), that point in *onCurve; -1 for
    // an invalid handle.
    double projectPoint(const mgPoint_c& p, mgPoint_c* onCurve = nullptr) const;
    // The unit tangent of the curve at one of its defining points, in the
    // spline's own sense; zero when p is not one of them.
    mgVector_c getTangentAtPoint(const sgPointHandle& p) const;
    // The first derivative of the curve by its parameter at one of its
    // defining points: the tangent with its length; zero when p is not one.
    mgVector_c getDerivativeAtPoint(const sgPointHandle& p) const;
    // 1 when the curve crosses or touches itself away from its joints
    // (pieces of the tessellated curve that are not neighbours come within
    // 1e-9); a closed spline's two ends do not count.
    int isSelfIntersecting() const;
    // A lightweight routing spline (one the routing makes and re-makes
    // itself, as at a junction).
    int getIsLWSRoutingSpline() const;
    int setIsLWSRoutingSpline(int on);
    // The bend radius a lightweight routing spline was made with; 0.0 for
    // any other spline.
    double getLWSBendRadius() const;
    // A spline of the older kind (as read from an old document), whose end
    // tangency is a relation of its own, one per end; 0 for the current kind.
    int isOldSpline() const;
    int setIsOldSpline(int on);
    // The index of the relation that holds the tangent at one end (0 start,
    // 1 end) of an old-style spline; -2 when there is none.
    int getEndTanConstraint(int end) const;
};
