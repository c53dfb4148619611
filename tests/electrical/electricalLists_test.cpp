#include "app/CAmApp.h"
#include "app/hostDocumentEvents.h"
#include "electrical/harnessFixture.h"
#include "log/hostLog.h"
#include "model/documentLimits.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "pagedata/elecLibClosure.h"
#include "routedoc/uiRouteFab.h"
#include "routing/elecDataStreamManager.h"
#include "routing/fromToListStream.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/segmentDataStream.h"
#include "ui/CFileDialogEx.h"
#include "ui/asmRouteCompUndoObject.h"
#include "ui/dlgLoader.h"
#include "ui/uiComponentMoveUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"
#include "win/files.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {
const std::wstring kFromTo = L"C:\\plant\\top-fromToList.xml";
const std::wstring kSegments = L"C:\\plant\\top-segmentList.xml";
}  // namespace

TEST_F(harnessFixture, RebuildListsDescribeTheRoutedHarness) {
    openHarness();
    uiRouteFab_c doc(route(), top());
    doc.updateWireRouting(0, 0, 0x7E);
    EXPECT_EQ(doc.outputFromToAndSegmentLists(), 1);
    EXPECT_EQ(xmllint(kFromTo), 0);
    EXPECT_EQ(xmllint(kSegments), 0);
    const std::string fromTo = bytesOf(kFromTo);
    EXPECT_NE(fromTo.find(R"(<connector ref="J1">)"), std::string::npos);
    EXPECT_NE(fromTo.find(R"(<wire id="W1" gauge="20 AWG" colour="red" length="500.000">)"), std::string::npos);
    EXPECT_NE(fromTo.find(R"(<wire id="W2" diameter="1.600" colour="black" length="450.000">)"), std::string::npos);
    // Segment lengths are the route's, and each names the wires it carries.
    segmentDataStream_c seg;
    ASSERT_EQ(seg.Read(bytesOf(kSegments)), 1);
    ASSERT_EQ(seg.segments().size(), 3u);
    const double lengths[] = {0.2, 0.3, 0.25};
    const std::vector<std::vector<CString>> wires = {{L"W1", L"W2"}, {L"W1", L"W3"}, {L"W2", L"W3"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seg.segments()[i].id, i + 1);
        EXPECT_NEAR(seg.segments()[i].length, lengths[i], 1e-9);
        EXPECT_NEAR(seg.segments()[i].length,
                    route()->getPropertySketchMap()->getRouteSegmentLength(static_cast<unsigned>(i + 1)), 1e-6);
        EXPECT_EQ(seg.segments()[i].wires, wires[i]);
    }
}

TEST_F(harnessFixture, WithoutWiresBothListsAreWrittenEmptyAndWellFormed) {
    openHarness(0);
    writeFile(kSegments, "stale");
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.outputFromToAndSegmentLists(), 0);
    EXPECT_EQ(xmllint(kFromTo), 0);
    EXPECT_EQ(xmllint(kSegments), 0);
    EXPECT_NE(bytesOf(kFromTo).find("<wires/>"), std::string::npos);
    EXPECT_EQ(bytesOf(kSegments).find("stale"), std::string::npos);
}

