#pragma once
// Elbows fitted into the route of the connection-point plant: a route line
// from (-0.5, 0, 0) to the route's end at the origin, and elbow parts made
// to measure or taken from the repository's routing library.
#include "inline/inlineFixture.h"
#include "model/moProfileFeature.h"
#include "routing/moFabRouteFittingRef.h"
#include "sketch/sgArcHandle.h"

#include <cmath>
#include <cstdio>

class elbowFixture : public inlineFixture {
protected:
    static constexpr double kPi = 3.14159265358979323846;

    // The route's last line, ending at the origin; answers the end point.
    int routeToOrigin(double stub, double bend, double diameter) {
        openRoute(stub, bend);
        route->setRouteValues(stub, bend, diameter);
        const int a = point(-0.5, 0, 0), end = point(0, 0, 0);
        nearLine = line(a, end);
        return end;
    }

    // A long-radius elbow part in the XY plane: legs along +X and at the
    // elbow's angle from it, ends "straight" beyond the arc, the arc's
    // dimensions (the angle dimension may be given apart from the geometry).
    std::wstring writeElbow(const std::string& file, double R, double thetaDeg, double straight = 0.0,
                            double angleDim = -1.0, double diameter2 = 0.0603, bool withArc = true,
                            double radiusDim = -1.0, double diameter1 = 0.0603) {
        const double th = thetaDeg * kPi / 180.0, t = R * std::tan(th / 2.0), c = t + straight;
        const double d2x = -std::cos(th), d2y = std::sin(th);
        auto num = [](double v) {
            char b[40];
            std::snprintf(b, sizeof b, "%.12g", v);
            return std::string(b);
        };
        auto trip = [&](double x, double y, double z) { return "[" + num(x) + "," + num(y) + "," + num(z) + "]"; };
        std::string cps = R"([{"name":"C1","position":)" + trip(c, 0, 0) + R"(,"direction":[1,0,0],"diameter":)" +
                          num(diameter1) + R"(,"routeType":2},{"name":"C2","position":)" + trip(c * d2x, c * d2y, 0) +
                          R"(,"direction":)" + trip(d2x, d2y, 0) + R"(,"diameter":)" + num(diameter2) +
                          R"(,"routeType":2}])";
        std::string arc =
            R"(,"profileFeatures":[{"name":"ElbowArc1","sketch":{"points":[{"at":)" + trip(t, 0, 0) +
            R"(,"flags":4},{"at":)" + trip(t * d2x, t * d2y, 0) + R"(,"flags":4}],"arcs":[{"from":0,"to":1,"centre":)" +
            trip(t, R, 0) + R"(,"normal":[0,0,-1],"flags":4}]},"dimensions":{"Radius":)" +
            num(radiusDim < 0 ? R : radiusDim) + R"(,"Angle":)" + num(angleDim < 0 ? th : angleDim) + "}}]";
        const std::wstring path = L"C:\\plant\\" + std::wstring(file.begin(), file.end());
        writeFile(
            path,
            R"({"type":"part","connectionPoints":)" + cps +
                R"(,"routePoints":[{"name":"RP1","position":[0,0,0]}],"customProperties":{"RouteComponentType":"Elbow","Elbow Angle":")" +
                num(thetaDeg) + R"(","Bend Radius":")" + num(R) + "\"}" + (withArc ? arc : "") + "}");
        return path;
    }

    // A component of the part in the route assembly at a placement given by
    // the images of the X and Y axes and a translation.
    moComponent_c* place(const std::string& name, const std::wstring& file, const mgVector_c& xImage,
                         const mgVector_c& yImage, const mgVector_c& translation) {
        auto* comp = new moComponent_c(CString(std::wstring(name.begin(), name.end())), CString(file));
        comp->setModel(partModel(file).release());
        comp->setTransform(mgXform_c(xImage, yImage, xImage.cross(yImage), translation));
        routeAsm->addComponent(comp);
        return comp;
    }
    // Turned half round about Z, its first connection point (at c along X)
    // moved onto the route's end: its first leg faces back along the route.
    moComponent_c* placeFacingBack(const std::string& name, const std::wstring& file, double c) {
        return place(name, file, mgVector_c(-1, 0, 0), mgVector_c(0, -1, 0), mgVector_c(c, 0, 0));
    }

    int dropElbowAt(const std::string& name, const std::wstring& file, const mgPoint_c& at, const mgVector_c& toward) {
        std::string why;
        int done = hostDrop_c::dropElbow(top, CString(std::wstring(name.begin(), name.end())), CString(file), at,
                                         toward, &why);
        lastWhy = why;
        return done;
    }

    // The one live arc of the route sketch (invalid when there is not
    // exactly one).
    sgArcHandle onlyArc() const {
        sgArcHandle found;
        int n = 0;
        for (sgArcHandle a = sketch->arcBegin(); a != sketch->arcEnd(); sketch->nextHandle(a)) {
            found = a;
            ++n;
        }
        return n == 1 ? found : sgArcHandle();
    }
    int liveCount(int type) const { return sketch->count(type); }
    int undoSteps() const { return top->getUndoStack()->size(); }

    int nearLine = -1;
};
