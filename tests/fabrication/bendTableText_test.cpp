// Bend tables of a tube route written as text through automation.
#include "afx/suObList.h"
#include "app/hostScript.h"
#include "fabrication/uiBendTableWriter.h"
#include "geom/mgUnitVector.h"
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "tubeRouteFixture.h"
#include "win/files.h"

#include <cmath>
#include <cstdlib>

namespace {
// Follows directly on "Bend tables of" and the output path, which each test puts in front. The
// lengths hold for the fixture's tube without extensions: straights of 250, 350 and 250 mm and two
// quarter bends of radius 50 mm.
const char* kHeader =
    "\tUnits: millimeters\tBend table\tConfiguration: Default\tTube length: 1007.0796\tRoute length: 1007.0796\r\n";
}

class bendTableText : public tubeRouteFixture {
protected:
    // The report folder is created by the writer, but its parent must be there already, so C:\out
    // is made for each test.
    void SetUp() override {
        tubeRouteFixture::SetUp();
        CreateDirectoryW(L"C:\\out");
    }
};

TEST_F(bendTableText, BendRowsGiveStartEachVertexWithItsArcRadiusAndEnd) {
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 1), 0);
    // A bend row gives the corner where the two legs would meet, not the ends of the arc. The
    // first leg stops at x = 250 and the arc ends at (300, 50), yet the row says (300, 0) with
    // radius 50. Two empty lines close the table.
    EXPECT_EQ(fileText(L"C:\\out\\tubes\\Tube1-Default.txt"),
              std::string("Bend tables of C:\\out\\tubes.txt") + kHeader +
                  "          0.0000\t          0.0000\t          0.0000\t          0.0000\r\n"
                  "        300.0000\t          0.0000\t          0.0000\t         50.0000\r\n"
                  "        300.0000\t        450.0000\t          0.0000\t         50.0000\r\n"
                  "        600.0000\t        450.0000\t          0.0000\t          0.0000\r\n"
                  "\r\n\r\n");
    EXPECT_TRUE(logged("file written C:\\out\\tubes\\Tube1-Default.txt"));
}

TEST_F(bendTableText, PointRowsRelativeToTheTubeStartWithTheDelimiterAfterEveryValue) {
    // Lengths in the model are metres, so the factor is inches per metre: 0.35 m x 39.3701 =
    // 13.7795.
    routeAssembly()->setDefaultLengthUnit(moLengthUnit_c(1.0 / 0.0254, 2));  // inches
    // The component has no model from here on; the rows and the name Tube1-Default must come out
    // all the same.
    m_tube->getComponent()->setModel(nullptr);
    // Start the tube 100 mm before its first point: relative rows still start at zero.
    m_tube->setExtensions(0.1, 0.0);
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 0, 1 | 32), 0);
    std::string text = fileText(L"C:\\out\\tubes\\Tube1-Default.txt");
    std::string rows = text.substr(text.find("\r\n") + 2);
    // Point rows list the ends of the segments, without a radius column. With the start moved back
    // 100 mm, the first leg ends at 250 + 100 = 350 mm, or 13.7795 inches, and the tube at 600 +
    // 100 = 700 mm, or 27.5591. Each value has its comma, the last one in a row too.
    EXPECT_EQ(rows,
              "          0.0000,\t          0.0000,\t          0.0000,\r\n"
              "         13.7795,\t          0.0000,\t          0.0000,\r\n"
              "         15.7480,\t          1.9685,\t          0.0000,\r\n"
              "         15.7480,\t         15.7480,\t          0.0000,\r\n"
              "         17.7165,\t         17.7165,\t          0.0000,\r\n"
              "         27.5591,\t         17.7165,\t          0.0000,\r\n"
              "\r\n\r\n");
    // The position found must equal the length of the text before it, which proves that nothing
    // stands between the path and the units. A point table's header also goes straight from the
    // units to the kind of table, without the configuration and lengths of a bend table.
    EXPECT_EQ(text.find("Units: inches\tPoint table"), std::string("Bend tables of C:\\out\\tubes.txt\t").size());
}