TEST_F(harnessFixture, OtherRoutesWriteNoList) {
    openHarness();
    route()->setRouteType(moRoutePiping);
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.outputFromToAndSegmentLists(), 0);
    EXPECT_EQ(GetFileAttributesW(kFromTo.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(doc.writeFromToAndWireRouteLists(), 1);  // on request the kind does not matter
}

TEST_F(harnessFixture, UserTextIsEscapedAndStaysValid) {
    openHarness(0);
    auto* list = new fromToWireList_t;
    list->Add(wire(L"W&1 <\"a\">", L"J'1 & Co", L"1", L"Stecker \u00e4\u00df\u20ac", L"<2>"));
    (*list)[0]->colour = L"gr\u00fcn/\"gelb\"\u0001";
    route()->setWireList(list, 1);
    uiRouteFab_c doc(route(), top());
    doc.outputFromToAndSegmentLists();
    doc.writeFromToAndWireRouteLists();
    for (const wchar_t* f : {kFromTo.c_str(), L"C:\\plant\\fromToList.xml", L"C:\\plant\\wireRouteList.xml"})
        EXPECT_EQ(xmllint(f), 0) << toUtf8(f);
    const std::string bytes = bytesOf(kFromTo);
    EXPECT_NE(bytes.find(R"(id="W&amp;1 &lt;&quot;a&quot;&gt;")"), std::string::npos);
    EXPECT_NE(bytes.find("Stecker \xc3\xa4\xc3\x9f\xe2\x82\xac"), std::string::npos);
    // Read back, the user's text is what was typed; a control character,
    // which XML cannot carry, became U+FFFD.
    fromToWireList_t back;
    ASSERT_EQ(fromToListStream_c::Read(bytes, &back), 1);
    ASSERT_EQ(back.GetSize(), 1);
    EXPECT_EQ(back[0]->wireName, CString(L"W&1 <\"a\">"));
    EXPECT_EQ(back[0]->fromRef, CString(L"J'1 & Co"));
    EXPECT_EQ(back[0]->toRef, CString(L"Stecker \u00e4\u00df\u20ac"));
    EXPECT_EQ(back[0]->colour, CString(L"gr\u00fcn/\"gelb\"\ufffd"));
    delete back[0];
}

TEST_F(harnessFixture, ListsOnRequestNeedWires) {
    openHarness(0);
    uiRouteFab_c doc(route(), top());
    EXPECT_EQ(doc.writeFromToAndWireRouteLists(), 0);
    EXPECT_EQ(GetFileAttributesW(L"C:\\plant\\fromToList.xml"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(harnessFixture, ElectricalStoreReloadsByStream) {
    openHarness(0);
    uiRouteFab_c doc(route(), top());
    // The external store holds a from-to list of one wire and segment data.
    auto& st = top()->storages();
    st[elecDataStreamManager_c::externalName(8)] =
        R"(<fromToList><connectors/><wires><wire id="X1"><from connector="J1" pin="1"/><to connector="J2" pin="1"/></wire></wires></fromToList>)";
    st[elecDataStreamManager_c::externalName(4)] =
        R"(<segmentList><segment id="2" length="300" diameter="6.5"/></segmentList>)";
    struct {
        int selector, status;
        std::vector<std::string> lines;
    } cases[] = {
        {0,
         0,
         {"electrical stream 8 refreshed", "electrical stream 8 loaded", "electrical stream 4 refreshed",
          "electrical stream 4 loaded", "electrical stream 16 refreshed", "electrical stream 16 not loaded"}},
        {2, 0, {"electrical stream 8 refreshed", "electrical stream 8 loaded"}},
        {3, 0, {"electrical stream 4 refreshed", "electrical stream 4 loaded"}},
        {4, 0, {"electrical stream 16 refreshed", "electrical stream 16 not loaded"}},
        {1, 1, {}},
        {5, 1, {}},
    };
    for (auto& c : cases) {
        log().clear();
        EXPECT_EQ(doc.updateRouteFromElectricalStore(c.selector), c.status) << c.selector;
        int from = 0;
        for (auto& l : c.lines) {
            int at = log().find(l, from);
            EXPECT_GE(at, 0) << c.selector << ": " << l;
            from = at + 1;
        }
        EXPECT_EQ(logCount("electrical stream"), static_cast<int>(c.lines.size())) << c.selector;
    }
    ASSERT_NE(route()->getWireList(), nullptr);
    EXPECT_EQ((*route()->getWireList())[0]->wireName, CString(L"X1"));
    sgLineHandle l1(sketch(), 1);
    EXPECT_NEAR(route()->getPropertySketchMap()->getProperty(&l1)->diameter(), 0.0065, 1e-12);
    // Stream 16 is read against the wire list and leaves it in place.
    fromToWireList_t* before = route()->getWireList();
    doc.updateRouteFromElectricalStore(4);
    EXPECT_EQ(route()->getWireList(), before);
    // While a sketch is edited nothing is opened.
    top()->setSketchInProgress(new uoSketch(top(), nullptr, sketch()));
    log().clear();
    EXPECT_EQ(doc.updateRouteFromElectricalStore(0), 4);
    EXPECT_EQ(logCount("electrical stream"), 0);
    top()->setSketchInProgress(nullptr);
}

// A segment list read back into the property map adds no record the route
// did not have: an entity that reads its segment's diameter (to the
// micrometre the list holds) from the route's default property keeps
// reading it there, and one with a property of its own keeps its exact
// value. Only a diameter of its own changes the entities of its segment.
TEST_F(harnessFixture, ASegmentListReadBackAddsNoPropertyTheRouteDidNotHave) {
    openHarness(0);
    const double diameter = 0.0022627417;
    route()->setRouteValues(0.02, 0.03, diameter);
    moPropertySketchMap_c* map = route()->getPropertySketchMap();
    map->setProperty(sgLineHandle(sketch(), 0), new moBaseRouteProperty_c(*map->getDefaultProperty()));
    auto ownDiameters = [&] {
        std::vector<double> out;
        for (int i = 0; i < 4; ++i) {
            sgLineHandle l(sketch(), i);
            const moBaseRouteProperty_c* p = map->getProperty(&l);
            out.push_back(p ? p->diameter() : -1.0);
        }
        return out;
    };
    const std::vector<double> before = ownDiameters();
    ASSERT_EQ(before, (std::vector<double>{diameter, -1.0, -1.0, -1.0}));
    segmentDataStream_c list;
    ASSERT_EQ(list.Read(R"(<segmentList units="mm"><segment id="1" length="200.000" diameter="2.263"/>
        <segment id="2" length="300.000" diameter="2.263"/><segment id="3" length="250.000" diameter="2.263"/>
        </segmentList>)"),
              1);
    list.writeToPropertyMap(map);
    EXPECT_EQ(ownDiameters(), before);
    // The J3 branch (lines 2 and 3) listed thicker: both take it.
    ASSERT_EQ(list.Read(R"(<segmentList units="mm"><segment id="3" length="250.000" diameter="6.500"/></segmentList>)"),
              1);
    list.writeToPropertyMap(map);
    EXPECT_EQ(ownDiameters(), (std::vector<double>{diameter, -1.0, 0.0065, 0.0065}));
}

TEST_F(harnessFixture, LibraryImportOpensTheLibraryPage) {
    openHarness(0);
    startAddin();
    writeFile(
        L"C:\\lib\\wires.xml",
        R"(<cableWireLibrary><wire name="TXL 20" gauge="20 AWG" diameter="1.5" colour="red"/></cableWireLibrary>)");
    writeFile(
        L"C:\\lib\\parts.xml",
        R"(<componentLibrary><component partNumber="C-3" kind="connector"><pin id="1"/></component></componentLibrary>)");
    std::vector<std::pair<std::wstring, int>> seen;  // kind, items
    pageRegistry_c::get().registerPage(9646, [&](const pageRequest_s& r) {
        auto* c = static_cast<elecLibClosure_c*>(r.closure);
        seen.push_back({c->m_libraryKind.str(), c->m_cableList
                                                    ? static_cast<int>(c->m_cableList->items().size())
                                                    : -static_cast<int>(c->m_componentList->items().size())});
    });
    uiRouteFab_c doc(route(), top());
    doc.openCableWireLibrary();  // cancelled: nothing
    CFileDialogEx::queueChoice(L"C:\\lib\\parts.xml");
    doc.openCableWireLibrary();  // the wrong kind of library
    EXPECT_TRUE(logged("message box 0 style 0x30 answered 1: Not a relevent QM Cable Wire Library XML"));
    CFileDialogEx::queueChoice(L"C:\\lib\\wires.xml");
    doc.openCableWireLibrary();
    CFileDialogEx::queueChoice(L"C:\\lib\\parts.xml");
    doc.openComponentLibrary();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::wstring(L"CableWireLibraray"), 1));
    EXPECT_EQ(seen[1], std::make_pair(std::wstring(L"ComponentLibraray"), -1));
    pageRegistry_c::get().unregisterAll();
}

// The electrical parts of the routing library open in the host, and its two
// libraries validate and parse.
TEST_F(harnessFixture, TheElectricalLibraryOpensAndValidates) {
    startHost();
    winFiles_c::get().setRoot(QML_SOURCE_DIR);
    for (const wchar_t* f : {L"C:\\library\\electrical\\cables.xml", L"C:\\library\\electrical\\components.xml"})
        EXPECT_EQ(xmllint(f), 0) << toUtf8(f);
    elecDataStreamManager_c manager;
    CableDataListStream_c* cables = nullptr;
    ComponentLibDataListStream_c* parts = nullptr;
    ASSERT_EQ(manager.parseDatabase(L"C:\\library\\electrical\\cables.xml", &cables), 1);
    ASSERT_EQ(manager.parseDatabase(L"C:\\library\\electrical\\components.xml", &parts), 1);
    EXPECT_EQ(cables->items().size(), 8u);
    EXPECT_NEAR(cables->items()[1].diameter, 0.0016, 1e-12);
    // The standard cables: a wire of the library cut to 0.5 m and 0.6 m,
    // with the wire's outside diameter; an unknown name fills nothing.
    StdCableData_c half, sixth;
    ASSERT_EQ(cables->getStandardCable(CString(L"SC-1.0-500"), &half), 1);
    ASSERT_EQ(cables->getStandardCable(CString(L"SC-1.0-600"), &sixth), 1);
    EXPECT_EQ(half.m_kind, 1);
    EXPECT_EQ(sixth.m_kind, 2);
    EXPECT_NEAR(half.m_length, 0.5, 1e-12);
    EXPECT_NEAR(sixth.m_length, 0.6, 1e-12);
    EXPECT_NEAR(sixth.m_diameter, 0.0021, 1e-12);
    EXPECT_EQ(half.m_partNumber, L"ISO6722-T 1.0 x 500");
    StdCableData_c none;
    EXPECT_EQ(cables->getStandardCable(CString(L"SC-9"), &none), 0);
    EXPECT_EQ(none.m_kind, 0);
    for (const auto& item : parts->items()) {
        uiModelDoc_c* doc = open(item.file.str());
        ASSERT_NE(doc, nullptr) << toUtf8(item.file.str());
        const auto& cps = doc->getModel()->getConnectionPoints();
        ASSERT_FALSE(cps.empty());
        for (auto* cp : cps) EXPECT_EQ(cp->getRouteType(), moRouteElectrical);
        if (item.kind == L"connector") { EXPECT_FALSE(item.pins.empty()); }
    }
    EXPECT_EQ(parts->items().size(), 7u);
    delete cables;
    delete parts;
}

// A route sub-assembly document names its connectors and its from-to list.
TEST_F(harnessFixture, TheRouteDocumentBringsItsConnectorsAndWires) {
    writeFile(L"C:\\harness\\lists\\wires.xml",
              R"(<fromToList><connectors/><wires><wire id="W1" colour="RD"><from connector="J1" pin="1"/>)"
              R"(<to connector="J2" pin="3"/></wire></wires></fromToList>)");
    const std::string head = R"({"type":"assembly","routeAssembly":true,"routeType":6,"electrical":)";
    writeFile(L"C:\\harness\\route.qmlasm",
              head + R"({"connectors":{"J1":0,"J2":4},"fromToList":"lists\\wires.xml"}})");
    uiModelDoc_c* doc = open(L"C:\\harness\\route.qmlasm");
    ASSERT_NE(doc, nullptr) << log().text();
    moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(doc->getModel())->getRoute();
    EXPECT_EQ(r->getConnectorPoint(L"j2"), 4);
    ASSERT_NE(r->getWireList(), nullptr);
    EXPECT_EQ((*r->getWireList())[0]->toPin, CString(L"3"));
    const std::pair<std::string, std::string> bad[] = {
        {R"({"connectors":{"J1":-1}})", "connector \"J1\" needs a sketch point"},
        {R"({"fromToList":"missing.xml"})", "from-to list C:\\harness\\missing.xml cannot be read"},
        {R"({"fromToList":"route.qmlasm"})", "from-to list C:\\harness\\route.qmlasm is not a from-to list"},
        {R"({"wires":1})", "unknown electrical entry \"wires\""},
    };
    for (auto& [data, reason] : bad) {
        writeFile(L"C:\\harness\\bad.qmlasm", head + data + "}");
        log().clear();
        EXPECT_EQ(open(L"C:\\harness\\bad.qmlasm"), nullptr) << data;
        EXPECT_NE(log().text().find(reason), std::string::npos) << reason << "\n" << log().text();
    }
}

// A connector is named as a component is: a name as long as the longest a
// document holds opens again, one byte longer is refused.
TEST_F(harnessFixture, AConnectorNameAsLongAsAComponentNameOpens) {
    const std::string head = R"({"type":"assembly","routeAssembly":true,"routeType":6,"electrical":{"connectors":{")";
    const std::string longest(kMaxDocumentName, 'J');
    writeFile(L"C:\\harness\\long.qmlasm", head + longest + R"(":4}}})");
    uiModelDoc_c* doc = open(L"C:\\harness\\long.qmlasm");
    ASSERT_NE(doc, nullptr) << log().text();
    EXPECT_EQ(
        static_cast<moRouteAssembly_c*>(doc->getModel())->getRoute()->getConnectorPoint(CString(fromUtf8(longest))), 4);
    writeFile(L"C:\\harness\\longer.qmlasm", head + longest + R"(J":4}}})");
    log().clear();
    EXPECT_EQ(open(L"C:\\harness\\longer.qmlasm"), nullptr);
    EXPECT_NE(log().text().find("bad connector name"), std::string::npos) << log().text();
}

