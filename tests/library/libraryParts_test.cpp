// The routing library's pipe, elbows and couplings open in the host and carry
// the dimensions of the standards they follow.
#include "afx/CString.h"
#include "model/documentReader.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRoutePoint.h"
#include "ui/suRulesLayoutArray.h"
#include "ui/xmlRulesDisplayCmd.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Metres per inch. Model lengths are compared in metres, so inch figures are multiplied by this
// and millimetre figures are divided by 1000.
constexpr double kIn = 0.0254;

// Opens a part given by its path below library/piping and hands ownership of the model to the
// caller. The checks here are EXPECT because gtest's ASSERT macros return without a value and
// cannot be used in a function that returns one. A failed read therefore does not stop the test by
// itself, and a caller that must not go on tests the pointer with ASSERT_TRUE.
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
    // The size number doubles as text: the tests build file names, configuration names and
    // identifiers from it, so it must match the spelling used in the library.
    int nps;
    double od, sch40, sch80;
    // Long-radius centre-to-end of the 90 and 45 degree elbows, inches.
    double a90, b45;
};
// Shared by the pipe, elbow and flange tests. The order matters to the flange test, which compares
// entry i with choice i of the rules file, and the number of entries must equal the number of
// choices there.
const pipeSize_s kSizes[] = {
    {2, 60.3, 3.91, 5.54, 3.00, 1.38},
    {3, 88.9, 5.49, 7.62, 4.50, 2.00},
    {4, 114.3, 6.02, 8.56, 6.00, 2.50},
    {6, 168.3, 7.11, 10.97, 9.00, 3.75},
};
}  // namespace