TEST_F(bendTableText, TheOutputPathDecidesFormatAndFolder) {
    // The extension picks text or HTML after outer spaces are trimmed and whatever its case;
    // without one the report is HTML. The dot in the folder v1.2 must not count as an extension.
    // An empty path or a bare name puts text beside the top document. A null notWritten means that
    // the case has no such check.
    struct case_s {
        const wchar_t* path;
        const wchar_t* written;
        const wchar_t* notWritten;
    } cases[] = {
        {L"C:\\out\\tubes.txt", L"C:\\out\\tubes\\Tube1-Default.txt", L"C:\\out\\tubes\\Tube1-Default.html"},
        {L"  C:\\out\\upper.TXT  ", L"C:\\out\\upper\\Tube1-Default.txt", L"C:\\out\\upper\\Tube1-Default.html"},
        {L"C:\\out\\pages.htm", L"C:\\out\\pages\\Tube1-Default.html", nullptr},
        {L"C:\\out\\v1.2\\tubes", L"C:\\out\\v1.2\\tubes\\Tube1-Default.html", nullptr},
        {L"", L"C:\\plant\\top\\Tube1-Default.txt", L"C:\\plant\\top\\Tube1-Default.html"},
        {L"tubes", L"C:\\plant\\top\\Tube1-Default.txt", nullptr},
    };
    // The parent folder of the fourth case has to exist, or the writer would refuse the path.
    CreateDirectoryW(L"C:\\out\\v1.2");
    for (const case_s& c : cases) {
        SCOPED_TRACE(toUtf8(c.path));
        EXPECT_EQ(writeTables(c.path, 0), 0);
        EXPECT_TRUE(fileExists(c.written));
        if (c.notWritten) { EXPECT_FALSE(fileExists(c.notWritten)); }
    }
}

TEST_F(bendTableText, OtherRowKindsWriteOnlyTheClosingRowAtZero) {
    // Row kind 2 is neither points (0) nor bends (1). The run still succeeds, but the single row
    // has zeros in place of the tube's end, with the radius column of a bend table.
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 2), 0);
    std::string text = fileText(L"C:\\out\\tubes\\Tube1-Default.txt");
    EXPECT_EQ(text.substr(text.find("\r\n") + 2),
              "          0.0000\t          0.0000\t          0.0000\t          0.0000\r\n\r\n\r\n");
}

TEST_F(bendTableText, LinesInLineMeetAtTheirSharedEnd) {
    // Three points on one line, so the two segments join without turning. Such a join gets a row
    // with radius 0, whereas a real corner without an arc has its whole tube refused.
    int a = point(0, 1, 0), b = point(0.1, 1, 0), c = point(0.2, 1, 0);
    auto* straight = addTube(L"Straight", {{1, line(a, b)}, {1, line(b, c)}});
    (void)straight;
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 1), 0);
    std::string text = fileText(L"C:\\out\\tubes\\Straight-Default.txt");
    EXPECT_EQ(text.substr(text.find("\r\n") + 2),
              "          0.0000\t       1000.0000\t          0.0000\t          0.0000\r\n"
              "        100.0000\t       1000.0000\t          0.0000\t          0.0000\r\n"
              "        200.0000\t       1000.0000\t          0.0000\t          0.0000\r\n\r\n\r\n");
}

