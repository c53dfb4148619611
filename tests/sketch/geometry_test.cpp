// Geometry values: transforms worked out by hand, direction tests, planes,
// lines and boxes.
#include "geom/mgBBox.h"
#include "geom/mgLine.h"
#include "geom/mgPlane.h"
#include "geom/mgXform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Coordinates are compared one by one with a small allowance, because a turn by kPi / 2 is not
// exact in doubles: its cosine comes out near 6e-17, not 0. EXPECT rather than ASSERT lets one bad
// point report all its wrong coordinates.
void expectNear(const mgPoint_c& a, const mgPoint_c& b, const std::string& what) {
    EXPECT_NEAR(a.x(), b.x(), 1e-12) << what;
    EXPECT_NEAR(a.y(), b.y(), 1e-12) << what;
    EXPECT_NEAR(a.z(), b.z(), 1e-12) << what;
}
}  // namespace

TEST(geometry, TransformsCarryPointsAndVectorsAsWorkedOutByHand) {
    const mgVector_c X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    struct case_s {
        const char* what;
        mgXform_c x;
        mgPoint_c p;
        mgPoint_c expectPoint;
        mgVector_c v;
        mgVector_c expectVector;
    };
    // Some rows traced. Off the origin: (2,1,0) less the centre (1,1,0) is (1,0,0), which turns to
    // (0,1,0), and adding the centre back gives (1,2,0). Translate then rotate: (1,0,0) moves to
    // (11,0,0), then turns to (0,11,0). Frame: 1*Y + 2*Z + 3*X plus the origin (5,0,0) is (8,1,2),
    // while the vector X becomes Y with no origin added.
    const std::vector<case_s> cases = {
        {"identity", mgXform_c(), {1, 2, 3}, {1, 2, 3}, {0, 0, 1}, {0, 0, 1}},
        {"translation moves points, not vectors", mgXform_c::translation({1, -2, 0.5}), {1, 2, 3}, {2, 0, 3.5}, X, X},
        {"quarter turn about Z", mgXform_c::rotation(Z, kPi / 2), {1, 0, 0}, {0, 1, 0}, Y, -X},
        {"quarter turn about X", mgXform_c::rotation(X, kPi / 2), {0, 1, 0}, {0, 0, 1}, Z, -Y},
        {"half turn about Y", mgXform_c::rotation(Y, kPi), {1, 0, 2}, {-1, 0, -2}, X, -X},
        {"third turn about (1,1,1) cycles the axes",
         mgXform_c::rotation({1, 1, 1}, 2 * kPi / 3),
         {1, 0, 0},
         {0, 1, 0},
         Y,
         Z},
        {"turn about a point off the origin", mgXform_c::rotationAt({1, 1, 0}, Z, kPi / 2), {2, 1, 0}, {1, 2, 0}, X, Y},
        // Row vectors: A * B is A first, then B.
        {"rotate then translate",
         mgXform_c::rotation(Z, kPi / 2) * mgXform_c::translation({10, 0, 0}),
         {1, 0, 0},
         {10, 1, 0},
         X,
         Y},
        {"translate then rotate",
         mgXform_c::translation({10, 0, 0}) * mgXform_c::rotation(Z, kPi / 2),
         {1, 0, 0},
         {0, 11, 0},
         X,
         Y},
        {"frame: local axes and origin", mgXform_c::frame({5, 0, 0}, Y, Z, X), {1, 2, 3}, {8, 1, 2}, X, Y},
        {"mg_RotateAtPoint", mg_RotateAtPoint({0, 0, 1}, kPi, X), {0, 0, 0}, {0, 0, 2}, Z, -Z},
    };
    for (const auto& c : cases) {
        expectNear(c.p * c.x, c.expectPoint, c.what);
        mgVector_c v = c.v * c.x;
        // Repacked as points only because expectNear takes points; the product above was already
        // formed as a vector, so no translation entered it.
        expectNear({v.x(), v.y(), v.z()}, {c.expectVector.x(), c.expectVector.y(), c.expectVector.z()}, c.what);
        // The inverse brings both back; composing with it is the identity.
        expectNear(c.expectPoint * c.x.inverse(), c.p, std::string(c.what) + " inverse");
        // Products depend on their order, so the inverse is tried on either side.
        EXPECT_TRUE((c.x * c.x.inverse()).isIdentity(1e-12)) << c.what;
        EXPECT_TRUE((c.x.inverse() * c.x).isIdentity(1e-12)) << c.what;
    }
}

TEST(geometry, TransformEqualityUsesTheToleranceGiven) {
    mgXform_c a = mgXform_c::translation({1, 0, 0});
    mgXform_c b = mgXform_c::translation({1 + 1e-11, 0, 0});
    mgXform_c c = mgXform_c::translation({1 + 1e-6, 0, 0});
    // A negative tolerance falls back on a built-in one, which these two lines place between 1e-11
    // and 1e-6.
    EXPECT_EQ(a.equals(b, -1.0), 1);
    EXPECT_EQ(a.equals(c, -1.0), 0);
    EXPECT_EQ(a.equals(c, 1e-5), 1);
    // The turned part counts as well as the translation: a turn of 1e-3 rad changes the sine
    // entries by about 1e-3, though the cosines by only 5e-7.
    EXPECT_EQ(mgXform_c::rotation({0, 0, 1}, 1e-3).equals(mgXform_c(), -1.0), 0);
}