TEST(libraryParts, PipeHasASizeAndSchedulePerConfiguration) {
    // One part serves all sizes; the configuration name selects the size and the schedule.
    auto pipe = readPart("pipes/pipe ASME B36.10M.qmlprt");
    ASSERT_TRUE(pipe);
    // Four sizes of the table plus NPS 1, each in two schedules: 5 * 2 = 10.
    EXPECT_EQ(pipe->configurationMgr()->count(), 10);
    // NPS 1 only as a pipe: the branch of the weldolets.
    std::vector<pipeSize_s> sizes(std::begin(kSizes), std::end(kSizes));
    // Added to a copy, so the elbow and flange tests do not look for an NPS 1. The two zeros fill
    // the elbow dimensions, which this test does not read.
    sizes.push_back({1, 33.4, 3.38, 4.55, 0.0, 0.0});
    for (const auto& s : sizes)
        for (int sch : {40, 80}) {
            // Gives for example "NPS 2 Sch 40". The spaces count, since the configuration is
            // looked up by this name.
            std::wstring config = L"NPS " + std::to_wstring(s.nps) + L" Sch " + std::to_wstring(sch);
            SCOPED_TRACE(toUtf8(config));
            double wall = sch == 40 ? s.sch40 : s.sch80;
            EXPECT_NEAR(std::stod(property(*pipe, L"Outside Diameter", config.c_str())), s.od / 1000, 1e-9);
            EXPECT_NEAR(std::stod(property(*pipe, L"Wall Thickness", config.c_str())), wall / 1000, 1e-9);
            // The wall is taken off on both sides: NPS 2 Sch 40 gives 60.3 - 2 * 3.91 = 52.48 mm,
            // stored as 0.05248.
            EXPECT_NEAR(std::stod(property(*pipe, L"Inside Diameter", config.c_str())), (s.od - 2 * wall) / 1000, 1e-9);
            EXPECT_GT(std::stod(property(*pipe, L"Stock Length", config.c_str())), 6.0);
            // The identifier is spelled differently from the configuration name: "2in Sch40"
            // against "NPS 2 Sch 40".
            EXPECT_EQ(property(*pipe, L"Pipe Identifier", config.c_str()),
                      std::to_string(s.nps) + "in Sch" + std::to_string(sch));
            // Only the presence of the property is checked, not its value.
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
            // For NPS 2 this is 3.00 in = 0.0762 m at 90 degrees and 1.38 in = 0.035052 m at 45
            // degrees.
            double cte = (angle == 90 ? s.a90 : s.b45) * kIn;
            mgPoint_c corner(0, 0, 0);
            for (const moConnectionPoint_c* cp : cps) {
                // The corner is the model origin, so the part must be built with the centrelines
                // of its legs meeting there.
                EXPECT_NEAR(distance(cp->getPoint(), corner), cte, 1e-6);
                EXPECT_NEAR(cp->getDiameter(), s.od / 1000, 1e-9);
                EXPECT_EQ(cp->getRouteType(), 2);
                // Each end points away from the corner, along its leg.
                mgVector_c out = cp->getPoint() - corner;
                // The offset has length cte, so its product with a unit direction reaches cte only
                // when both point the same way; a direction turned inwards would give -cte.
                EXPECT_NEAR(out.dot(cp->getDirection()), cte, 1e-6);
            }
            // The legs turn by the elbow's angle.
            double between = std::acos(cps[0]->getDirection().dot(cps[1]->getDirection())) * 180 / M_PI;
            // The directions point outwards, so a straight piece would have 180 degrees between
            // them. A 45 degree elbow has 135, and 180 - 135 = 45.
            EXPECT_NEAR(180 - between, angle, 1e-6);
            // The radius depends on the size alone: 1.5 * 2 in = 0.0762 m for both NPS 2 elbows,
            // although their centre-to-end differs.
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
        // A product of -1 means the two directions are exactly opposite.
        EXPECT_NEAR(cps[0]->getDirection().dot(cps[1]->getDirection()), -1, 1e-12);
        // The property must state the same length as the one measured between the connection
        // points.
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
        // The thickness is 4.5 mm at every size, so it is not in the table.
        EXPECT_NEAR(distance(g[0]->getPoint(), g[1]->getPoint()), 0.0045, 1e-12);
        EXPECT_NEAR(g[0]->getDirection().dot(g[1]->getDirection()), -1, 1e-12);
        // The connection point carries the pipe's outside diameter; the larger centering ring
        // appears only as a property.
        EXPECT_NEAR(g[0]->getDiameter(), s.od / 1000, 1e-12);
        EXPECT_NEAR(std::stod(property(*gasket, L"Centering Ring OD")), s.ring / 1000, 1e-9);
        EXPECT_EQ(property(*gasket, L"IsogenSkey"), "GASK");
        auto cap = readPart("caps/cap NPS " + std::to_string(s.nps) + " BW.qmlprt");
        const auto& c = cap->getConnectionPoints();
        ASSERT_EQ(c.size(), 1u);
        ASSERT_EQ(cap->getRoutePoints().size(), 1u);
        // The cap's length is measured from the weld end to its single route point, 38 mm for NPS
        // 2.
        EXPECT_NEAR(distance(c[0]->getPoint(), cap->getRoutePoints()[0]->getPoint()), s.cap / 1000, 1e-12);
        EXPECT_NEAR(c[0]->getDiameter(), s.od / 1000, 1e-12);
        EXPECT_EQ(property(*cap, L"IsogenSkey"), "KABW");
    }
}