TEST_F(bendTableText, TubesThatCannotBeTabledAreReportedAndLeftInTheRoute) {
    // The first tube has a single line; the second reuses that line's points and goes on with a
    // spline. In the segment pairs 1 is a line, 2 an arc and 3 a spline.
    int a = point(0, 2, 0), b = point(0.1, 2, 0), m = point(0.15, 2.05, 0), c = point(0.2, 2.1, 0);
    addTube(L"Short", {{1, line(a, b)}});
    addTube(L"Bendy", {{1, line(a, b)}, {3, spline(b, m, c)}});
    // Tubes that turn at a corner with no arc, at once or after a bend: no
    // row may give a bend of radius 0 (or the radius of the bend before).
    int d = point(0.1, 3, 0), e = point(0.1, 3.1, 0);
    addTube(L"Cornered", {{1, line(point(0, 3, 0), d)}, {1, line(d, e)}});
    // The first bend is proper: a quarter arc from (0.1, 4) to (0.15, 4.05) about (0.1, 4.05),
    // radius 50 mm. The turn at h, from up to sideways, has no arc, and must not borrow those 50
    // mm.
    int f = point(0.1, 4, 0), g = point(0.15, 4.05, 0), h = point(0.15, 4.2, 0);
    addTube(L"BentThenCornered", {{1, line(point(0, 4, 0), f)},
                                  {2, arc(f, g, mgPoint_c(0.1, 4.05, 0))},
                                  {1, line(g, h)},
                                  {1, line(h, point(0.3, 4.2, 0))}});
    size_t before = route()->getTubes().size();
    // Refused tubes do not fail the run: the status stays 0 and Tube1 still gets its table.
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 1), 0);
    EXPECT_EQ(logCount("message box 17451 style 0x30"), 2);
    EXPECT_TRUE(
        logged("message box 17451 style 0x30 answered 1: The tube C:\\plant\\tubes\\Cornered.qmlprt turns at a "
               "corner with no bend; no bend table is written for it."));
    EXPECT_FALSE(fileExists(L"C:\\out\\tubes\\Cornered-Default.txt"));
    EXPECT_FALSE(fileExists(L"C:\\out\\tubes\\BentThenCornered-Default.txt"));
    EXPECT_EQ(logCount("message box 17450 style 0x30"), 1);
    EXPECT_TRUE(
        logged("message box 17450 style 0x30 answered 1: The tube C:\\plant\\tubes\\Short.qmlprt has fewer "
               "than two segments; no bend table is written for it."));
    EXPECT_EQ(logCount("message box 17449 style 0x30"), 1);
    EXPECT_FALSE(fileExists(L"C:\\out\\tubes\\Short-Default.txt"));
    EXPECT_FALSE(fileExists(L"C:\\out\\tubes\\Bendy-Default.txt"));
    EXPECT_TRUE(fileExists(L"C:\\out\\tubes\\Tube1-Default.txt"));
    // Asking again reports them again: the route still holds them.
    EXPECT_EQ(route()->getTubes().size(), before);
    writeTables(L"C:\\out\\tubes.txt", 1);
    // The log runs on over both calls, so a second report of the same tube makes the count 2.
    EXPECT_EQ(logCount("message box 17449 style 0x30"), 2);
}

TEST_F(bendTableText, NamesBecomeSafeFileNames) {
    m_tube->getComponent()->setLightWeight(1);
    // A lightweight tube is named by its component.
    routeAssembly()->configurationMgr()->addConfiguration(L"Site A/B: \"hot\"");
    routeAssembly()->configurationMgr()->setCurConfig(L"Site A/B: \"hot\"");
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 1), 0);
    EXPECT_TRUE(fileExists(L"C:\\out\\tubes\\Tube1-1-Site A_B_ _hot_.txt"));
    EXPECT_EQ(uiBendTableWriter_c::safeNamePart(L"Tube 12-3_x"), CString(L"Tube 12-3_x"));
    // Each forbidden character is replaced one for one, so the name keeps its length.
    EXPECT_EQ(uiBendTableWriter_c::safeNamePart(L"a<b>c|d?e*f\\g"), CString(L"a_b_c_d_e_f_g"));
}

TEST_F(bendTableText, RefusalsAndFailuresGiveTheirStatus) {
    // These refusals have to run before anything succeeds: a written table would create
    // C:\out\tubes, and the checks that this folder is absent would prove nothing.
    EXPECT_EQ(writeTables(L"C:\\missing\\tubes.txt", 1), 2);
    EXPECT_TRUE(
        logged("message box 17377 style 0x30 answered 1: The folder C:\\missing\\tubes cannot be used for the "
               "report."));
    route()->setRouteType(moRoutePiping);
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 1), 3);
    // The folder is absent too, not just the table, so a route of the wrong type is turned away
    // before the disk is touched.
    EXPECT_FALSE(fileExists(L"C:\\out\\tubes"));
    // Without a status nothing is written.
    route()->setRouteType(moRouteTubing);
    doc()->doCreateBendTables(L"C:\\out\\tubes.txt", 1, nullptr);
    EXPECT_FALSE(fileExists(L"C:\\out\\tubes"));
}

// Numbers arrive as text and are padded to 16 characters. Missing decimals are filled with zeros
// and surplus ones dropped without rounding: 12.34567 gives 12.3456, not 12.3457. A longer number
// is kept whole, as the 17 characters of 123456789012.2500 show, and code 4 returns the text
// untouched.
TEST(bendTableNumbers, FourDecimalsCutAndRightAligned) {
    struct case_s {
        const wchar_t* text;
        int code;
        const wchar_t* shown;
    } cases[] = {
        {L"12", 0, L"         12.0000"},
        {L"12.5", 2, L"         12.5000"},
        {L"12.34567", 3, L"         12.3456"},
        {L"-0.5", 0, L"         -0.5000"},
        {L"123456789012.25", 0, L"123456789012.2500"},
        {L"12.34567", 4, L"12.34567"},
    };
    for (const case_s& c : cases)
        EXPECT_EQ(uiBendTableWriter_c::formatNumber(c.text, c.code, 4), c.shown) << toUtf8(c.text);
}

