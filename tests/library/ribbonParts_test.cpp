// The IDC socket of the routing library takes a 20-way flat ribbon cable:
// its connection point is of the ribbon-cable sub-type, its contacts on the
// 2.54 mm grid in two rows of ten.
#include "afx/CString.h"
#include "model/documentReader.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

TEST(ribbonParts, IdcSocketTakesTheRibbonCable) {
    const std::string path =
        std::string(QML_SOURCE_DIR) + "/library/electrical/connectors/IDC socket 2x10 2.54 mm.qmlprt";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream bytes;
    bytes << in.rdbuf();
    docData_s doc;
    std::string why;
    ASSERT_TRUE(readDocument(bytes.str(), L"C:\\library\\part.qmlprt", &doc, &why)) << why;
    std::unique_ptr<moModel_c> part(doc.model);
    ASSERT_EQ(part->getConnectionPoints().size(), 1u);
    const moConnectionPoint_c* cp = part->getConnectionPoints()[0];
    EXPECT_EQ(cp->getRouteType(), 6);
    EXPECT_EQ(cp->getRouteSubType(), 30);
    EXPECT_NEAR(cp->getDiameter(), 0.0009, 1e-12);  // the ribbon's thickness
    CString pins, pitch;
    ASSERT_TRUE(part->getCustomProperty(CString(L"PinCount"), &pins));
    ASSERT_TRUE(part->getCustomProperty(CString(L"ContactPitch"), &pitch));
    EXPECT_EQ(toUtf8(pins.str()), "20");
    EXPECT_EQ(toUtf8(pitch.str()), "2.54 mm");
}
