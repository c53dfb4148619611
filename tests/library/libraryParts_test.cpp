// The routing library's pipe, elbows and couplings open in the host and carry
// the dimensions of the standards they follow.
#include "afx/CString.h"
#include "model/documentReader.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace {
constexpr double kIn = 0.0254;

std::unique_ptr<moModel_c> readPart(const std::string& relative) {
    std::string path = std::string(QML_SOURCE_DIR) + "/library/piping/" + relative;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    docData_s doc;
    std::string why;
    EXPECT_TRUE(readDocument(bytes.str(), L"C:\\library\\part.qmlprt", &doc, &why)) << relative << ": " << why;
    return std::unique_ptr<moModel_c>(doc.model);
}

std::string property(const moModel_c& m, const wchar_t* name, const wchar_t* config = nullptr) {
    CString v;
    int found = config ? m.configurationMgr()->getConfigProperty(CString(config), CString(name), &v)
                       : m.getCustomProperty(CString(name), &v);
    return found ? toUtf8(v.str()) : std::string("<none>");
}

double distance(const mgPoint_c& a, const mgPoint_c& b) {
    return std::sqrt((a.x() - b.x()) * (a.x() - b.x()) + (a.y() - b.y()) * (a.y() - b.y()) +
                     (a.z() - b.z()) * (a.z() - b.z()));
}

// Outside diameter and walls of schedules 40 and 80, millimetres.
struct pipeSize_s {
    int nps;
    double od, sch40, sch80;
    // Long-radius centre-to-end of the 90 and 45 degree elbows, inches.
    double a90, b45;
};
const pipeSize_s kSizes[] = {
    {2, 60.3, 3.91, 5.54, 3.00, 1.38},
    {3, 88.9, 5.49, 7.62, 4.50, 2.00},
    {4, 114.3, 6.02, 8.56, 6.00, 2.50},
    {6, 168.3, 7.11, 10.97, 9.00, 3.75},
};
}  // namespace

TEST(libraryParts, PipeHasASizeAndSchedulePerConfiguration) {
    auto pipe = readPart("pipes/pipe ASME B36.10M.qmlprt");
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->configurationMgr()->count(), 8);
    for (const auto& s : kSizes)
        for (int sch : {40, 80}) {
            std::wstring config = L"NPS " + std::to_wstring(s.nps) + L" Sch " + std::to_wstring(sch);
            SCOPED_TRACE(toUtf8(config));
            double wall = sch == 40 ? s.sch40 : s.sch80;
            EXPECT_NEAR(std::stod(property(*pipe, L"Outside Diameter", config.c_str())), s.od / 1000, 1e-9);
            EXPECT_NEAR(std::stod(property(*pipe, L"Wall Thickness", config.c_str())), wall / 1000, 1e-9);
            EXPECT_NEAR(std::stod(property(*pipe, L"Inside Diameter", config.c_str())), (s.od - 2 * wall) / 1000, 1e-9);
            EXPECT_GT(std::stod(property(*pipe, L"Stock Length", config.c_str())), 6.0);
            EXPECT_EQ(property(*pipe, L"Pipe Identifier", config.c_str()),
                      std::to_string(s.nps) + "in Sch" + std::to_string(sch));
            EXPECT_NE(property(*pipe, L"IsogenBom", config.c_str()), "<none>");
        }
}