// Legs in space with fillets of their own radius: each bend row holds the
// corner of its two legs and the radius of the fillet between them.
TEST_F(bendTableText, EachBendRowIsTheCornerOfItsLegsWithItsArcsRadius) {
    const std::vector<mgPoint_c> corners = {{0.0, 3.0, 0.0}, {0.4, 3.1, 0.2}, {0.5, 3.6, 0.1}, {0.9, 3.7, 0.6}};
    const std::vector<double> radii = {0.05, 0.08};
    std::vector<int> pts = {point(corners[0].x(), corners[0].y(), corners[0].z())};
    std::vector<std::pair<int, int>> segs;
    // Visits the inner corners only, as the two ends have no fillet; corner i therefore takes
    // radius i - 1.
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        // Both unit vectors point away from the corner along its legs, and half is half the angle
        // between them. The fillet touches each leg at radius / tan(half) from the corner, and its
        // centre lies on the bisector at radius / sin(half). For a right angle and radius 50 that
        // is 50 along the legs and 70.7 to the centre.
        mgVector_c in = (corners[i - 1] - corners[i]).normalised(), out = (corners[i + 1] - corners[i]).normalised();
        double half = std::acos(in.dot(out)) / 2.0, d = radii[i - 1] / std::tan(half);
        mgPoint_c t1 = corners[i] + in * d, t2 = corners[i] + out * d;
        mgPoint_c centre = corners[i] + (in + out).normalised() * (radii[i - 1] / std::sin(half));
        int a = point(t1.x(), t1.y(), t1.z()), b = point(t2.x(), t2.y(), t2.z());
        segs.push_back({1, line(pts.back(), a)});
        // The legs turn in space, so the arc needs its own plane: the cross product of the radii
        // to its two ends gives the normal and with it the sense from a to b.
        segs.push_back({2, sketch()->addArc(a, b, centre, (t1 - centre).cross(t2 - centre).normalised(), 0)});
        // The next line must start where this arc ends, which keeps the tube connected.
        pts.push_back(b);
    }
    const mgPoint_c& end = corners.back();
    segs.push_back({1, line(pts.back(), point(end.x(), end.y(), end.z()))});
    addTube(L"Spatial", segs);
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 1), 0);
    std::string text = fileText(L"C:\\out\\tubes\\Spatial-Default.txt");
    std::vector<std::vector<double>> rows;
    // Starts after the header line and takes one line at a time. The empty lines that close the
    // table give no values and are skipped, and the last line end brings the position to the size
    // of the text, which ends the loop.
    for (size_t at = text.find("\r\n") + 2; at < text.size();) {
        size_t eol = text.find("\r\n", at);
        std::vector<double> row;
        for (size_t p = at; p < eol;) {
            size_t tab = text.find('\t', p);
            // The last value of a row has no tab behind it, so the tab found may belong to the
            // next row or not exist; the nearer of tab and line end closes the value.
            row.push_back(std::atof(text.substr(p, std::min(tab, eol) - p).c_str()));
            p = tab == std::string::npos || tab > eol ? eol : tab + 1;
        }
        if (!row.empty()) rows.push_back(row);
        at = eol + 2;
    }
    // Asserted before the loop indexes rows by corner.
    ASSERT_EQ(rows.size(), corners.size());
    for (size_t i = 0; i < corners.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].size(), 4u);
        EXPECT_NEAR(rows[i][0], corners[i].x() * 1000, 1e-3);
        EXPECT_NEAR(rows[i][1], corners[i].y() * 1000, 1e-3);
        EXPECT_NEAR(rows[i][2], corners[i].z() * 1000, 1e-3);
        // The end rows carry 0; the inner ones give 50 and 80 mm.
        double r = i == 0 || i + 1 == corners.size() ? 0.0 : radii[i - 1] * 1000;
        EXPECT_NEAR(rows[i][3], r, 1e-3);
    }
}

TEST_F(bendTableText, TextReportsHaveNoIndexPage) {
    // The .txt extension wins over option 2, which asks for the index page.
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 1, 2), 0);
    EXPECT_TRUE(fileExists(L"C:\\out\\tubes\\Tube1-Default.txt"));
    EXPECT_FALSE(fileExists(L"C:\\out\\tubes\\Default.html"));
}