// The lists written into the plant's storage are saved with it and, opened
// again, give the route its wires back through the electrical store.
TEST_F(harnessFixture, TheStoredListsComeBackWithThePlant) {
    openHarness();
    {
        uiRouteFab_c doc(route(), top());
        doc.updateWireRouting(0, 0, 0x7E);
        ASSERT_EQ(doc.outputFromToAndSegmentLists(), 1);
    }
    // The route's streams lie in its own node of the plant's storage.
    ASSERT_TRUE(top()->storages().count(L"Route1/" + elecDataStreamManager_c::streamName(8)));
    ASSERT_EQ(top()->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top()), 1);
    log().clear();
    uiModelDoc_c* again = am_GetApp()->openDocument(CString(L"C:\\plant\\top.qmlasm"));
    ASSERT_TRUE(again);
    moComponent_c* c = again->getModel()->findComponentByName(CString(L"Route1"));
    moModel_c* m = c ? c->getModel(0) : nullptr;
    ASSERT_TRUE(isRouteAssembly(m));
    moFabricatedRoute_c* r = static_cast<moRouteAssembly_c*>(m)->getRoute();
    ASSERT_TRUE(r && r->getWireList());
    ASSERT_EQ(r->getWireList()->GetSize(), 3);
    EXPECT_EQ((*r->getWireList())[0]->wireName, CString(L"W1"));
    EXPECT_TRUE(logged("electrical stream 8 loaded")) << log().text();
}