// The class 150 welding neck flange in one part: one configuration per size
// with the pipe OD as its connection point's diameter and its route point's
// size, and routing rules whose first row lists the sizes (property NPS).
TEST(libraryParts, FlangeRulesListItsSizesPerConfiguration) {
    auto flange = readPart("flanges/welding neck flange class 150 RF.qmlprt");
    ASSERT_TRUE(flange);
    moConfigurationMgr_c* mgr = flange->configurationMgr();
    ASSERT_EQ(mgr->count(), 4);
    const std::string dir = std::string(QML_SOURCE_DIR) + "/library/piping/flanges/";
    const std::string rulesFile = dir + "welding neck flange class 150 RF rules.xml";
    // The property holds the bare file name, without the folder.
    EXPECT_EQ(property(*flange, L"RoutingRules"), "welding neck flange class 150 RF rules.xml");
    // The single quotes keep paths with spaces as one shell argument each. The command needs
    // xmllint on the PATH; without it the exit status is not zero and the check fails.
    const std::string lint = "xmllint --noout --schema '" + std::string(QML_SOURCE_DIR) +
                             "/platform/ui/routingRules.xsd' '" + rulesFile + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(lint.c_str()), 0);
    std::ifstream in(rulesFile, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    suRulesLayoutArray_c rows;
    CString text;
    std::string why;
    ASSERT_EQ(xmlRulesDisplayCmd_c::readRules(bytes.str(), &rows, &text, &why), 1) << why;
    EXPECT_EQ(text, CString(L"NPS"));
    ASSERT_EQ(rows.GetSize(), 3);
    // Both lengths are asserted before the loop, which indexes the two rows by the position in
    // kSizes.
    ASSERT_EQ(rows.GetAt(0)->choices.size(), std::size(kSizes));
    ASSERT_EQ(rows.GetAt(2)->choices.size(), std::size(kSizes));
    for (size_t i = 0; i < std::size(kSizes); ++i) {
        const pipeSize_s& s = kSizes[i];
        const std::wstring config = L"NPS " + std::to_wstring(s.nps);
        SCOPED_TRACE(toUtf8(config));
        EXPECT_EQ(toUtf8(rows.GetAt(0)->choices[i].str()), std::to_string(s.nps));
        // The third row's text only has to contain the size with a decimal, such as "2.0" for NPS
        // 2.
        EXPECT_NE(rows.GetAt(2)->choices[i].str().find(std::to_wstring(s.nps) + L".0"), std::wstring::npos);
        EXPECT_EQ(property(*flange, L"NPS", config.c_str()), std::to_string(s.nps));
        // Looked up by name, so the order of the configurations in the part does not matter.
        const int index = mgr->getConfigFromList(CString(config.c_str()));
        // The route point's size and the connection point's diameter are separate parameters and
        // must both equal the pipe's outside diameter in each configuration.
        for (const wchar_t* dim : {L"OD@RoutePoint1", L"Diameter@CPoint1"}) {
            CString od;
            ASSERT_EQ(mgr->getConfigParameter(index, CString(dim), &od), 1);
            EXPECT_NEAR(std::stod(toUtf8(od.str())), s.od / 1000, 1e-9);
        }
    }
    // The connection point is the active size's weld end.
    EXPECT_EQ(mgr->getActiveName(), CString(L"NPS 2"));
    ASSERT_EQ(flange->getConnectionPoints().size(), 1u);
    // This and the next value belong to NPS 2, so they hold only while the part opens with that
    // configuration active.
    EXPECT_NEAR(flange->getConnectionPoints()[0]->getDiameter(), 0.0603, 1e-12);
    EXPECT_NEAR(flange->getConnectionPoints()[0]->getPoint().z(), 0.062, 1e-12);
}

// The NPS 2 welding-end gate valve comes in classes 150 and 300, which share
// the long-pattern face to face of ASME B16.10 (8.5 in): one part, two
// configurations.
TEST(libraryParts, WeldingEndGateValveHasBothClassesAtOneFaceToFace) {
    std::unique_ptr<moModel_c> v = readPart("valves/gate valve NPS 2 BW.qmlprt");
    ASSERT_TRUE(v);
    const auto& cps = v->getConnectionPoints();
    ASSERT_EQ(cps.size(), 2u);
    // 8.5 in is 215.9 mm; the half millimetre of tolerance also admits a length rounded to 216 mm.
    EXPECT_NEAR(distance(cps[0]->getPoint(), cps[1]->getPoint()), 8.5 * kIn, 0.5e-3);
    for (moConnectionPoint_c* cp : cps) EXPECT_NEAR(cp->getDiameter(), 0.0603, 1e-9);
    moConfigurationMgr_c* configs = v->configurationMgr();
    ASSERT_EQ(configs->count(), 2);
    // The class is read from each configuration by name, so neither has to be activated.
    EXPECT_EQ(property(*v, L"Pressure Class", L"Class 150"), "150");
    EXPECT_EQ(property(*v, L"Pressure Class", L"Class 300"), "300");
    EXPECT_EQ(configs->getActiveName(), CString(L"Class 150"));
}
