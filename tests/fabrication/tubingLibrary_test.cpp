// The tubing parts of the routing library open in the host and agree with
// each other: every connector takes a tube of the library, every tube bends
// no tighter than 2.5 times its diameter.
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/moRouteType.h"
#include "support/hostFixture.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <cstdlib>
#include <map>

// Property values are read as text from the library parts under the source tree and compared as
// numbers in metres.
class tubingLibrary : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        startHost();
        winFiles_c::get().setRoot(QML_SOURCE_DIR);
    }
    static double number(const moConfigurationMgr_c* m, const CString& config, const wchar_t* name) {
        CString v;
        // A missing property fails the test without stopping it, and the message names the
        // configuration and the property.
        EXPECT_TRUE(m->getConfigProperty(config, name, &v)) << toUtf8(config.str()) << " " << toUtf8(name);
        return std::atof(toUtf8(v.str()).c_str());
    }
};

TEST_F(tubingLibrary, ConnectorsTakeTheLibrarysTubes) {
    uiModelDoc_c* tubes = open(L"C:\\library\\tubing\\tubes\\precision steel tube EN 10305-4.qmlprt");
    ASSERT_NE(tubes, nullptr);
    const moConfigurationMgr_c* m = tubes->getModel()->configurationMgr();
    std::vector<CString> sizes;
    m->getConfigurationsList(0, 0, &sizes);
    ASSERT_EQ(sizes.size(), 6u);
    std::map<int, double> odByMm;
    for (const CString& s : sizes) {
        double od = number(m, s, L"Outside Diameter"), wall = number(m, s, L"Wall Thickness");
        EXPECT_NEAR(number(m, s, L"Inside Diameter"), od - 2 * wall, 1e-9);
        // The slack of 1e-9 absorbs rounding: a tube of 0.006 needs a radius of at least 0.015.
        EXPECT_GE(number(m, s, L"Minimum Bend Radius"), 2.5 * od - 1e-9);
        // Keys are whole millimetres: 0.015 gives 15.5, cut to 15; without the added half, a
        // product just under 15 would become 14.
        odByMm[static_cast<int>(od * 1000 + 0.5)] = od;
    }
    for (int n : {6, 8, 10, 12, 15, 18}) {
        SCOPED_TRACE(n);
        uiModelDoc_c* f =
            open(L"C:\\library\\tubing\\fittings\\straight male connector " + std::to_wstring(n) + L"L.qmlprt");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->getModel()->getConnectionPoints().size(), 1u);
        const moConnectionPoint_c* cp = f->getModel()->getConnectionPoints()[0];
        // Checked before the lookup, since operator[] would insert a diameter of 0 for a size the
        // tubes lack.
        ASSERT_TRUE(odByMm.count(n));
        EXPECT_DOUBLE_EQ(cp->getDiameter(), odByMm[n]);
        EXPECT_EQ(cp->getRouteType(), moRouteTubing);
    }
    // The covering only has to open and offer three configurations; its sizes are not compared
    // with the tubes.
    uiModelDoc_c* cover = open(L"C:\\library\\tubing\\coverings\\elastomeric insulation EN 14304.qmlprt");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getModel()->configurationMgr()->count(), 3);
}