// A harness routed and saved in its route assembly opened as a document of
// its own keeps its lists in that document's storage; opened again on its
// own, it reads them back: its wires and segment data come from them.
TEST_F(harnessFixture, AHarnessSavedOnItsOwnReadsItsListsBackWhenOpenedOnItsOwn) {
    uiModelDoc_c* doc = nullptr;
    moFabricatedRoute_c* r = openHarnessDocument(&doc);
    ASSERT_TRUE(r && doc);
    {
        uiRouteFab_c fab(r, doc);
        fab.updateWireRouting(0, 0, 0x7E);
        ASSERT_EQ(fab.outputFromToAndSegmentLists(), 1);
    }
    ASSERT_TRUE(doc->storages().count(elecDataStreamManager_c::streamName(8)));
    ASSERT_EQ(doc->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(doc), 1);
    log().clear();
    doc = am_GetApp()->openDocument(CString(L"C:\\plant\\route1.qmlasm"));
    ASSERT_TRUE(doc);
    moFabricatedRoute_c* again = routeOfModel(doc->getModel());
    ASSERT_TRUE(again && again->getWireList()) << log().text();
    ASSERT_EQ(again->getWireList()->GetSize(), 3);
    EXPECT_EQ((*again->getWireList())[2]->wireName, CString(L"W3"));
    EXPECT_TRUE(logged("electrical stream 8 loaded")) << log().text();
    EXPECT_TRUE(logged("electrical stream 4 loaded")) << log().text();
}

// The segment data read again from the plant's own store: each segment's
// diameter goes to the route properties of its entities, also to an entity
// that had none of its own.
TEST_F(harnessFixture, SegmentDataFromTheStoreGiveTheSegmentsTheirDiameters) {
    openHarness(0);
    uiRouteFab_c doc(route(), top());
    top()->storages()[elecDataStreamManager_c::streamName(4)] =
        R"(<segmentList><segment id="2" length="300" diameter="6.5"/><segment id="3" length="250"/></segmentList>)";
    sgLineHandle l1(sketch(), 1), l2(sketch(), 2);
    const moBaseRouteProperty_c* before = route()->getPropertySketchMap()->getProperty(&l2);
    const double segment3 = before ? before->diameter() : -1.0;
    doc.updateSegmentDataFromStore();
    ASSERT_NE(route()->getPropertySketchMap()->getProperty(&l1), nullptr);
    EXPECT_NEAR(route()->getPropertySketchMap()->getProperty(&l1)->diameter(), 0.0065, 1e-12);
    // A segment stored without a diameter keeps what it had.
    const moBaseRouteProperty_c* after = route()->getPropertySketchMap()->getProperty(&l2);
    EXPECT_EQ(after ? after->diameter() : -1.0, segment3);
}

namespace {
const std::string kElectricalRoute = R"({"type":"assembly","routeAssembly":true,"routeType":)" +
                                     std::to_string(moRouteElectrical) +
                                     R"(,"routeValues":{"stubLength":0.05,"bendRadius":0.1,"pipeDiameter":0.0603}})";

moFabricatedRoute_c* routeNamedIn(uiModelDoc_c* doc, const wchar_t* name) {
    moComponent_c* c = doc ? doc->getModel()->findComponentByName(CString(name)) : nullptr;
    moModel_c* m = c ? c->getModel(0) : nullptr;
    return routeOfModel(m);
}
}  // namespace

