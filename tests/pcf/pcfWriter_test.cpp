// Piping component files written from small routes: exact bytes, the
// automation statuses and the faults of the output file.
#include "app/CAmApp.h"
#include "app/uiEnvironment.h"
#include "fabrication/uiPcfWriter.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "pcfFixture.h"
#include "routedoc/uiRouteFab.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPipeSketchMap.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteType.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/suDocumentProperties.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <functional>

TEST_F(pcfWriter, HeaderAndPipelineBlockFromRouteProperties) {
    routeAssembly()->setCustomProperty(L"IsogenPipingSpec", L"CS150");
    routeAssembly()->setCustomProperty(L"IsogenAttribute5", L"A5");
    routeAssembly()->setCustomProperty(L"IsogenMiscSpec0", L"never");
    routeAssembly()->setCustomProperty(L"IsogenMiscSpec1", L"M1");
    routeAssembly()->setCustomProperty(L"IsogenMiscSpec5", L"never");
    routeAssembly()->setCustomProperty(L"IsogenArea", L"North\r\nPIPE");  // cannot start a record
    routeAssembly()->setCustomProperty(L"IsogenBatch", L"Caf\u00e9 \u20ac \u4e2d");
    routeAssembly()->setCustomProperty(L"IsogenRevision", std::wstring(600, L'R'));  // no cut at 512 bytes
    long status = -1;
    std::string bytes = write(L"C:\\out\\line1.pcf", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(bytes, crlf(std::string(kHeader) +
                          "    BATCH Caf\xe9 \x80 ?\n"
                          "    AREA North  PIPE\n"
                          "    ATTRIBUTE5 A5\n"
                          "    MISC-SPEC1 M1\n"
                          "    PIPING-SPEC CS150\n"
                          "    REVISION " +
                          std::string(600, 'R') +
                          "\n"
                          "\nMATERIALS\n"));
    // The same route again: the old file is replaced, byte for byte the same.
    EXPECT_EQ(write(L"C:\\out\\line1.pcf"), bytes);
}

TEST_F(pcfWriter, AutomationStatuses) {
    long status = -1;
    // No drive colon: status 2, written next to the top document all the same.
    write(L"out\\line1.pcf", &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(GetFileAttributesW(L"C:\\plant\\Route1.pcf"), INVALID_FILE_ATTRIBUTES);
    // An existing file that cannot be deleted.
    SetFileAttributesW(L"C:\\plant\\Route1.pcf", FILE_ATTRIBUTE_READONLY);
    status = -1;
    write(L"C:\\plant\\x.pcf", &status);
    EXPECT_EQ(status, 2);
    // A folder that cannot be made (its parent is a file).
    writeFile(L"C:\\blocked", "x");
    status = -1;
    write(L"C:\\blocked\\sub\\x.pcf", &status);
    EXPECT_EQ(status, 2);
    // No status: nothing at all.
    uiPcfWriter_c quiet(source(), L"C:\\q\\x.pcf", L"Millimeters", nullptr);
    EXPECT_TRUE(quiet.fileNames().empty());
    // The route document's front: a route that is not a piping route gives 3.
    uiRouteFab_c doc(route(), top());
    route()->setRouteType(moRouteTubing);
    status = -1;
    EXPECT_EQ(doc.doCreatePipeOutputs(L"C:\\out\\t.pcf", L"Millimeters", &status), 0);
    EXPECT_EQ(status, 3);
    route()->setRouteType(moRoutePiping);
    status = -1;
    EXPECT_EQ(doc.doCreatePipeOutputs(L"C:\\out\\t.pcf", L"Millimeters", &status), 1);
    EXPECT_EQ(status, 0);
    EXPECT_NE(GetFileAttributesW(L"C:\\out\\route1.pcf"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(pcfWriter, RouteNamesCannotLeaveTheFolder) {
    long status = -1;
    pcfRouteSource_s s = source();
    s.routeName = L"..\\..\\evil:name?";
    uiPcfWriter_c writer(s, L"C:\\out\\line1.pcf", L"Millimeters", &status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(writer.fileNames().size(), 1u);
    EXPECT_EQ(writer.fileNames().front().str(), L"C:\\out\\.._.._evil_name.pcf");
}

// Axis order (x, -z, y), lengths in millimetres, the flange's point 2 mm
// along its own z axis, the elbow's corner where its two runs meet, pipe
// ends on the fittings' ends, one MATERIALS entry per item code.
TEST_F(pcfWriter, RecordsOfFlangesElbowAndPipes) {
    lRoute();
    const std::string flange =
        "    SKEY FLWN\n"
        "    ITEM-CODE FLWN-150RF-3\n"
        "    CATEGORY FABRICATION\n";
    const std::string pipe =
        "    ITEM-CODE PIPE-S40-3\n"
        "    CATEGORY FABRICATION\n";
    EXPECT_EQ(write(L"C:\\out\\line1.pcf"), crlf(std::string(kHeader) +
                                                 "FLANGE\n"
                                                 "    END-POINT     0.0000    -2.0000     0.0000    88.9000 \n"
                                                 "    END-POINT     0.0000     0.0000     0.0000    88.9000 \n" +
                                                 flange +
                                                 "    ITEM-DESCRIPTION FlangeA\n"
                                                 "    WEIGHT 1.000000\n"
                                                 "ELBOW\n"
                                                 "    END-POINT   900.0000     0.0000     0.0000    88.9000 \n"
                                                 "    END-POINT  1000.0000     0.0000   100.0000    88.9000 \n"
                                                 "    CENTRE-POINT  1000.0000     0.0000     0.0000  \n"
                                                 "    SKEY ELBW\n"
                                                 "    ITEM-CODE EL90LR-3\n"
                                                 "    ITEM-DESCRIPTION Elbow1\n"
                                                 "    WEIGHT 1.000000\n"
                                                 "FLANGE\n"
                                                 "    END-POINT  1000.0000    -2.0000  1000.0000    88.9000 \n"
                                                 "    END-POINT  1000.0000     0.0000  1000.0000    88.9000 \n" +
                                                 flange +
                                                 "    ITEM-DESCRIPTION FlangeB\n"
                                                 "    WEIGHT 1.000000\n"
                                                 "PIPE\n"
                                                 "    END-POINT     0.0000     0.0000     0.0000    88.9000 \n"
                                                 "    END-POINT   900.0000     0.0000     0.0000    88.9000 \n" +
                                                 pipe +
                                                 "    ITEM-DESCRIPTION Pipe 0\n"
                                                 "    WEIGHT 1.000000\n"
                                                 "PIPE\n"
                                                 "    END-POINT  1000.0000     0.0000   100.0000    88.9000 \n"
                                                 "    END-POINT  1000.0000     0.0000  1000.0000    88.9000 \n" +
                                                 pipe +
                                                 "    ITEM-DESCRIPTION Pipe 1\n"
                                                 "    WEIGHT 1.000000\n"
                                                 "\n"
                                                 "MATERIALS\n"
                                                 "ITEM-CODE FLWN-150RF-3\n"
                                                 "    DESCRIPTION FLANGE, FLANGE WN NPS 3\n"
                                                 "ITEM-CODE EL90LR-3\n"
                                                 "    DESCRIPTION ELBOW, ELBOW 90 LR\n"
                                                 "ITEM-CODE PIPE-S40-3\n"
                                                 "    DESCRIPTION PIPE, PIPE SMLS NPS 3 SCH 40\n"));
}

// Relative co-ordinates (bit 1 of the report options) start at the first
// pipe's line; inches convert lengths and bores.
TEST_F(pcfWriter, RelativeCoordinatesAndInches) {
    lRoute();
    uiEnvironment_c::get()->setInt(197, 2);
    // Move the route so its start point is not the origin.
    sketch()->applyXform(mgXform_c::translation(mgVector_c(0.0254, 0, 0)));
    for (moFabRoutePipeRef_c* p : route()->getPipes()) {
        int changed = 0;
        p->update(nullptr, &changed, 0, 0, 0, 0);
    }
    long status = -1;
    uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Inches", &status);
    std::string bytes;
    ASSERT_EQ(writer.fileNames().size(), 1u);
    readFileBytes(writer.fileNames().front().str(), bytes);
    EXPECT_NE(bytes.find("UNITS-BORE INCH\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("UNITS-WEIGHT LBS\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("PIPE\r\n    END-POINT     0.0000     0.0000     0.0000     3.5000 \r\n"
                         "    END-POINT    35.4331     0.0000     0.0000     3.5000 \r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("    WEIGHT 2.204623\r\n"), std::string::npos);
}

// The run keeps which route lines have their pipe written.
TEST_F(pcfWriter, TheRunRegistersThePipesItWrites) {
    lRoute();
    long status = -1;
    uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
    ASSERT_NE(writer.pipeSketchMap(), nullptr);
    for (int l : {0, 1}) {
        sgLineHandle h(sketch(), l);
        EXPECT_EQ(writer.pipeSketchMap()->isPipeRegistered(&h), 1) << l;
    }
}

// An elbow whose fitting has lost a port writes nothing at all rather than
// half a record; the rest of the file goes on.
TEST_F(pcfWriter, ElbowWithoutBothPortsWritesNoHalfRecord) {
    lRoute();
    moModel_c* elbowModel = routeAssembly()->findComponentByName(L"Elbow1")->getModel(0);
    elbowModel->getConnectionPoints()[1]->setSuppressed(true);
    std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_EQ(bytes.find("ELBOW\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("PIPE\r\n"), std::string::npos);
}

// A fitting of the route whose record writes nothing is not left out
// silently. An elbow that lost a port is named in the problem report, the
// rest of the file written; a valve moved off the route lines altogether
// would leave its line running on without it: the file is refused
// (status 6, none left), naming the valve and where its ends are, and the
// report still names it.
TEST_F(pcfWriter, AFittingWithoutRecordIsNamedAndOneOffTheRouteRefusesTheFile) {
    struct case_s {
        const char* name;
        const wchar_t* fitting;
        std::function<void()> spoil;
        long status;
        const char* refusal;  // the logged reason, or null when the file is written
    };
    const case_s cases[] = {
        {"elbow without its second port", L"Elbow1",
         [this] {
             routeAssembly()->findComponentByName(L"Elbow1")->getModel(0)->getConnectionPoints()[1]->setSuppressed(
                 true);
         },
         0, nullptr},
        {"valve off the route lines", L"Valve9",
         [this] {
             fitting(part(L"Valve9", {{{5, 5, 5}, {-1, 0, 0}}, {{5.2, 5, 5}, {1, 0, 0}}},
                          {{L"IsogenSkey", L"VBBW"}, {L"IsogenBom", L"GATE-3"}}));
         },
         uiPcfWriter_c::kStatusEndOffRoute,
         "pcf refused: The piping component file is not written: no end of Valve9 (5000.0000 5000.0000 5000.0000) "
         "(5200.0000 5000.0000 5000.0000) lies on a route line"},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        lRoute();
        c.spoil();
        long status = -1;
        uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(writer.fileNames().size(), c.refusal ? 0u : 1u);
        std::string bytes;
        EXPECT_EQ(readFileBytes(L"C:\\out\\route1.pcf", bytes), !c.refusal) << bytes;
        if (c.refusal) { EXPECT_EQ(logCount(c.refusal), 1) << hostLog_c::get().text(); }
        ASSERT_EQ(writer.problems().size(), 1u);
        EXPECT_EQ(writer.problems().front(),
                  CString(c.fitting) +
                      L" has no record in the piping component file: none of its ports lies on a route line.");
    }
}

// The elbow's bores are its ports' diameter dimensions in the active
// configuration: a configuration of a reducing size gives each end its own.
TEST_F(pcfWriter, ElbowBoresAreItsPortDimensionsInTheActiveConfiguration) {
    lRoute();
    moModel_c* elbowModel = routeAssembly()->findComponentByName(L"Elbow1")->getModel(0);
    const CString port0 = elbowModel->getConnectionPoints()[0]->getName();
    const CString port1 = elbowModel->getConnectionPoints()[1]->getName();
    std::string plain = write(L"C:\\out\\line1.pcf");
    moConfigurationMgr_c* configs = elbowModel->configurationMgr();
    ASSERT_NE(configs, nullptr);
    if (configs->count() == 0) configs->addConfiguration(L"NPS 2 x 1-1/2");
    const CString active = configs->getActiveName();
    ASSERT_EQ(configs->setConfigParameter(active, L"Diameter@" + port0, L"0.0603"), 1);
    ASSERT_EQ(configs->setConfigParameter(active, L"Diameter@" + port1, L"0.0483"), 1);
    std::string bytes = write(L"C:\\out\\line1.pcf");
    const size_t elbow = bytes.find("ELBOW\r\n");
    ASSERT_NE(elbow, std::string::npos) << bytes;
    const size_t first = bytes.find("END-POINT", elbow), second = bytes.find("END-POINT", first + 1);
    const std::string a = bytes.substr(first, bytes.find("\r\n", first) - first);
    const std::string b = bytes.substr(second, bytes.find("\r\n", second) - second);
    EXPECT_NE(a.find("   60.3000 "), std::string::npos) << a;
    EXPECT_NE(b.find("   48.3000 "), std::string::npos) << b;
    EXPECT_NE(plain, bytes);
    // A port whose diameter dimension has a name of its own is read by it.
    elbowModel->getConnectionPoints()[1]->setDiameterDimName(L"OD");
    ASSERT_EQ(configs->setConfigParameter(active, L"OD@" + port1, L"0.0422"), 1);
    bytes = write(L"C:\\out\\line1.pcf");
    const size_t next = bytes.find("END-POINT", bytes.find("END-POINT", bytes.find("ELBOW\r\n")) + 1);
    const std::string c = bytes.substr(next, bytes.find("\r\n", next) - next);
    EXPECT_NE(c.find("   42.2000 "), std::string::npos) << c;
}

// A valve typed by its symbol key takes the generic record; a coupling at a
// stock-length point is written once, from its own ports; a component keyed
// IGNORE writes nothing.
TEST_F(pcfWriter, GenericValveCouplingAndIgnoredComponent) {
    int a = point(0, 0, 0), v1 = point(0.9, 0, 0), v2 = point(1.1, 0, 0), b = point(2, 0, 0), s = point(0.5, 0, 0);
    lineProperty(line(a, v1), 1, 0.0889, 0.1);
    lineProperty(line(v2, b), 1, 0.0889, 0.1);
    moComponent_c* valve =
        part(L"Valve1", {{{0.9, 0, 0}, {-1, 0, 0}}, {{1.1, 0, 0}, {1, 0, 0}}},
             {{L"IsogenSkey", L"VBBW"}, {L"IsogenBom", L"GATE-3"}, {L"IsogenDescription", L"GATE VALVE"}});
    valve->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(1, 0, 0)));
    route()->addFitting(new moFabRouteFittingRef_c(route(), valve));
    route()->addFitting(
        new moFabRouteFittingRef_c(route(), part(L"Tag1", {{{0, 0, 0}, {-1, 0, 0}}}, {{L"IsogenSkey", L"IGNORE"}})));
    moComponent_c* coupling = part(L"Coupling1", {{{0, 0, 0}, {0, 0, -1}}, {{0, 0, 0.016}, {0, 0, 1}}},
                                   {{L"IsogenSkey", L"COSW"}, {L"IsogenBom", L"CPLG-3"}});
    coupling->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(0, 0, 0.008)));
    coupling->setTransform(
        mgXform_c::frame(mgPoint_c(0.5, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(1, 0, 0)));
    route()->addStockLengthPoint(new sgPointHandle(sketch(), s));
    route()->getPropertySketchMap()->registerCoupling(s, coupling);
    const std::string tail = "    CATEGORY FABRICATION\n";
    EXPECT_EQ(write(L"C:\\out\\line1.pcf"), crlf(std::string(kHeader) +
                                                 "VALVE\n"
                                                 "    END-POINT   900.0000     0.0000     0.0000    88.9000 \n"
                                                 "    END-POINT  1100.0000     0.0000     0.0000    88.9000 \n"
                                                 "    CENTRE-POINT  1000.0000     0.0000     0.0000  \n"
                                                 "    SKEY VBBW\n"
                                                 "    ITEM-CODE GATE-3\n" +
                                                 tail +
                                                 "    ITEM-DESCRIPTION Valve1\n"
                                                 "    WEIGHT 1.000000\n"
                                                 // The coupling is written as the coupling its symbol key
                                                 // names, not as the valve its in-line ports would make it.
                                                 "COUPLING\n"
                                                 "    END-POINT   500.0000     0.0000     0.0000    88.9000 \n"
                                                 "    END-POINT   516.0000     0.0000     0.0000    88.9000 \n"
                                                 "    CENTRE-POINT   508.0000     0.0000     0.0000  \n"
                                                 "    SKEY COSW\n"
                                                 "    ITEM-CODE CPLG-3\n" +
                                                 tail +
                                                 "    ITEM-DESCRIPTION Coupling1\n"
                                                 "    WEIGHT 1.000000\n"
                                                 "\n"
                                                 "MATERIALS\n"
                                                 "ITEM-CODE GATE-3\n"
                                                 "    DESCRIPTION VALVE , GATE VALVE\n"
                                                 "ITEM-CODE CPLG-3\n"
                                                 "    DESCRIPTION COUPLING , CPLG-3\n"));
}

// A part open as a document of its own: what its model lacks is read from
// the document's property sections, the custom one first, each through its
// code page, the names trimmed and in any case.
TEST_F(pcfWriter, APropertyTheModelLacksComesFromItsOpenDocument) {
    int a = point(0, 0, 0), v1 = point(0.9, 0, 0), v2 = point(1.1, 0, 0), b = point(2, 0, 0);
    lineProperty(line(a, v1), 1, 0.0889, 0.1);
    lineProperty(line(v2, b), 1, 0.0889, 0.1);
    moComponent_c* valve =
        part(L"Valve1", {{{0.9, 0, 0}, {-1, 0, 0}}, {{1.1, 0, 0}, {1, 0, 0}}}, {{L"IsogenSkey", L"VBBW"}});
    valve->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(1, 0, 0)));
    fitting(valve);
    // The document takes the part's model over.
    uiModelDoc_c* doc = am_GetApp()->newDocument(moModel_c::kindPart, L"Valve1");
    valve->setOwnsModel(false);
    doc->setModel(valve->getModel(0));
    suDocumentProperties* props = suDocumentProperties::of(doc, 1);
    suOleProperty bom;
    bom.name = L" ISOGENBOM ";
    bom.bytes = "GATE-\xe9";  // single-byte in the section's code page
    props->getCustomProperties().codePage = 1252;
    props->getCustomProperties().list.push_back(bom);
    suOleProperty description, shadowed;
    description.type = suOleProperty::typeWideText;
    description.name = L"IsogenDescription";
    description.text = L"GATE VALVE";
    shadowed.name = L"IsogenBom";
    shadowed.bytes = "NOT-THIS";
    props->getSecondSection().list = {description, shadowed};
    // The component attributes too: the document's value before the
    // model's, the custom section's before the second one's.
    valve->getModel(0)->setCustomProperty(L"IsogenAttribute5", L"MODEL-5");
    suOleProperty a5, a7, a7shadowed;
    a5.name = L"IsogenAttribute5";
    a5.bytes = "DOC-5";
    a7.name = L" isogenattribute7 ";
    a7.bytes = "DOC-7";
    a7shadowed.name = L"IsogenAttribute7";
    a7shadowed.bytes = "NOT-THIS-7";
    props->getCustomProperties().list.push_back(a7);
    props->getSecondSection().list.push_back(a5);
    props->getSecondSection().list.push_back(a7shadowed);
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_NE(bytes.find("    COMPONENT-ATTRIBUTE5 DOC-5\r\n    COMPONENT-ATTRIBUTE7 DOC-7\r\n"), std::string::npos)
        << bytes;
    EXPECT_EQ(bytes.find("MODEL-5"), std::string::npos);
    EXPECT_EQ(bytes.find("NOT-THIS-7"), std::string::npos);
    EXPECT_NE(bytes.find("    ITEM-CODE GATE-\xe9\r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("ITEM-CODE GATE-\xe9\r\n    DESCRIPTION VALVE , GATE VALVE\r\n"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("NOT-THIS"), std::string::npos);
    valve->setModel(nullptr);
    am_GetApp()->closeDocument(doc);
}

// What the model lacks is read from its active configuration, where a value
// the configuration cannot evaluate counts as none: the second name is then
// asked, and with neither the record has no item code (the materials list
// takes the configuration's name instead).
TEST_F(pcfWriter, AConfigurationsUnevaluatedValueIsNoValue) {
    int a = point(0, 0, 0), v1 = point(0.9, 0, 0), v2 = point(1.1, 0, 0), b = point(2, 0, 0);
    lineProperty(line(a, v1), 1, 0.0889, 0.1);
    lineProperty(line(v2, b), 1, 0.0889, 0.1);
    moComponent_c* valve =
        part(L"Valve1", {{{0.9, 0, 0}, {-1, 0, 0}}, {{1.1, 0, 0}, {1, 0, 0}}}, {{L"IsogenSkey", L"VBBW"}});
    valve->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(1, 0, 0)));
    fitting(valve);
    moConfigurationMgr_c* configs = valve->getModel(0)->configurationMgr();
    ASSERT_NE(configs, nullptr);
    if (configs->count() == 0) configs->addConfiguration(L"Default");
    const CString active = configs->getActiveName();
    struct case_s {
        const wchar_t *bom, *partNo;
        const char* itemCode;  // null: the valve has none
    } cases[] = {
        {L"GATE-CFG", L"", "    ITEM-CODE GATE-CFG\r\n"},
        {L" <NOT Evaluated> ", L"GATE-2ND", "    ITEM-CODE GATE-2ND\r\n"},
        {L"<not evaluated>", L"", nullptr},
    };
    for (const case_s& c : cases) {
        ASSERT_EQ(configs->setConfigProperty(active, L"IsogenBom", c.bom), 1);
        ASSERT_EQ(configs->setConfigProperty(active, L"QMBomPartNo", c.partNo), 1);
        const std::string bytes = write(L"C:\\out\\line1.pcf");
        if (c.itemCode) EXPECT_NE(bytes.find(c.itemCode), std::string::npos) << bytes;
        else EXPECT_EQ(bytes.find("    ITEM-CODE"), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find("evaluated"), std::string::npos) << bytes;
    }
}

// The sections of a part's open document come before what its model holds:
// the document's value is written, and an empty one there leaves the
// model's.
TEST_F(pcfWriter, TheOpenDocumentsSectionsComeFirst) {
    int a = point(0, 0, 0), v1 = point(0.9, 0, 0), v2 = point(1.1, 0, 0), b = point(2, 0, 0);
    lineProperty(line(a, v1), 1, 0.0889, 0.1);
    lineProperty(line(v2, b), 1, 0.0889, 0.1);
    moComponent_c* valve =
        part(L"Valve1", {{{0.9, 0, 0}, {-1, 0, 0}}, {{1.1, 0, 0}, {1, 0, 0}}},
             {{L"IsogenSkey", L"VBBW"}, {L"IsogenBom", L"MODEL-BOM"}, {L"IsogenDescription", L"MODEL DESCRIPTION"}});
    valve->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(1, 0, 0)));
    fitting(valve);
    uiModelDoc_c* doc = am_GetApp()->newDocument(moModel_c::kindPart, L"Valve1");
    valve->setOwnsModel(false);
    doc->setModel(valve->getModel(0));
    suOleProperty bom, description;
    bom.name = L"IsogenBom";
    bom.bytes = "DOC-BOM";
    description.name = L"IsogenDescription";
    description.bytes = "";
    suDocumentProperties::of(doc, 1)->getCustomProperties().list = {bom, description};
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_NE(bytes.find("ITEM-CODE DOC-BOM\r\n    DESCRIPTION VALVE , MODEL DESCRIPTION\r\n"), std::string::npos)
        << bytes;
    EXPECT_EQ(bytes.find("MODEL-BOM"), std::string::npos);
    valve->setModel(nullptr);
    am_GetApp()->closeDocument(doc);
}

// A flange's port is written when the route property of its line is of the
// piping kind (the route's own kind for a property that names none),
// whatever the port's own kind; only on a line without property does the
// port's own kind decide.
TEST_F(pcfWriter, APortIsWrittenWhenItsLineIsOfThePipingKind) {
    constexpr int kNoProperty = -2;
    struct row_s {
        const char* what;
        int lineKind, portKind;
        bool written;
    } const rows[] = {
        {"piping line, tubing port", moRoutePiping, moRouteTubing, true},
        {"line of the route's kind, tubing port", -1, moRouteTubing, true},
        {"tubing line, piping port", moRouteTubing, moRoutePiping, false},
        {"line without property, piping port", kNoProperty, moRoutePiping, true},
        {"line without property, tubing port", kNoProperty, moRouteTubing, false},
    };
    route()->getPropertySketchMap()->getDefaultProperty()->setValue(moBaseRouteProperty_c::valDiameter, 0.0889);
    std::vector<std::wstring> names;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const double x = 10.0 * static_cast<double>(i);
        const int l = line(point(x, 0, 0), point(x + 1, 0, 0));
        if (rows[i].lineKind != kNoProperty)
            lineProperty(l, static_cast<unsigned>(i + 1), 0.0889, 0.1)->setRouteType(rows[i].lineKind);
        names.push_back(L"Flange" + std::to_wstring(i));
        moComponent_c* flange = part(names.back().c_str(), {{{x, 0, 0}, {-1, 0, 0}}},
                                     {{L"IsogenSkey", L"FLWN"}, {L"IsogenBom", L"FLWN-3"}});
        flange->getModel(0)->getConnectionPoints().front()->setRouteType(rows[i].portKind);
        fitting(flange);
    }
    const std::string bytes = write(L"C:\\out\\line1.pcf");
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].what);
        EXPECT_EQ(bytes.find("    ITEM-DESCRIPTION " + toUtf8(names[i])) != std::string::npos, rows[i].written)
            << bytes;
    }
}

