// The IDC socket of the routing library takes a 20-way flat ribbon cable:
// its connection point is of the ribbon-cable sub-type, its contacts on the
// 2.54 mm grid in two rows of ten. The cable is an entry of the cable
// library, valid against the library's schema.
#include "afx/CString.h"
#include "model/documentReader.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "routing/CableDataListStream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// xmllint's verdict on the bytes against the electrical lists' schema.
int xmllint(const std::string& bytes) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("qmlribbonlib-" + std::to_string(::getpid()) + ".xml")).string();
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string cmd = "xmllint --noout --schema '" + std::string(QML_SOURCE_DIR) +
                            "/platform/routing/electricalLists.xsd' '" + file + "' > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    std::filesystem::remove(file);
    return rc;
}
}  // namespace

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

TEST(ribbonParts, TheCableLibraryHoldsTheRibbonCableTheSocketTakes) {
    const std::string bytes = readAll(std::string(QML_SOURCE_DIR) + "/library/electrical/cables.xml");
    EXPECT_EQ(xmllint(bytes), 0);
    CableDataListStream_c library;
    ASSERT_EQ(library.Read(bytes), 1);
    ASSERT_EQ(library.ribbonCables().size(), 1u);
    CableDataListStream_c::ribbon_s cable;
    ASSERT_EQ(library.getRibbonCable(CString(L"FRC-20 1.27"), &cable), 1);
    EXPECT_EQ(cable.ways, 20);
    EXPECT_NEAR(cable.pitch, 0.00127, 1e-12);
    EXPECT_NEAR(cable.width, cable.ways * cable.pitch, 1e-12);  // 25.4 mm
    EXPECT_NEAR(cable.thickness, 0.0009, 1e-12);
    EXPECT_EQ(toUtf8(cable.gauge.str()), "28 AWG");
    // The socket's connection point is the ribbon's thickness across, and
    // its two rows on the 2.54 mm grid take the conductors alternately.
    docData_s doc;
    std::string why;
    ASSERT_TRUE(readDocument(
        readAll(std::string(QML_SOURCE_DIR) + "/library/electrical/connectors/IDC socket 2x10 2.54 mm.qmlprt"),
        L"C:\\library\\part.qmlprt", &doc, &why))
        << why;
    std::unique_ptr<moModel_c> part(doc.model);
    EXPECT_NEAR(part->getConnectionPoints()[0]->getDiameter(), cable.thickness, 1e-12);
    CString pins;
    ASSERT_TRUE(part->getCustomProperty(CString(L"PinCount"), &pins));
    EXPECT_EQ(toUtf8(pins.str()), std::to_string(cable.ways));
    // The other entries are as they were.
    EXPECT_EQ(library.items().size(), 8u);
}

// A ribbon cable without its sizes is refused by the schema, and the
// reader finds no usable cable in it.
TEST(ribbonParts, ARibbonCableWithoutItsSizesIsNoCable) {
    // The schema refuses each bad entry; the reader, which is not the
    // schema, finds no cable where a size is missing or not a length.
    struct case_s {
        const char* entry;
        bool valid;
        int found;
    } cases[] = {
        {R"(<ribbonCable name="R" ways="20" pitch="1.27" width="25.4" thickness="0.9"/>)", true, 1},
        {R"(<ribbonCable name="R" ways="20" pitch="1.27" thickness="0.9"/>)", false, 0},
        {R"(<ribbonCable name="R" ways="20" pitch="1.27" width="25.4"/>)", false, 0},
        {R"(<ribbonCable name="R" ways="20" pitch="1.27" width="-25.4" thickness="0.9"/>)", false, 0},
        {R"(<ribbonCable name="R" ways="20" pitch="1.27" width="NaN" thickness="0.9"/>)", false, 0},
        {R"(<ribbonCable name="R" ways="20" pitch="1.27" width="INF" thickness="0.9"/>)", false, 0},
        {R"(<ribbonCable name="R" ways="0" pitch="1.27" width="25.4" thickness="0.9"/>)", false, 1},
        // More ways than a route can keep: the route would save and not open.
        {R"(<ribbonCable name="R" ways="1000" pitch="1.27" width="25.4" thickness="0.9"/>)", true, 1},
        {R"(<ribbonCable name="R" ways="1001" pitch="1.27" width="25.4" thickness="0.9"/>)", true, 0},
        {R"(<ribbonCable name="R" ways="-3" pitch="1.27" width="25.4" thickness="0.9"/>)", false, 0},
        {R"(<ribbonCable name="R" ways="99999999999999999999" pitch="1.27" width="25.4" thickness="0.9"/>)", true, 0},
    };
    for (const case_s& c : cases) {
        const std::string bytes = std::string("<cableWireLibrary units=\"mm\">") + c.entry + "</cableWireLibrary>";
        EXPECT_EQ(xmllint(bytes) == 0, c.valid) << c.entry;
        CableDataListStream_c library;
        ASSERT_EQ(library.Read(bytes), 1);
        CableDataListStream_c::ribbon_s cable;
        EXPECT_EQ(library.getRibbonCable(CString(L"R"), &cable), c.found) << c.entry;
    }
    CableDataListStream_c library;
    ASSERT_EQ(library.Read("<cableWireLibrary/>"), 1);
    EXPECT_EQ(library.getRibbonCable(CString(L"R"), nullptr), 0);
}