// Two harnesses in one plant, each with wires of its own: each keeps its
// wires and its segments' diameters through save and reopen (the streams
// one route writes into the plant are not the other's).
TEST_F(harnessFixture, TwoHarnessesInOnePlantKeepTheirOwnElectricalData) {
    writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
    writeFile(L"C:\\plant\\route2.qmlasm", kElectricalRoute);
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}, {"Route2", "route2.qmlasm"}});
    // What a person sees of a route's electrical data: its wires, and the
    // diameter of each of its lines.
    auto electrical = [](moFabricatedRoute_c* r) {
        std::string s;
        for (int i = 0; r->getWireList() && i < r->getWireList()->GetSize(); ++i)
            s += toUtf8((*r->getWireList())[i]->wireName.str()) + " ";
        for (int i = 0; i < 4; ++i) {
            sgLineHandle l(r->getRouteSketch(), i);
            const moBaseRouteProperty_c* p = r->getPropertySketchMap()->getPropertyEx(&l);
            s += std::to_string(p ? p->diameter() : -1.0) + " ";
        }
        return s;
    };
    uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
    std::string before[2];
    const wchar_t* names[2] = {L"Route1", L"Route2"};
    for (int k = 0; k < 2; ++k) {
        moFabricatedRoute_c* r = routeNamedIn(plant, names[k]);
        ASSERT_NE(r, nullptr);
        buildHarness(r, 1);
        if (k == 1) {
            // The second harness has one thick wire of its own.
            auto* list = new fromToWireList_t;
            list->Add(wire(L"W7", L"J1", L"3", L"J3", L"4"));
            (*list)[0]->diameter = 0.004;
            r->setWireList(list, 1);
        }
        uiRouteFab_c doc(r, static_cast<uiAssemblyDoc_c*>(plant));
        doc.updateWireRouting(0, 0, 0x7E);
        ASSERT_EQ(doc.outputFromToAndSegmentLists(), 1);
        before[k] = electrical(r);
    }
    ASSERT_NE(before[0], before[1]);
    ASSERT_EQ(plant->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    uiModelDoc_c* again = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(again, nullptr) << log().text();
    for (int k = 0; k < 2; ++k) {
        moFabricatedRoute_c* r = routeNamedIn(again, names[k]);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(electrical(r), before[k]) << toUtf8(names[k]);
    }
}

namespace {
// The names of a route's wires, as a person reads them in its list.
std::string wiresOf(moFabricatedRoute_c* r) {
    std::string s;
    for (int i = 0; r && r->getWireList() && i < r->getWireList()->GetSize(); ++i)
        s += toUtf8((*r->getWireList())[i]->wireName.str()) + " ";
    return s;
}
}  // namespace

// A harness's electrical data lie in the plant under its component's name:
// a harness renamed (and a rename undone) keeps its wires through save and
// reopen.
TEST_F(harnessFixture, ARenamedHarnessKeepsItsWires) {
    const struct {
        const char* name;
        bool undone;
        const wchar_t* after;
    } cases[] = {{"renamed", false, L"Loom"}, {"rename undone", true, L"Route1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
        writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}});
        uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
        ASSERT_NE(plant, nullptr);
        uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
        moFabricatedRoute_c* r = routeNamedIn(plant, L"Route1");
        ASSERT_NE(r, nullptr);
        buildHarness(r, 1);
        {
            uiRouteFab_c doc(r, static_cast<uiAssemblyDoc_c*>(plant));
            doc.updateWireRouting(0, 0, 0x7E);
            ASSERT_EQ(doc.outputFromToAndSegmentLists(), 1);
        }
        const std::string before = wiresOf(r);
        ASSERT_NE(before, "");
        ASSERT_EQ(plant->save(), 1);
        std::string why;
        ASSERT_EQ(hostDocumentEvents_c::renameComponent(plant, CString(L"Route1"), CString(L"Loom"), &why), 1) << why;
        if (c.undone) { ASSERT_EQ(plant->getUndoStack()->pop(), 1); }
        ASSERT_EQ(plant->save(), 1);
        ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
        uiModelDoc_c* again = open(L"C:\\plant\\top.qmlasm");
        ASSERT_NE(again, nullptr) << log().text();
        EXPECT_EQ(wiresOf(routeNamedIn(again, c.after)), before);
        ASSERT_EQ(am_GetApp()->closeDocument(again), 1);
    }
}