// An unresolved fitting, one without its model or one whose model answers
// that it is unresolved, is named in the problem report and left out; the
// records around it are written.
TEST_F(pcfWriter, UnresolvedComponentIsLeftOutAndReported) {
    lRoute();
    moComponent_c* flange = routeAssembly()->findComponentByName(L"FlangeA");
    for (const bool modelSaysSo : {true, false}) {
        SCOPED_TRACE(modelSaysSo ? "the model says it is unresolved" : "no model");
        if (modelSaysSo) flange->getModel(0)->setUnresolvedComponent(1);
        else flange->setModel(nullptr);
        long status = -1;
        uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", L"Millimeters", &status);
        EXPECT_EQ(status, 0);
        std::string bytes;
        readFileBytes(writer.fileNames().front().str(), bytes);
        EXPECT_EQ(bytes.find("ITEM-DESCRIPTION FlangeA"), std::string::npos);
        EXPECT_NE(bytes.find("ITEM-DESCRIPTION FlangeB"), std::string::npos);
        ASSERT_EQ(writer.problems().size(), 1u) << toUtf8(writer.problems().back().str());
        EXPECT_NE(writer.problems().front().Find(L"FlangeA"), -1);
    }
}

// Component attributes follow a record: only the properties the part has.
TEST_F(pcfWriter, ComponentAttributesFollowTheRecord) {
    lRoute();
    moModel_c* flange = routeAssembly()->findComponentByName(L"FlangeA")->getModel(0);
    flange->setCustomProperty(L"PROJECT", L"P-100");
    flange->setCustomProperty(L"IsogenAttribute3", L"HOT");
    flange->setCustomProperty(L"IsogenWeight", L"2.5");
    std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_NE(bytes.find("    ITEM-DESCRIPTION FlangeA\r\n"
                         "    PROJECT-IDENTIFIER P-100\r\n"
                         "    COMPONENT-ATTRIBUTE3 HOT\r\n"
                         "    WEIGHT 2.500000\r\n"
                         "ELBOW\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_EQ(bytes.find("    REVISION"), std::string::npos);
}

// A weight property that names its mass unit is converted to the file's
// unit of weight; a bare number is taken in that unit; one in a unit the
// writer does not know writes no WEIGHT rather than a wrong one.
TEST_F(pcfWriter, AWeightInAnotherMassUnitIsConverted) {
    struct case_s {
        const wchar_t* value;
        const wchar_t* units;
        const char* line;  // null: no WEIGHT for the flange
    } const cases[] = {
        {L"2.5", L"Millimeters", "    WEIGHT 2.500000\r\n"},    {L"2.5", L"Inches", "    WEIGHT 2.500000\r\n"},
        {L"2.5 kg", L"Millimeters", "    WEIGHT 2.500000\r\n"}, {L"2.5 kg", L"Inches", "    WEIGHT 5.511557\r\n"},
        {L"12 lb", L"Millimeters", "    WEIGHT 5.443108\r\n"},  {L"12LBS", L"Inches", "    WEIGHT 12.000000\r\n"},
        {L"500 g", L"Millimeters", "    WEIGHT 0.500000\r\n"},  {L"4 stone", L"Millimeters", nullptr},
    };
    for (const case_s& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in a file of " << c.units);
        TearDown();
        SetUp();
        lRoute();
        routeAssembly()->findComponentByName(L"FlangeA")->getModel(0)->setCustomProperty(L"IsogenWeight", c.value);
        long status = -1;
        uiPcfWriter_c writer(source(), L"C:\\out\\line1.pcf", c.units, &status);
        std::string bytes;
        ASSERT_EQ(writer.fileNames().size(), 1u);
        readFileBytes(writer.fileNames().front().str(), bytes);
        const size_t flange = bytes.find("    ITEM-DESCRIPTION FlangeA\r\n");
        ASSERT_NE(flange, std::string::npos) << bytes;
        const size_t next = bytes.find("ELBOW\r\n", flange);
        const std::string tail = bytes.substr(flange, next - flange);
        if (c.line) {
            EXPECT_NE(tail.find(c.line), std::string::npos) << tail;
        } else {
            EXPECT_EQ(tail.find("WEIGHT"), std::string::npos) << tail;
        }
    }
}

// A tee keyed TEBW on a route that branches at its route point: the run's
// ends with END-POINT and a tab, the branch as BRANCH1-POINT, the route point
// as CENTRE-POINT.
TEST_F(pcfWriter, TeeRecordNamesItsBranch) {
    int a = point(0, 0, 0), e1 = point(0.9, 0, 0), e2 = point(1.1, 0, 0), b = point(2, 0, 0);
    int e3 = point(1, 0.1, 0), c = point(1, 1, 0);
    lineProperty(line(a, e1), 1, 0.0889, 0.1);
    lineProperty(line(e2, b), 1, 0.0889, 0.1);
    lineProperty(line(e3, c), 2, 0.0603, 0.1);
    moComponent_c* tee = part(L"Tee1", {{{0.9, 0, 0}, {-1, 0, 0}}, {{1.1, 0, 0}, {1, 0, 0}}, {{1, 0.1, 0}, {0, 1, 0}}},
                              {{L"IsogenSkey", L"TEBW"}, {L"IsogenBom", L"TEE-3X2"}});
    tee->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(1, 0, 0)));
    route()->addFitting(new moFabRouteFittingRef_c(route(), tee));
    const std::string points =
        "    END-POINT\t   900.0000     0.0000     0.0000    88.9000 \r\n"
        "    END-POINT\t  1100.0000     0.0000     0.0000    88.9000 \r\n"
        "    BRANCH1-POINT  1000.0000     0.0000   100.0000    60.3000 \r\n";
    std::string bytes = write(L"C:\\out\\line1.pcf");
    EXPECT_NE(
        bytes.find("TEE\r\n" + points + "    CENTRE-POINT  1000.0000     0.0000     0.0000  \r\n    SKEY TEBW\r\n"),
        std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("    DESCRIPTION TEE, TEE-3X2\r\n"), std::string::npos);
}