TEST(libraryParts, ElbowEndsSitAtTheCentreToEndOnBothLegs) {
    for (const auto& s : kSizes)
        for (int angle : {90, 45}) {
            std::string file =
                std::to_string(angle) + " degree long radius elbow NPS " + std::to_string(s.nps) + " BW.qmlprt";
            SCOPED_TRACE(file);
            auto elbow = readPart("elbows/" + file);
            ASSERT_TRUE(elbow);
            const auto& cps = elbow->getConnectionPoints();
            ASSERT_EQ(cps.size(), 2u);
            double cte = (angle == 90 ? s.a90 : s.b45) * kIn;
            mgPoint_c corner(0, 0, 0);
            for (const moConnectionPoint_c* cp : cps) {
                EXPECT_NEAR(distance(cp->getPoint(), corner), cte, 1e-6);
                EXPECT_NEAR(cp->getDiameter(), s.od / 1000, 1e-9);
                EXPECT_EQ(cp->getRouteType(), 2);
                // Each end points away from the corner, along its leg.
                mgVector_c out = cp->getPoint() - corner;
                EXPECT_NEAR(out.dot(cp->getDirection()), cte, 1e-6);
            }
            // The legs turn by the elbow's angle.
            double between = std::acos(cps[0]->getDirection().dot(cps[1]->getDirection())) * 180 / M_PI;
            EXPECT_NEAR(180 - between, angle, 1e-6);
            EXPECT_NEAR(std::stod(property(*elbow, L"Bend Radius")), 1.5 * s.nps * kIn, 1e-9);
            EXPECT_EQ(property(*elbow, L"IsogenSkey"), "ELBW");
            EXPECT_EQ(elbow->getRoutePoints().size(), 1u);
            EXPECT_EQ(elbow->configurationMgr()->count(), 2);
        }
}

TEST(libraryParts, CouplingEndsFaceApartAcrossItsLayingLength) {
    // Bottom of socket to bottom of socket, millimetres.
    const struct {
        int nps;
        double laying;
    } couplings[] = {{2, 12.5}, {3, 16.0}, {4, 16.0}};
    for (const auto& c : couplings) {
        std::string file = "couplings/socket weld coupling NPS " + std::to_string(c.nps) + " class 3000.qmlprt";
        SCOPED_TRACE(file);
        auto coupling = readPart(file);
        ASSERT_TRUE(coupling);
        const auto& cps = coupling->getConnectionPoints();
        ASSERT_EQ(cps.size(), 2u);
        EXPECT_NEAR(distance(cps[0]->getPoint(), cps[1]->getPoint()), c.laying / 1000, 1e-9);
        EXPECT_NEAR(cps[0]->getDirection().dot(cps[1]->getDirection()), -1, 1e-12);
        EXPECT_NEAR(std::stod(property(*coupling, L"Coupling Length")), c.laying / 1000, 1e-9);
        EXPECT_EQ(property(*coupling, L"IsogenSkey"), "COSW");
    }
}

// Gaskets sit between two flange faces, their thickness apart; caps close a
// pipe end, their length from the weld end. Both carry the symbol key the
// piping component file types them by.
TEST(libraryParts, GasketsAndCapsCarryTheirStandardSizes) {
    const struct {
        int nps;
        double od, cap, ring;
    } sizes[] = {{2, 60.3, 38.0, 104.8}, {3, 88.9, 51.0, 136.5}, {4, 114.3, 64.0, 174.6}, {6, 168.3, 89.0, 247.7}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.nps);
        auto gasket = readPart("gaskets/spiral wound gasket NPS " + std::to_string(s.nps) + " class 150.qmlprt");
        const auto& g = gasket->getConnectionPoints();
        ASSERT_EQ(g.size(), 2u);
        EXPECT_NEAR(distance(g[0]->getPoint(), g[1]->getPoint()), 0.0045, 1e-12);
        EXPECT_NEAR(g[0]->getDirection().dot(g[1]->getDirection()), -1, 1e-12);
        EXPECT_NEAR(g[0]->getDiameter(), s.od / 1000, 1e-12);
        EXPECT_NEAR(std::stod(property(*gasket, L"Centering Ring OD")), s.ring / 1000, 1e-9);
        EXPECT_EQ(property(*gasket, L"IsogenSkey"), "GASK");
        auto cap = readPart("caps/cap NPS " + std::to_string(s.nps) + " BW.qmlprt");
        const auto& c = cap->getConnectionPoints();
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(cap->getRoutePoints().size(), 1u);
        EXPECT_NEAR(distance(c[0]->getPoint(), cap->getRoutePoints()[0]->getPoint()), s.cap / 1000, 1e-12);
        EXPECT_NEAR(c[0]->getDiameter(), s.od / 1000, 1e-12);
        EXPECT_EQ(property(*cap, L"IsogenSkey"), "KABW");
    }
}