// A plant written before each harness had its own node keeps one set of
// streams at its top. Opened, its harness still reads them; a harness added
// after it was saved again takes none of them.
TEST_F(harnessFixture, AnOlderPlantsStreamsStayWithItsOwnHarness) {
    writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
    writeFile(L"C:\\plant\\route2.qmlasm", kElectricalRoute);
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}});
    uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
    moFabricatedRoute_c* r = routeNamedIn(plant, L"Route1");
    ASSERT_NE(r, nullptr);
    buildHarness(r, 1);
    {
        uiRouteFab_c doc(r, static_cast<uiAssemblyDoc_c*>(plant));
        doc.updateWireRouting(0, 0, 0x7E);
        ASSERT_EQ(doc.outputFromToAndSegmentLists(), 1);
    }
    const std::string wires = wiresOf(r);
    ASSERT_NE(wires, "");
    // The older form: the route's streams at the top of the storage.
    std::map<std::wstring, std::string> older;
    for (const auto& [key, bytes] : plant->storages())
        older[key.rfind(L"Route1/", 0) == 0 ? key.substr(7) : key] = bytes;
    plant->storages() = older;
    ASSERT_EQ(plant->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    // Opened and saved as it is now.
    plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(wiresOf(routeNamedIn(plant, L"Route1")), wires);
    ASSERT_EQ(plant->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    // A second harness, never rebuilt, added to the plant's file.
    std::string text;
    ASSERT_TRUE(readFileBytes(L"C:\\plant\\top.qmlasm", text));
    nlohmann::json j = nlohmann::json::parse(text);
    j["components"].push_back({{"name", "Route2"}, {"file", "route2.qmlasm"}});
    writeFile(L"C:\\plant\\top.qmlasm", j.dump());
    plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(wiresOf(routeNamedIn(plant, L"Route1")), wires);
    ASSERT_NE(routeNamedIn(plant, L"Route2"), nullptr);
    EXPECT_EQ(wiresOf(routeNamedIn(plant, L"Route2")), "") << "the second harness takes no wires of the first";
}

namespace {
// The plant's harness with its wires routed and its lists written into the
// plant's storage.
void writeListsOf(moFabricatedRoute_c* r, uiModelDoc_c* plant) {
    uiRouteFab_c doc(r, static_cast<uiAssemblyDoc_c*>(plant));
    doc.updateWireRouting(0, 0, 0x7E);
    ASSERT_EQ(doc.outputFromToAndSegmentLists(), 1);
}
}  // namespace

// A harness below a plain sub-assembly (a skid) keeps its streams in a node
// of its own, named down to it: opened again it reads its wires, and a
// harness of the plant's own with no node takes none of them.
TEST_F(harnessFixture, AHarnessInASkidKeepsItsOwnElectricalData) {
    writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
    writeFile(L"C:\\plant\\route2.qmlasm", kElectricalRoute);
    writeAssembly(L"C:\\plant\\skid.qmlasm", {{"Route1", "route1.qmlasm"}});
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Skid1", "skid.qmlasm"}, {"Route2", "route2.qmlasm"}});
    uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
    moComponent_c* skid = plant->getModel()->findComponentByName(CString(L"Skid1"));
    ASSERT_NE(skid, nullptr);
    moFabricatedRoute_c* nested = nullptr;
    for (moComponent_c* c : skid->getModel(0)->getComponents()) nested = routeOfModel(c->getModel(0));
    ASSERT_NE(nested, nullptr);
    buildHarness(nested, 1);
    writeListsOf(nested, plant);
    const std::string wires = wiresOf(nested);
    ASSERT_NE(wires, "");
    EXPECT_TRUE(plant->storages().count(L"Skid1/Route1/" + elecDataStreamManager_c::streamName(8)));
    EXPECT_FALSE(plant->storages().count(elecDataStreamManager_c::streamName(8)));
    ASSERT_EQ(plant->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);

    plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr) << log().text();
    skid = plant->getModel()->findComponentByName(CString(L"Skid1"));
    ASSERT_NE(skid, nullptr);
    nested = nullptr;
    for (moComponent_c* c : skid->getModel(0)->getComponents()) nested = routeOfModel(c->getModel(0));
    EXPECT_EQ(wiresOf(nested), wires);
    EXPECT_EQ(wiresOf(routeNamedIn(plant, L"Route2")), "") << "the plant's own harness takes no wires of the skid's";
}

// A harness inside a skid keeps its wires through a save and reopen when the
// skid is renamed; of two instances of the skid, each with its harness, the
// one left when the other is deleted keeps its own.
TEST_F(harnessFixture, ASkidsHarnessKeepsItsWiresWhenTheSkidIsRenamedOrAnotherInstanceGoes) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> skids;
        std::function<int(uiModelDoc_c*)> change;
        const wchar_t* after;
    } cases[] = {
        {"renamed",
         {{"Skid1", "skid.qmlasm"}},
         [](uiModelDoc_c* plant) {
             std::string why;
             return hostDocumentEvents_c::renameComponent(plant, CString(L"Skid1"), CString(L"Rig"), &why);
         },
         L"Rig"},
        {"first instance deleted",
         {{"Skid1", "skid.qmlasm"}, {"Skid2", "skid.qmlasm"}},
         [](uiModelDoc_c* plant) {
             moComponent_c* first = plant->getModel()->findComponentByName(CString(L"Skid1"));
             if (!first || !plant->getModel()->removeComponent(first)) return 0;
             delete first;
             return 1;
         },
         L"Skid2"},
    };
    auto harnessIn = [](uiModelDoc_c* plant, const wchar_t* skidName) -> moFabricatedRoute_c* {
        moComponent_c* skid = plant->getModel()->findComponentByName(CString(skidName));
        if (!skid || !skid->getModel(0)) return nullptr;
        for (moComponent_c* c : skid->getModel(0)->getComponents())
            if (moFabricatedRoute_c* r = routeOfModel(c->getModel(0))) return r;
        return nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
        writeAssembly(L"C:\\plant\\skid.qmlasm", {{"Route1", "route1.qmlasm"}});
        writeAssembly(L"C:\\plant\\top.qmlasm", c.skids);
        uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
        ASSERT_NE(plant, nullptr);
        uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
        // Each instance of the skid holds a harness of its own.
        for (const auto& [skid, file] : c.skids) {
            moFabricatedRoute_c* r = harnessIn(plant, std::wstring(skid.begin(), skid.end()).c_str());
            ASSERT_NE(r, nullptr);
            buildHarness(r, 1);
            writeListsOf(r, plant);
        }
        const std::string& kept = c.skids.back().first;
        const std::string wires = wiresOf(harnessIn(plant, std::wstring(kept.begin(), kept.end()).c_str()));
        ASSERT_NE(wires, "");
        ASSERT_EQ(plant->save(), 1);
        ASSERT_EQ(c.change(plant), 1);
        ASSERT_EQ(plant->save(), 1);
        ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
        plant = open(L"C:\\plant\\top.qmlasm");
        ASSERT_NE(plant, nullptr) << log().text();
        EXPECT_EQ(wiresOf(harnessIn(plant, c.after)), wires);
        ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    }
}

