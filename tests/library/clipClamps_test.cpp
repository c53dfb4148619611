// The cushioned loop clamps after DIN 3016 open in the host with the axis and
// the opening that routing wires through clips reads.
#include "afx/CString.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/mo3DProfileFeature.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "resources/stringTable.h"
#include "routing/moClipDiameterSpecification.h"
#include "sketch/sgSplineHandle.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

TEST(clipClamps, DinLoopClampsHoldTheirAxisAndTheirOpeningAtTheClampingDiameter) {
    for (int d : {10, 16}) {
        const std::string name = "cushioned loop clamp DIN 3016 " + std::to_string(d) + " mm.qmlprt";
        // Appended, not summed: gcc 12 at -O1 takes the temporaries' sum
        // for an overrun once the source path is longer than a short string.
        std::string path = QML_SOURCE_DIR;
        path += "/library/electrical/clips/";
        path += name;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << name;
        std::stringstream bytes;
        bytes << in.rdbuf();
        docData_s doc;
        std::string why;
        ASSERT_TRUE(readDocument(bytes.str(), L"C:\\library\\clamp.qmlprt", &doc, &why)) << name << ": " << why;
        std::unique_ptr<moModel_c> part(doc.model);
        ASSERT_EQ(part->getRefAxes().size(), 1u);
        const moRefAxis_c* axis = part->getRefAxes()[0];
        EXPECT_NEAR(axis->getStart().distance(axis->getEnd()), 0.012, 1e-12) << "along the 12 mm band";
        mo3DProfileFeature_c* opening = part->findProfileFeature(ut_LoadString(13794));
        ASSERT_NE(opening, nullptr) << name;
        EXPECT_TRUE(opening->getPlane().isPointOn(axis->getStart().midPoint(axis->getEnd()))) << "mid plane";
        EXPECT_EQ(opening->count(sgEntHandle::typeSpline), 2);
        for (sgSplineHandle s = opening->splineBegin(); s != opening->splineEnd(); opening->nextHandle(s))
            for (const mgPoint_c& p : s.getPoints()) EXPECT_NEAR(p.distance(mgPoint_c()), d / 2000.0, 1e-12);
        ASSERT_EQ(part->getConnectionPoints().size(), 2u);
        for (const moConnectionPoint_c* cp : part->getConnectionPoints())
            EXPECT_NEAR(cp->getDiameter(), d / 1000.0, 1e-12);
    }
}

// The clamp sold in several clamping diameters: a clip by the library's
// keys, one configuration per size; the clamp-diameter rule picks, in
// order, the configurations that hold a run of a given diameter.
TEST(clipClamps, TheDinClampInSeveralSizesOffersTheSizesThatHoldARun) {
    std::ifstream in(std::filesystem::path(QML_SOURCE_DIR) / "library" / "electrical" / "clips" /
                         "cushioned loop clamp DIN 3016.qmlprt",
                     std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream bytes;
    bytes << in.rdbuf();
    docData_s doc;
    std::string why;
    ASSERT_TRUE(readDocument(bytes.str(), L"C:\\library\\clamp.qmlprt", &doc, &why)) << why;
    std::unique_ptr<moModel_c> part(doc.model);
    struct case_s {
        double run;
        std::vector<std::string> holding;
    };
    for (const case_s& c :
         {case_s{0.005, {"D6", "D8", "D10", "D12", "D14", "D16"}}, case_s{0.0095, {"D10", "D12", "D14", "D16"}},
          case_s{0.012, {"D12", "D14", "D16"}}, case_s{0.0161, {}}}) {
        const moClipDiameterSpecification_c spec(c.run);
        EXPECT_EQ(spec.iIsClipModel(part.get()), 1);
        std::vector<CString> names;
        spec.getMatchingConfigs(part.get(), part->configurationMgr(), &names);
        std::vector<std::string> got;
        for (const CString& n : names) got.push_back(toUtf8(n.str()));
        EXPECT_EQ(got, c.holding) << c.run;
    }
    // A part that is no clip by the library's keys is not one.
    part->setCustomProperty(L"ComponentType", L"Fitting");
    EXPECT_EQ(moClipDiameterSpecification_c(0.005).iIsClipModel(part.get()), 0);
}