TEST_F(bendTableText, AScriptLineWritesTheTablesOfARouteByName) {
    hostScript_c script;
    std::string error;
    // Both lines are well formed, so reading succeeds; the missing folder in the second shows only
    // when the script is played.
    ASSERT_TRUE(
        script.read("bend-tables Route1 1 C:\\out\\script.txt\nbend-tables Route1 1 C:\\nowhere\\x.txt\n", &error))
        << error;
    // Playing fails at the second line with the writer's status 2, while the table of the first
    // line stays written.
    EXPECT_FALSE(script.play(&error));
    EXPECT_EQ(error, "line 2: bend tables of Route1 gave status 2");
    EXPECT_TRUE(logged("bend tables of Route1 status 0"));
    EXPECT_TRUE(fileExists(L"C:\\out\\script\\Tube1-Default.txt"));
    // From the output page, named after the top document, with pictures.
    hostScript_c page;
    ASSERT_TRUE(page.read("bend-tables-page Route1 2 1 ip\n", &error)) << error;
    EXPECT_TRUE(page.play(&error)) << error;
    EXPECT_TRUE(logged("page sheet shown 1 pages"));
    EXPECT_TRUE(fileExists(L"C:\\plant\\top\\Tube1-Default.jpg"));
    hostScript_c bad;
    // A bad row kind or option letter is already refused on reading, before any line has run.
    EXPECT_FALSE(bad.read("bend-tables Route1 3 C:\\out\\x.txt\n", &error));
    EXPECT_EQ(error, "line 1: bend-tables row kind must be 0 (points) or 1 (bends)");
    EXPECT_FALSE(bad.read("bend-tables-page Route1 2 1 x\n", &error));
    EXPECT_EQ(error, "line 1: bend-tables-page options are letters r, i and p, or -");
}

// A connector at each end (face on the line's end point, connection point
// 28 mm inside): the tube and its table start and end at the connection
// points, not at the faces.
TEST_F(bendTableText, TheTubeRunsBetweenTheConnectorsConnectionPoints) {
    // Builds a part whose face is at its origin and whose connection point lies 28 mm along the
    // inward direction, then places it by translation alone, so that direction is the same in the
    // assembly. It has to be a unit vector for the 0.028 to be metres.
    auto connector = [&](const wchar_t* name, int at, const mgPoint_c& face, const mgVector_c& inward) {
        auto* part = new moModel_c(moModel_c::kindPart);
        part->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0)));
        part->addConnectionPoint(
            new moConnectionPoint_c(L"CPoint1", mgPoint_c(0, 0, 0) + inward * 0.028, mgUnitVector_c(inward), 0.012, 1));
        auto* c = new moComponent_c(name, CString(L"C:\\parts\\") + name + L".qmlprt");
        c->setModel(part);
        c->setTransform(mgXform_c::translation(face.asVector()));
        routeAssembly()->addComponent(c);
        auto* f = new moFabRouteFittingRef_c(route(), c);
        // Ties the fitting to the sketch point at the tube's end, the same place as the
        // connector's face.
        f->setHandle(new sgPointHandle(sketch(), at));
        route()->addFitting(f);
    };
    sgLineHandle first(sketch(), m_line0), last(sketch(), m_line2);
    connector(L"ConnectorA", first.getStartPointHandle().getIndex(), mgPoint_c(0, 0, 0), mgVector_c(1, 0, 0));
    connector(L"ConnectorB", last.getEndPointHandle().getIndex(), mgPoint_c(0.6, 0.45, 0), mgVector_c(-1, 0, 0));
    const std::vector<mgPoint_c> path = m_tube->centreLine();
    // The start moves in from x = 0 to 28 mm and the end back from 600 to 572 mm; y keeps its 0
    // and 450.
    EXPECT_LT(path.front().distance(mgPoint_c(0.028, 0, 0)), 1e-12);
    EXPECT_LT(path.back().distance(mgPoint_c(0.572, 0.45, 0)), 1e-12);
    EXPECT_EQ(writeTables(L"C:\\out\\tubes.txt", 0), 0);
    std::string text = fileText(L"C:\\out\\tubes\\Tube1-Default.txt");
    std::string rows = text.substr(text.find("\r\n") + 2);
    EXPECT_EQ(rows.substr(0, rows.find("\r\n")), "         28.0000\t          0.0000\t          0.0000") << text;
    // The empty lines after the row show that it is the last one, so no row follows for the face.
    EXPECT_NE(rows.find("        572.0000\t        450.0000\t          0.0000\r\n\r\n\r\n"), std::string::npos) << text;
}