// A harness without wires writes an empty from-to list into the plant's
// storage: reopened it still has no wires, so its lists written again leave
// the plant as it was saved.
TEST_F(harnessFixture, AHarnessWithoutWiresIsReadBackWithoutAndSavedTheSame) {
    writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}});
    std::string saved;
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
        ASSERT_NE(plant, nullptr) << log().text();
        uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
        moFabricatedRoute_c* r = routeNamedIn(plant, L"Route1");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getWireList(), nullptr);
        {
            uiRouteFab_c doc(r, static_cast<uiAssemblyDoc_c*>(plant));
            EXPECT_EQ(doc.outputFromToAndSegmentLists(), 0);
        }
        ASSERT_EQ(plant->save(), 1);
        std::string text;
        ASSERT_TRUE(readFileBytes(L"C:\\plant\\top.qmlasm", text));
        if (session == 0) saved = text;
        else EXPECT_EQ(text, saved);
        ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    }
}

// A copy of the plant saved while a harness is deleted leaves the plant's
// own streams alone: the harness put back (its deletion undone) and the
// plant saved, it opens with its wires.
TEST_F(harnessFixture, ACopySavedWhileAHarnessIsDeletedKeepsThePlantsStreams) {
    writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}});
    uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
    moFabricatedRoute_c* r = routeNamedIn(plant, L"Route1");
    ASSERT_NE(r, nullptr);
    buildHarness(r, 1);
    writeListsOf(r, plant);
    const std::string wires = wiresOf(r);
    ASSERT_NE(wires, "");
    moComponent_c* harness = plant->getModel()->findComponentByName(CString(L"Route1"));
    ASSERT_EQ(plant->getModel()->removeComponent(harness), 1);
    ASSERT_EQ(plant->saveCopyAs(CString(L"C:\\plant\\copy.qmlasm")), 1);
    plant->getModel()->addComponent(harness);
    ASSERT_EQ(plant->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr) << log().text();
    EXPECT_EQ(wiresOf(routeNamedIn(plant, L"Route1")), wires);
}