// Only ports of the piping route type are the valve's route ports: a port
// of another route type on a route line end writes no END-POINT.
TEST_F(pcfWriter, PortsOfAnotherRouteTypeAreSkipped) {
    struct case_s {
        int routeType;
        size_t ends;
    } const cases[] = {{moRoutePiping, 2}, {moRouteTubing, 1}, {moRouteElectrical, 1}};
    for (const case_s& c : cases) {
        SCOPED_TRACE(c.routeType);
        TearDown();
        SetUp();
        int a = point(0, 0, 0), v1 = point(0.9, 0, 0), v2 = point(1.1, 0, 0), b = point(2, 0, 0);
        lineProperty(line(a, v1), 1, 0.0889, 0.1);
        lineProperty(line(v2, b), 1, 0.0889, 0.1);
        moComponent_c* valve = part(L"Valve1", {{{0.9, 0, 0}, {-1, 0, 0}}, {{1.1, 0, 0}, {1, 0, 0}}},
                                    {{L"IsogenSkey", L"VBBW"}, {L"IsogenBom", L"GATE-3"}});
        valve->getModel(0)->getConnectionPoints()[1]->setRouteType(c.routeType);
        valve->getModel(0)->addRoutePoint(new moRoutePoint_c(L"RoutePoint1", mgPoint_c(1, 0, 0)));
        fitting(valve);
        const std::string bytes = write(L"C:\\out\\line1.pcf");
        const size_t from = bytes.find("VALVE\r\n"), to = bytes.find("CENTRE-POINT", from);
        ASSERT_NE(from, std::string::npos) << bytes;
        ASSERT_NE(to, std::string::npos) << bytes;
        size_t ends = 0;
        for (size_t at = bytes.find("END-POINT", from); at < to; at = bytes.find("END-POINT", at + 1)) ++ends;
        EXPECT_EQ(ends, c.ends) << bytes;
        EXPECT_NE(bytes.find("    END-POINT   900.0000"), std::string::npos);
    }
}