TEST(geometry, DirectionTests) {
    struct case_s {
        const char* what;
        mgVector_c a, b;
        int parallel, almost, same, opposite, perpendicular;
    };
    // The five numbers follow the field order: parallel, almost, same, opposite, perpendicular.
    // Lengths differ in the first three rows so that only direction can decide. The zero vector
    // has a dot product of 0 with everything, so a bare dot test would call it perpendicular; the
    // expected answer is 0 throughout.
    const std::vector<case_s> cases = {
        {"same", {1, 0, 0}, {3, 0, 0}, 1, 1, 1, 0, 0},
        {"opposite", {1, 0, 0}, {-2, 0, 0}, 1, 1, 0, 1, 0},
        {"perpendicular", {1, 0, 0}, {0, 0, 5}, 0, 0, 0, 0, 1},
        {"1e-8 rad off: almost parallel only", {1, 0, 0}, {1, 1e-8, 0}, 0, 1, 0, 0, 0},
        {"1e-4 rad off: neither", {1, 0, 0}, {1, 1e-4, 0}, 0, 0, 0, 0, 0},
        {"zero vector is nothing", {0, 0, 0}, {1, 0, 0}, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a.isParallelTo(c.b), c.parallel);
        EXPECT_EQ(c.a.isAlmostParallelTo(c.b), c.almost);
        EXPECT_EQ(c.a.isSameDirection(c.b), c.same);
        EXPECT_EQ(c.a.isOppositeDirection(c.b), c.opposite);
        EXPECT_EQ(c.a.isPerpendicularTo(c.b), c.perpendicular);
    }
    // One vector lies along an axis, one leans equally on all three and one is nearly along X,
    // since crossing with a single fixed helper axis would collapse for a vector parallel to it.
    for (const mgVector_c& v : {mgVector_c(0, 0, 2), mgVector_c(1, 1, 1), mgVector_c(-3, 0.1, 0)}) {
        mgVector_c n = v.anyUnitNormal();
        EXPECT_NEAR(n.length(), 1.0, 1e-12);
        EXPECT_NEAR(n.dot(v), 0.0, 1e-12);
    }
    EXPECT_NEAR(mgUnitVector_c(0, 3, 4).y(), 0.6, 1e-15);
    // A zero vector has no length to divide by; the unit vector made from it is the z axis.
    EXPECT_EQ(mgUnitVector_c(mgVector_c()).isEqual(mgUnitVector_c::zAxis()), 1);
}

TEST(geometry, PointsPlanesLinesAndBoxes) {
    // The default tolerance for points lies between 0.5e-8 and 2e-8; an explicit one replaces it,
    // as the third check shows.
    EXPECT_EQ(mgPoint_c(0, 0, 0).isSame({0.5e-8, 0, 0}), 1);
    EXPECT_EQ(mgPoint_c(0, 0, 0).isSame({2e-8, 0, 0}), 0);
    EXPECT_EQ(mgPoint_c(0, 0, 0).isSame({2e-8, 0, 0}, 1e-7), 1);

    mgPlane_c plane({0, 0, 1}, {0, 0, 2});
    EXPECT_EQ(plane.isPointOn({5, -3, 1}, 0), 1);
    EXPECT_EQ(plane.isPointOn({5, -3, 1.001}), 0);
    // The plane was given a normal of length 2, yet the distance from z = 1 down to z = -1 is -2,
    // not -4, so the normal's length must not scale the result.
    EXPECT_NEAR(plane.signedDistance({0, 0, -1}), -2.0, 1e-15);
    // Coincidence ignores which way the normal points and which point of the plane was given.
    EXPECT_EQ(plane.isCoincidentWith(mgPlane_c({7, 7, 1}, {0, 0, -1})), 1);
    mgPoint_c hit;
    // From z = 5 down to z = 1 takes four steps of (0,1,-1), so y goes from 1 to 5. ASSERT stops
    // the test here because hit is read next.
    ASSERT_EQ(plane.projectToPlaneOnViewLine({1, 1, 5}, {0, 1, -1}, &hit), 1);
    expectNear(hit, {1, 5, 1}, "view line");
    // This direction runs within the plane's own directions and never meets it, which is reported
    // as 0.
    EXPECT_EQ(plane.projectToPlaneOnViewLine({1, 1, 5}, {1, 0, 0}, &hit), 0);

    mgLine_c xAxis({0, 0, 0}, {1, 0, 0});
    EXPECT_NEAR(xAxis.distToLine(mgLine_c({0, 0, 3}, {0, 1, 0})), 3.0, 1e-15);
    // Antiparallel lines have a zero cross product, so the skew-line formula that suits the check
    // above cannot serve here.
    EXPECT_NEAR(xAxis.distToLine(mgLine_c({0, 2, 0}, {-1, 0, 0})), 2.0, 1e-15);
    EXPECT_EQ(xAxis.isPointOn({-4, 0, 0}), 1);

    // The corners are given high to low and must still make a valid box. Its width is the full
    // diagonal: sides of 2, 2 and 2 give sqrt(12).
    mgBBox_c box({1, 2, 3}, {-1, 0, 1});
    EXPECT_NEAR(box.width(), std::sqrt(12.0), 1e-15);
    expectNear(box.sphCenter(), {0, 1, 2}, "centre");
    // Boxes that do not overlap intersect in an invalid box, the same state a default-built one
    // starts in.
    EXPECT_EQ(box.intersect(mgBBox_c({5, 5, 5}, {6, 6, 6})).isValid(), 0);
    EXPECT_EQ(mgBBox_c().isValid(), 0);
}