// A harness taken out by the undo of its route start keeps its streams with
// that step: redone after the plant was saved, it is saved with its wires
// again; and another harness placed under its name meanwhile takes none of
// them.
TEST_F(harnessFixture, AHarnessTakenOutByAnUndoTakesItsStreamsWithTheStep) {
    const struct {
        const char* name;
        bool newOfItsName;  // a harness placed under its name while it is out
        bool wired;
    } cases[] = {{"redone after a save", false, true}, {"another placed under its name", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uiModelDoc_c* plant = openTwoRoutePlant(kElectricalRoute);
        ASSERT_NE(plant, nullptr);
        moFabricatedRoute_c* r = routeNamedIn(plant, L"Route1");
        ASSERT_NE(r, nullptr);
        buildHarness(r, 1);
        writeListsOf(r, plant);
        const std::string wires = wiresOf(r);
        ASSERT_NE(wires, "");
        const std::map<std::wstring, std::string> streams = plant->storages();
        moComponent_c* harness = plant->getModel()->findComponentByName(CString(L"Route1"));
        auto start = std::make_unique<asmRouteCompUndoObject>(plant, harness, CString(L"Start Route"),
                                                              CString(L"Route1"), nullptr);
        ASSERT_EQ(start->undo(), 1);
        std::unique_ptr<uiUndoObject_c> redo(start->makeCounterpart());
        if (c.newOfItsName) {
            // Another instance of Route2 placed under the free name.
            moModel_c* other = plant->getModel()->findComponentByName(CString(L"Route2"))->getModel(0);
            auto* placed = new moComponent_c(CString(L"Route1"), other->pathName());
            placed->setOwnsModel(false);
            placed->setModel(other);
            plant->getModel()->addComponent(placed);
        } else {
            ASSERT_EQ(plant->save(), 1);
            ASSERT_EQ(redo->redo(), 1);
            // The storage is as it was before the undo.
            EXPECT_EQ(plant->storages(), streams);
        }
        // The harness still out goes with its steps.
        start.reset();
        redo.reset();
        ASSERT_EQ(plant->save(), 1);
        // What the plant saved under the name, which a harness of that name
        // reads when it opens.
        const auto under = plant->storages().lower_bound(L"Route1/");
        EXPECT_EQ(under != plant->storages().end() && under->first.rfind(L"Route1/", 0) == 0, c.wired);
        ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
        if (!c.wired) continue;
        plant = open(L"C:\\plant\\top.qmlasm");
        ASSERT_NE(plant, nullptr) << log().text();
        EXPECT_EQ(wiresOf(routeNamedIn(plant, L"Route1")), wires);
        ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    }
}

// The route start of a harness taken out by its undo is not made again
// while another component holds its name: the other's streams under the
// name stay as it wrote them, and the assembly keeps one component of it.
TEST_F(harnessFixture, ARedoneRouteStartLeavesTheStreamsOfAnotherOfItsName) {
    uiModelDoc_c* plant = openTwoRoutePlant(kElectricalRoute);
    ASSERT_NE(plant, nullptr);
    moFabricatedRoute_c* r = routeNamedIn(plant, L"Route1");
    ASSERT_NE(r, nullptr);
    buildHarness(r, 1);
    writeListsOf(r, plant);
    moComponent_c* harness = plant->getModel()->findComponentByName(CString(L"Route1"));
    auto start =
        std::make_unique<asmRouteCompUndoObject>(plant, harness, CString(L"Start Route"), CString(L"Route1"), nullptr);
    ASSERT_EQ(start->undo(), 1);
    std::unique_ptr<uiUndoObject_c> redo(start->makeCounterpart());
    // Another component placed under the free name writes its own lists.
    moModel_c* other = plant->getModel()->findComponentByName(CString(L"Route2"))->getModel(0);
    auto* placed = new moComponent_c(CString(L"Route1"), other->pathName());
    placed->setOwnsModel(false);
    placed->setModel(other);
    plant->getModel()->addComponent(placed);
    plant->storages()[L"Route1/ElectricalData-16"] = "the other's wires";
    const std::map<std::wstring, std::string> streams = plant->storages();
    EXPECT_EQ(redo->redo(), 0);
    EXPECT_EQ(plant->storages(), streams);
    int named = 0;
    for (const moComponent_c* c : plant->getModel()->getComponents()) named += c->name().CompareNoCase(L"Route1") == 0;
    EXPECT_EQ(named, 1);
    redo.reset();
    start.reset();
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
}

// A harness the designer deletes takes its streams with it at once: a
// harness placed under its name before the next save starts without them,
// and the other harness keeps its own.
TEST_F(harnessFixture, ADeletedHarnessLeavesNoStreamsUnderItsName) {
    uiModelDoc_c* plant = openTwoRoutePlant(kElectricalRoute);
    ASSERT_NE(plant, nullptr);
    auto* top = static_cast<uiAssemblyDoc_c*>(plant);
    for (const wchar_t* name : {L"Route1", L"Route2"}) {
        moFabricatedRoute_c* r = routeNamedIn(plant, name);
        ASSERT_NE(r, nullptr);
        buildHarness(r, 1);
        writeListsOf(r, plant);
    }
    auto keysUnder = [&](const std::wstring& node) {
        int n = 0;
        for (const auto& [key, bytes] : plant->storages()) n += key.rfind(node, 0) == 0;
        return n;
    };
    const int second = keysUnder(L"Route2/");
    ASSERT_GT(keysUnder(L"Route1/"), 0);
    std::unique_ptr<uoSelectedObj_c> picked(
        uoSelectedObj_c::createCompSelObj(top, plant->getModel()->findComponentByName(CString(L"Route1"))));
    ASSERT_EQ(picked->deleteSelection(top), 1);
    EXPECT_EQ(keysUnder(L"Route1/"), 0);
    EXPECT_EQ(keysUnder(L"Route2/"), second);
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
}

// A harness the drag's rebuild placed in the plant (a re-use copy) is taken
// out by the drag's undo with its streams, and comes back with them on the
// redo: while it is out, nothing is left under its name, and the other
// harness keeps its own.
TEST_F(harnessFixture, AHarnessTheMoveUndoTakesOutTakesItsStreams) {
    uiModelDoc_c* plant = openTwoRoutePlant(kElectricalRoute);
    ASSERT_NE(plant, nullptr);
    moModel_c* model = plant->getModel();
    moComponent_c* copy = model->findComponentByName(CString(L"Route1"));
    ASSERT_EQ(model->removeComponent(copy), 1);
    // The drag starts with Route2 alone; its rebuild places Route1 and
    // writes the lists of both.
    auto step = std::make_unique<uiComponentMoveUndoObject_c>(plant, nullptr, std::vector<moModel_c*>{model});
    model->addComponent(copy);
    for (const wchar_t* name : {L"Route1", L"Route2"}) {
        moFabricatedRoute_c* r = routeNamedIn(plant, name);
        ASSERT_NE(r, nullptr);
        buildHarness(r, 1);
        writeListsOf(r, plant);
    }
    auto under = [&](const std::wstring& node) {
        std::map<std::wstring, std::string> out;
        for (const auto& [key, bytes] : plant->storages())
            if (key.rfind(node, 0) == 0) out[key] = bytes;
        return out;
    };
    const std::map<std::wstring, std::string> copied = under(L"Route1/"), second = under(L"Route2/");
    ASSERT_FALSE(copied.empty());
    ASSERT_FALSE(second.empty());
    std::unique_ptr<uiUndoObject_c> redo(step->makeCounterpart());
    ASSERT_EQ(step->undo(), 1);
    ASSERT_EQ(model->findComponentByName(CString(L"Route1")), nullptr);
    EXPECT_TRUE(under(L"Route1/").empty());
    EXPECT_EQ(under(L"Route2/"), second);
    ASSERT_EQ(redo->redo(), 1);
    ASSERT_EQ(model->findComponentByName(CString(L"Route1")), copy);
    EXPECT_EQ(under(L"Route1/"), copied);
    EXPECT_EQ(under(L"Route2/"), second);
    step.reset();
    redo.reset();
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
}

// A harness deleted from the plant takes its streams with it at the next
// save: a later component of the same name starts with no wires.
TEST_F(harnessFixture, ADeletedHarnesssWiresGoWithIt) {
    writeFile(L"C:\\plant\\route1.qmlasm", kElectricalRoute);
    writeFile(L"C:\\plant\\route2.qmlasm", kElectricalRoute);
    writeAssembly(L"C:\\plant\\top.qmlasm", {{"Route1", "route1.qmlasm"}});
    uiModelDoc_c* plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(plant), 0);
    moFabricatedRoute_c* r = routeNamedIn(plant, L"Route1");
    ASSERT_NE(r, nullptr);
    buildHarness(r, 1);
    writeListsOf(r, plant);
    ASSERT_NE(wiresOf(r), "");
    ASSERT_EQ(plant->save(), 1);
    moComponent_c* gone = plant->getModel()->findComponentByName(CString(L"Route1"));
    ASSERT_EQ(plant->getModel()->removeComponent(gone), 1);
    delete gone;
    ASSERT_EQ(plant->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(plant), 1);
    // A new harness, never rebuilt, under the deleted one's name.
    std::string text;
    ASSERT_TRUE(readFileBytes(L"C:\\plant\\top.qmlasm", text));
    nlohmann::json j = nlohmann::json::parse(text);
    j["components"].push_back({{"name", "Route1"}, {"file", "route2.qmlasm"}});
    writeFile(L"C:\\plant\\top.qmlasm", j.dump());
    plant = open(L"C:\\plant\\top.qmlasm");
    ASSERT_NE(plant, nullptr);
    ASSERT_NE(routeNamedIn(plant, L"Route1"), nullptr);
    EXPECT_EQ(wiresOf(routeNamedIn(plant, L"Route1")), "");
}
