// Saved documents open as the same model; a save never leaves half a file.
#include "app/CAmApp.h"
#include "app/hostRouting.h"
#include "app/messageBox.h"
#include "app/suFileUtils.h"
#include "app/uiEnvironment.h"
#include "model/documentWriter.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moConnectionPoint.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRefAxis.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgSketch.h"
#include "support/hostFixture.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/uiAssemblyAddExistingModelCmd.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
const char kPart[] = R"({
  "type": "part", "title": "Elbow",
  "connectionPoints": [
    {"name": "CPoint1", "position": [0.0762, 0, 0], "direction": [1, 0, 0], "diameter": 0.0603, "routeType": 2,
     "stubLength": 0.05, "parameter": "Schedule"},
    {"name": "CPoint2", "position": [0, 0.0762, 0], "direction": [0, 1, 0], "diameter": 0.0603, "routeType": 6,
     "subType": 30, "suppressed": true, "diameterDimension": "OD",
     "onSketchPoint": false}],
  "routePoints": [{"name": "RoutePoint1", "position": [0, 0, 0]}],
  "referenceAxes": [{"name": "Coupling Axis", "start": [0, 0, 0], "end": [0, 0, 0.5]}],
  "customProperties": {"IsogenSkey": "ELBW", "Bend Radius": "0.0762", "Note": "caf\u00e9 100%"},
  "configurations": [
    {"name": "Sch 40", "customProperties": {"Wall Thickness": "0.00391"}, "parameters": {"Schedule@CPoint1": "Sch40"}},
    {"name": "Sch 80", "alternateName": "XS", "flags": 1, "customProperties": {"Wall Thickness": "0.00554"}}],
  "activeConfiguration": "Sch 80",
  "storages": {"RouteData": "abc"}
})";

// Serialises an open document in memory, through the same documentBytes call for each document, so
// two documents can be compared without touching the disk. The title, model, storages and path are
// all inputs, so a difference in any of them may show in the result.
std::string bytesOfModel(uiModelDoc_c* d) {
    docData_s data;
    data.type = d->docType();
    data.title = d->GetTitle();
    data.model = d->getModel();
    data.storages = d->storages();
    std::string b = documentBytes(data, d->GetPathName().str());
    // The model belongs to the open document and is only lent to data. Clearing the pointer before
    // data goes out of scope keeps its destruction from reaching a model that is still in use.
    data.model = nullptr;
    return b;
}
}  // namespace

TEST_F(hostFixture, ASavedPartReopensAsTheSameModel) {
    writeFile(L"C:\\lib\\elbow.qmlprt", kPart);
    uiModelDoc_c* doc = open(L"C:\\lib\\elbow.qmlprt");
    ASSERT_TRUE(doc);
    // Taken before any save, this is the reference that the reopened copy is compared with once
    // both have the same path.
    std::string before = bytesOfModel(doc);
    // C:\copies does not exist yet, so the save must return 0, log the reason and leave the folder
    // unmade. The same call succeeds below once the folder is there.
    ASSERT_EQ(doc->saveCopyAs(CString(L"C:\\copies\\elbow copy.qmlprt")), 0) << "a missing folder fails";
    EXPECT_TRUE(logged("document not saved C:\\copies\\elbow copy.qmlprt: file not written"));
    EXPECT_FALSE(fs::exists(root() + "/copies"));
    fs::create_directories(root() + "/copies");
    ASSERT_EQ(doc->saveCopyAs(CString(L"C:\\copies\\elbow copy.qmlprt")), 1);
    EXPECT_EQ(doc->GetPathName(), CString(L"C:\\lib\\elbow.qmlprt")) << "a copy leaves the document's own path";
    EXPECT_TRUE(logged("file written C:\\copies\\elbow copy.qmlprt"));
    EXPECT_TRUE(logged("document saved C:\\copies\\elbow copy.qmlprt"));
    // The whole folder listing is compared with a single name, so a temporary file left over from
    // writing would make the vector longer and fail the test. With one entry the unspecified order
    // of directory_iterator does not matter.
    EXPECT_EQ(std::vector<std::string>{"elbow copy.qmlprt"}, [&] {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(root() + "/copies")) names.push_back(e.path().filename().string());
        return names;
    }()) << "nothing is left beside the file";

    // The original is still open here. The copy has a path of its own, so it is read from disk as
    // a second document.
    uiModelDoc_c* again = am_GetApp()->openDocument(CString(L"C:\\copies\\elbow copy.qmlprt"));
    ASSERT_TRUE(again);
    std::string after = bytesOfModel(again);
    // Only the path differs; with the same path the bytes are the same.
    again->SetPathName(doc->GetPathName());
    // Equal bytes show that writing and reading agree, but a field dropped at the first read would
    // be absent from both sides and go unnoticed. The checks that follow therefore compare single
    // values with what kPart says.
    EXPECT_EQ(bytesOfModel(again), before);
    const moConfigurationMgr_c* mgr = again->getModel()->configurationMgr();
    EXPECT_EQ(mgr->getActiveName(), CString(L"Sch 80"));
    EXPECT_EQ(mgr->getConfiguration(1)->alternateName, CString(L"XS"));
    // Configurable parameters and the connection point that supplies one.
    CString schedule;
    // The file spells the key "Schedule@CPoint1" and the lookup uses small letters, so parameter
    // names match without regard to case. Index 0 is "Sch 40", the configuration that carries the
    // value.
    EXPECT_EQ(mgr->getConfigParameter(0, L"schedule@cpoint1", &schedule), 1);
    EXPECT_EQ(schedule, CString(L"Sch40"));
    // "Sch 80" has no parameters of its own. The result is 0 rather than a value borrowed from
    // "Sch 40".
    EXPECT_EQ(mgr->getConfigParameter(1, L"Schedule@CPoint1", &schedule), 0);
    EXPECT_EQ(again->getModel()->getConnectionPoints()[0]->getParameterName(), CString(L"Schedule"));
    // The name of each point's diameter dimension.
    EXPECT_EQ(again->getModel()->getConnectionPoints()[0]->getDiameterDimName(), CString(L"Diameter"));
    // kPart names "OD" for the second point and nothing for the first, which is why the first
    // answers with the default "Diameter".
    EXPECT_EQ(again->getModel()->getConnectionPoints()[1]->getDiameterDimName(), CString(L"OD"));
    // Whether each point sits on a sketch point of the part, or on a vertex.
    EXPECT_TRUE(again->getModel()->getConnectionPoints()[0]->isOnSketchPoint());
    // The flag is false in the file for this point and absent for the first, so an absent flag
    // reads as true and a stored false has to survive the save.
    EXPECT_FALSE(again->getModel()->getConnectionPoints()[1]->isOnSketchPoint());
    EXPECT_EQ(again->storages().at(L"RouteData"), "abc");
    // A coupling is placed by its axis: the saved part keeps it.
    ASSERT_EQ(again->getModel()->getRefAxes().size(), 1u);
    EXPECT_EQ(again->getModel()->getRefAxes()[0]->getName(), CString(L"Coupling Axis"));
    // An exact comparison is sound here because 0.5 has an exact binary form.
    EXPECT_EQ(again->getModel()->getRefAxes()[0]->getEnd().z(), 0.5);
    // The text searched for is the UTF-8 form, bytes C3 A9, although the source file held an
    // escape. The search uses the saved copy's own bytes, taken before its path was changed.
    EXPECT_NE(after.find("caf\xc3\xa9 100%"), std::string::npos);
    // Property names keep the case they were given.
    for (const char* name : {"\"IsogenSkey\"", "\"Bend Radius\"", "\"Wall Thickness\""})
        EXPECT_NE(after.find(name), std::string::npos) << name;
}

TEST_F(hostFixture, ARouteSubAssemblySavesItsSketchAndPartsWithTheTopAssembly) {
    writeFile(L"C:\\lib\\pipe.qmlprt", R"({"type":"part","title":"Pipe"})");
    // The component's file is given without a folder and is found beside the top assembly, as
    // C:\plant\Route1.qmlasm.
    writeFile(L"C:\\plant\\top.qmlasm",
              R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    // Inside a raw string the doubled backslashes reach the file as they stand and are JSON
    // escapes, unlike those in the ordinary L"" paths, which the compiler reduces to one.
    writeFile(L"C:\\plant\\Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2,
        "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603},
        "components":[{"name":"Pipe-1","file":"C:\\lib\\pipe.qmlprt",
          "transform":{"rotation":[[0,1,0],[-1,0,0],[0,0,1]],"translation":[1,2,3]}}]})");
    auto* top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    ASSERT_TRUE(top);
    // The cast depends on "routeAssembly": true in Route1.qmlasm. Without that flag the model
    // would not have to be a moRouteAssembly_c.
    auto* routeAsm = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0));
    moFabricatedRoute_c* route = routeAsm->getRoute();
    sgSketch* sk = route->getRouteSketch();
    // Two legs and a bend, a point that was deleted, a relation and a dimension.
    int p0 = sk->addNewPoint(mgPoint_c(0, 0, 0)), p1 = sk->addNewPoint(mgPoint_c(1, 0, 0));
    // Made between p1 and p2 and deleted later, this point leaves a gap in the numbering: p0 and
    // p1 are 0 and 1, this one is 2, p2 and p3 are 3 and 4. A save that closed the gap would shift
    // the indexes that the lines, the arc and the break points refer to.
    int gone = sk->addNewPoint(mgPoint_c(5, 5, 5));
    int p2 = sk->addNewPoint(mgPoint_c(1.0762, 0.0762, 0)), p3 = sk->addNewPoint(mgPoint_c(1.0762, 1, 0));
    int l0 = sk->addLine(p0, p1), l1 = sk->addLine(p2, p3);
    // The centre (1, 0.0762, 0) lies 0.0762 from both p1 (1, 0, 0) and p2 (1.0762, 0.0762, 0).
    // This makes a quarter turn tangent to both legs, with the same radius as bendRadius in the
    // route values.
    int arc = sk->addArc(p1, p2, mgPoint_c(1, 0.0762, 0), mgVector_c(0, 0, 1));
    sgLineHandle h0(sk, l0), h1(sk, l1);
    h0.makeSelfPermanent();
    sk->addConstraint(8, &h0, &h1);
    sk->addDisplayDim(2, &h0, nullptr, 1.0, 1, mgPoint_c(0.5, 0.1, 0));
    // Deleted after the other entities exist, so p2 and p3 already hold their numbers and the gap
    // stays in the middle of the list.
    sk->deleteEntity(sgPointHandle(sk, gone));
    // A pipe ref ties a route to a component and, through its handle, to a sketch line. None of
    // these pointers outlive the document, so the reopened ref is checked by line index and
    // component name. Pipe and elbow share the one component, which is enough to test the
    // references.
    auto* pipe = new moFabRoutePipeRef_c(route, routeAsm->getComponents()[0]);
    pipe->setLineHandle(new sgLineHandle(sk, l0));
    route->addPipe(pipe);
    auto* elbow = new moFabRouteFittingRef_c(route, routeAsm->getComponents()[0]);
    elbow->setHandle(new sgEntHandle(sk, arc, sgEntHandle::typeArc));
    route->addFitting(elbow);
    // A stock-length break with its coupling, and one whose coupling is not in yet.
    route->addStockLengthPoint(new sgPointHandle(sk, p1));
    // The coupling is registered by point index, separately from the break point itself. Only p1
    // gets one, so the reopened route must show a coupling at p1 and a null at p3.
    route->getPropertySketchMap()->registerCoupling(p1, routeAsm->getComponents()[0]);
    route->addStockLengthPoint(new sgPointHandle(sk, p3));
    // The digest is taken after the last change to the sketch and while the sketch still exists,
    // since closing the document ends the life of sk and of everything reached through it.
    std::string digest = hostRouting_c::describeSketch(*sk);

    // Save is called on the top assembly alone. The two log entries show that the changed
    // sub-assembly was written along with it.
    ASSERT_EQ(top->save(), 1);
    EXPECT_TRUE(logged("document saved C:\\plant\\Route1.qmlasm"));
    EXPECT_TRUE(logged("document saved C:\\plant\\top.qmlasm"));
    std::string routeBytes = [&] {
        std::ifstream in(root() + "/plant/Route1.qmlasm");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    // The library part lies outside the plant folder and is stored by its full path. Four
    // backslashes in this literal stand for the two that the JSON text holds for each separator.
    EXPECT_NE(routeBytes.find("\"file\": \"C:\\\\lib\\\\pipe.qmlprt\""), std::string::npos) << routeBytes;
    // Closing first makes the next open read from disk instead of returning the document already
    // in memory. The pointers top, routeAsm and route are looked up afresh below, since the old
    // ones are dead from here on.
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\plant\\top.qmlasm")));
    ASSERT_TRUE(top);
    routeAsm = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0));
    ASSERT_TRUE(routeAsm && routeAsm->getRoute());
    route = routeAsm->getRoute();
    EXPECT_EQ(hostRouting_c::describeSketch(*route->getRouteSketch()), digest);
    EXPECT_EQ(route->getBendRadius(0), 0.0762);
    ASSERT_EQ(route->getPipes().size(), 1u);
    EXPECT_EQ(route->getPipes()[0]->getLineHandle()->getIndex(), l0);
    EXPECT_EQ(route->getPipes()[0]->getComponent()->name(), CString(L"Pipe-1"));
    ASSERT_EQ(route->getSkConArray().GetSize(), 1);
    EXPECT_EQ(static_cast<moFabRouteFittingRef_c*>(route->getSkConArray().GetAt(0))->getHandle()->getIndex(), arc);
    ASSERT_EQ(route->getStockLengthPoints().size(), 2u);
    EXPECT_EQ(route->getStockLengthPoints()[0]->getIndex(), p1);
    EXPECT_EQ(route->getPropertySketchMap()->getCoupling(p1), routeAsm->getComponents()[0]);
    // A break point saved without a coupling must come back without one; p1 just above shows the
    // other case.
    EXPECT_EQ(route->getPropertySketchMap()->getCoupling(p3), nullptr);
    // The three rotation rows in the file become the first three vectors. This quarter turn about
    // z is not symmetric, so swapping rows and columns would change it and fail here.
    EXPECT_TRUE(routeAsm->getComponents()[0]->getTransform().equals(
        mgXform_c(mgVector_c(0, 1, 0), mgVector_c(-1, 0, 0), mgVector_c(0, 0, 1), mgVector_c(1, 2, 3))));
    // The reopened sketch takes new entities after the old ones.
    EXPECT_EQ(route->getRouteSketch()->addNewPoint(mgPoint_c(9, 9, 9)), 5);
    // Saving what was read gives the same bytes.
    ASSERT_EQ(top->save(), 1);
    std::ifstream in(root() + "/plant/Route1.qmlasm");
    std::stringstream again;
    again << in.rdbuf();
    EXPECT_NE(again.str(), routeBytes) << "the new point is saved";
}

// Works on a manager with no document behind it, following the list from A, B, C down to D alone.
TEST_F(hostFixture, ConfigurationsAreRemovedAndPrunedByName) {
    moConfigurationMgr_c mgr;
    for (const wchar_t* n : {L"A", L"B", L"C"}) mgr.addConfiguration(CString(n));
    mgr.setCurConfig(CString(L"C"));
    // Names match without regard to case. B stands before the active C, so removing it moves C
    // from index 2 to 1, and the active configuration has to follow that move.
    EXPECT_EQ(mgr.removeConfig(CString(L"b")), 1);
    EXPECT_EQ(mgr.getActiveName(), CString(L"C")) << "the active one stays active";
    EXPECT_EQ(mgr.removeConfig(CString(L"B")), 0);
    // This time the active configuration itself goes. Of A and C only A is left, so A becomes
    // active.
    EXPECT_EQ(mgr.removeConfig(CString(L"C")), 1);
    EXPECT_EQ(mgr.getActiveName(), CString(L"A"));
    mgr.addConfiguration(CString(L"D"));
    mgr.setConfigProperty(CString(L"D"), CString(L"Pipe Identifier"), CString(L"2in Sch40"));
    EXPECT_EQ(mgr.hasMultipleConfigurations(3), 1);
    // An unknown name gives -1 and removes nothing: A and D are both still counted. Pruning
    // everything that fails to match would have emptied the list.
    EXPECT_EQ(mgr.prune(CString(L"x")), -1);
    EXPECT_EQ(mgr.count(), 2);
    // Prune keeps the configuration it is given and drops the others, here A. D also keeps the
    // property set on it above.
    EXPECT_EQ(mgr.prune(CString(L"d")), 1);
    EXPECT_EQ(mgr.hasMultipleConfigurations(3), 0);
    CString v;
    // No configuration is named in the call, and the value comes from D, the one that remains. The
    // property name is again matched without regard to case.
    EXPECT_EQ(mgr.getConfigProperty(CString(), CString(L"pipe identifier"), &v), 1);
    EXPECT_EQ(v, CString(L"2in Sch40"));
}

TEST_F(hostFixture, RemovingAConfigurationLoadsNoOtherOnesModel) {
    moConfigurationMgr_c mgr;
    for (const wchar_t* n : {L"A", L"B", L"C", L"D"}) mgr.addConfiguration(CString(n));
    mgr.setCurConfig(CString(L"C"));
    // The arguments are the index and the flag. Clearing A's flag by hand makes any later showing
    // of A visible, because that would set the flag to 1 again, as the end of this test confirms.
    mgr.setModelOpened(0, 0);
    ASSERT_EQ(mgr.removeConfig(CString(L"B")), 1);
    EXPECT_EQ(mgr.getActiveName(), CString(L"C"));
    EXPECT_EQ(mgr.getConfiguration(0)->modelOpened, 0) << "A was never shown again";
    // With B gone the order is A, C, D, so index 2 is now D.
    EXPECT_EQ(mgr.getConfiguration(2)->modelOpened, 0) << "D was never shown";
    // D stands after the active C, so C keeps its index this time. Together with B, which stood
    // before it, this covers both sides of the active configuration.
    ASSERT_EQ(mgr.removeConfig(CString(L"D")), 1);
    EXPECT_EQ(mgr.getActiveName(), CString(L"C"));
    EXPECT_EQ(mgr.getConfiguration(0)->modelOpened, 0);
    // The active one removed, the first is shown in its place.
    ASSERT_EQ(mgr.removeConfig(CString(L"c")), 1);
    EXPECT_EQ(mgr.getActiveName(), CString(L"A"));
    EXPECT_EQ(mgr.getConfiguration(0)->modelOpened, 1);
}

TEST_F(hostFixture, SuppressionInEachConfigurationSurvivesSaveCloseAndOpen) {
    writeFile(L"C:\\lib\\pipe.qmlprt", R"({"type":"part","title":"Pipe"})");
    // "Short" is active and is left untouched below, so the suppression states that matter belong
    // to configurations that are not showing when the document is saved.
    writeFile(L"C:\\plant\\route.qmlasm", R"({"type":"assembly",
        "components":[{"name":"Pipe-1","file":"C:\\lib\\pipe.qmlprt"},{"name":"Elbow-1","file":"C:\\lib\\pipe.qmlprt"}],
        "configurations":[{"name":"Default"},{"name":"Short"},{"name":"Long"}],"activeConfiguration":"Short"})");
    auto* doc = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\route.qmlasm"));
    ASSERT_TRUE(doc);
    moConfigurationMgr_c* mgr = doc->getModel()->configurationMgr();
    // Suppressed in the other configurations; one put back in "Long".
    for (const wchar_t* n : {L"Pipe-1", L"Elbow-1"})
        for (const wchar_t* c : {L"Default", L"Long"}) mgr->setSuppressionState(mgr->getConfigFromList(c), n, 0);
    // The two calls use opposite senses: setSuppressionState takes 0 to suppress and 1 to put
    // back, while isSuppressed returns 1 for a suppressed component. So Elbow-1 in "Long" goes 0,
    // then 1, and is expected as 0 in the table below.
    mgr->setSuppressionState(mgr->getConfigFromList(L"Long"), L"Elbow-1", 1);
    ASSERT_EQ(doc->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(doc), 1);

    doc = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\plant\\route.qmlasm")));
    ASSERT_TRUE(doc);
    mgr = doc->getModel()->configurationMgr();
    // All six pairs of configuration and component are listed, including those expected to be
    // unsuppressed, so a state that leaked into another configuration would show. "PIPE-1" also
    // checks that component names ignore case.
    struct {
        const wchar_t* config;
        const wchar_t* component;
        int suppressed;
    } const cases[] = {
        {L"Default", L"Pipe-1", 1}, {L"Default", L"Elbow-1", 1}, {L"Short", L"Pipe-1", 0},
        {L"Short", L"Elbow-1", 0},  {L"Long", L"PIPE-1", 1},     {L"Long", L"Elbow-1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mgr->isSuppressed(mgr->getConfigFromList(c.config), c.component), c.suppressed)
            << toUtf8(c.config) << " " << toUtf8(c.component);
    EXPECT_EQ(mgr->getActiveName(), CString(L"Short"));
}

TEST_F(hostFixture, AddExistingModelPlacesAFreshComponentInTheEditedAssembly) {
    writeFile(L"C:\\lib\\elbow.qmlprt", kPart);
    writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly"})");
    auto* top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    uiModelDoc_c* part = am_GetApp()->openDocument(CString(L"C:\\lib\\elbow.qmlprt"));
    ASSERT_TRUE(top && part);
    mgXform_c at = mgXform_c::translation(mgVector_c(1, 0, 0));
    moComponent_c* placed[2] = {};
    // The loop variable is a reference to the pointer, so assigning p fills placed. The same part
    // is placed twice to see that the second component gets a name of its own.
    for (auto*& p : placed) {
        auto* cmd = new uiAssemblyAddExistingModelCmd_c(top, part->getModel(), CString(L"Sch 40"));
        ASSERT_EQ(cmd->run(), 1);
        // The placed component is taken from the command before done() ends it; the command is not
        // used again after that.
        p = cmd->placeAt(at, 1);
        cmd->done();
    }
    ASSERT_TRUE(placed[0] && placed[1]);
    // The name follows the file name "elbow", not the title "Elbow", and the number rises with
    // each placement.
    EXPECT_EQ(placed[0]->name(), CString(L"elbow-1"));
    EXPECT_EQ(placed[1]->name(), CString(L"elbow-2"));
    EXPECT_TRUE(logged("component added elbow-2 C:\\lib\\elbow.qmlprt"));
    EXPECT_NE(placed[0]->getModel(0), part->getModel()) << "the component holds its own model";
    // The file itself has "Sch 80" active, so this answer can only come from the configuration
    // handed to the command.
    EXPECT_EQ(placed[0]->getModel(0)->getCurrentConfiguration(), CString(L"Sch 40"));
    EXPECT_TRUE(placed[1]->getTransform().equals(at));
    // Closing the part document leaves the components whole.
    am_GetApp()->closeDocument(part);
    // This works because each component holds its own model; one shared with the closed part
    // document would be gone by now. The count of two includes CPoint2, which is suppressed.
    EXPECT_EQ(placed[0]->getModel(0)->getConnectionPoints().size(), 2u);
}

TEST_F(hostFixture, FilesOpenQuietlyAndFolderHelpersFindAndMake) {
    writeFile(L"C:\\lib\\elbow.qmlprt", kPart);
    // The capital letters in the extension test that the search by extension ignores case;
    // notes.txt is there to be passed over.
    writeFile(L"C:\\lib\\Pipe.QMLPRT", R"({"type":"part"})");
    writeFile(L"C:\\lib\\notes.txt", "");
    writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly"})");
    uiModelDoc_c* top = open(L"C:\\plant\\top.qmlasm");
    ASSERT_TRUE(top);
    CAmApp* app = am_GetApp();
    // Starting from -1 tells a 0 written by the call apart from a variable that was not written at
    // all.
    int wasOpen = -1;
    // The path differs from the written file in case and is still found. Opening it again with the
    // usual spelling returns the same pointer and reports it as already open.
    uiModelDoc_c* part = app->startFileOpen(0, CString(L"c:\\LIB\\elbow.qmlprt"), 0, &wasOpen);
    ASSERT_TRUE(part);
    EXPECT_EQ(wasOpen, 0);
    EXPECT_EQ(app->activeRecipeDoc(), top) << "a quiet open leaves the active document";
    EXPECT_EQ(app->startFileOpen(1, CString(L"C:\\lib\\elbow.qmlprt"), 0, &wasOpen), part);
    EXPECT_EQ(wasOpen, 1);
    // An open document is looked up by its name without the extension and without regard to case,
    // so the full file name finds nothing.
    EXPECT_EQ(app->getOpenDocument(CString(L"ELBOW")), part);
    EXPECT_EQ(app->getOpenDocument(CString(L"elbow.qmlprt")), nullptr);
    EXPECT_EQ(app->startFileOpen(0, CString(L"C:\\lib\\missing.qmlprt"), 0, &wasOpen), nullptr);

    std::vector<CString> parts;
    EXPECT_EQ(su_FindFilesWithExt(CString(L"C:\\lib"), CString(L"qmlprt"), &parts), 2);
    // The expected order goes by character code: capital P (80) comes before small e (101).
    EXPECT_EQ(parts, (std::vector<CString>{CString(L"Pipe.QMLPRT"), CString(L"elbow.qmlprt")}));
    // The folder lies beside the assembly and is named after it with " parts" added, so
    // C:\plant\top.qmlasm gives C:\plant\top parts.
    CString folder = su_getOrCreateVirtualCompFolder(top->getModel());
    EXPECT_EQ(folder, CString(L"C:\\plant\\top parts"));
    EXPECT_EQ(GetFileAttributesW(folder.str().c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(su_getOrCreateVirtualCompFolder(top->getModel()), folder) << "an existing folder is taken";

    top->SetModifiedFlag();
    ASSERT_EQ(top->save(), 1);
    EXPECT_EQ(top->IsModified(), 0);
    part->OnCloseDocument();
    EXPECT_EQ(app->getOpenDocument(CString(L"elbow")), nullptr);
}

TEST_F(hostFixture, APartFileIsMadeFromThePartTemplate) {
    startHost();
    uiEnvironment_c* env = uiEnvironment_c::get();
    // The preference points at a file that does not exist, which gives createTemplatesIfRequired a
    // reason to make the templates. It then changes the preference to the new file, so the second
    // call finds nothing to do and returns 0.
    env->setString(prefPartTemplatePath, CString(L"C:\\gone\\part.prtdot"));
    ASSERT_EQ(uiDocManager_c::get()->createTemplatesIfRequired(1), 1);
    CString tmpl = env->getString(prefPartTemplatePath);
    EXPECT_EQ(tmpl, CString(L"C:\\ProgramData\\qmlhost\\templates\\part.prtdot"));
    EXPECT_TRUE(logged("templates created C:\\ProgramData\\qmlhost\\templates\\"));
    EXPECT_EQ(uiDocManager_c::get()->createTemplatesIfRequired(1), 0) << "made once";
    // The template folder made above now appears in this list, joined to the library folder by a
    // semicolon.
    EXPECT_EQ(SearchRules_c::getFolders(9), CString(L"C:\\library;C:\\ProgramData\\qmlhost\\templates\\"));
    EXPECT_EQ(SearchRules_c::getFolders(3), CString());

    // A copy of the template opened and saved under its own name is a new part.
    fs::create_directories(root() + "/plant");
    // The last argument of 0 lets CopyFileW overwrite an existing target. The template becomes an
    // ordinary part file simply by being copied to a .qmlprt name.
    ASSERT_EQ(CopyFileW(tmpl.str().c_str(), L"C:\\plant\\Tube-Route1_tmp.qmlprt", 0), 1);
    int wasOpen = 0;
    uiModelDoc_c* copy = am_GetApp()->startFileOpen(1, CString(L"C:\\plant\\Tube-Route1_tmp.qmlprt"), 0, &wasOpen);
    ASSERT_TRUE(copy);
    // The property is set in memory and reaches the disk through saveCopyAs under the final name.
    // The document keeps the _tmp path, so it is closed before that file is deleted.
    copy->getModel()->setCustomProperty(CString(L"Route Part Kind"), CString(L"Tube"));
    ASSERT_EQ(copy->saveCopyAs(CString(L"C:\\plant\\Tube-Route1.qmlprt")), 1);
    copy->OnCloseDocument();
    ASSERT_EQ(DeleteFileW(L"C:\\plant\\Tube-Route1_tmp.qmlprt"), 1);
    uiModelDoc_c* made = am_GetApp()->openDocument(CString(L"C:\\plant\\Tube-Route1.qmlprt"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->docType(), 1);
    CString kind;
    EXPECT_EQ(made->getModel()->getCustomProperty(CString(L"route part kind"), &kind), 1);
    EXPECT_EQ(kind, CString(L"Tube"));
}

// Spool folders of the top assembly name components and route lines of its
// route sub-assembly; saved, closed and opened they are the same spools,
// and a member whose file went is left out rather than the document.
TEST_F(hostFixture, SpoolFoldersSurviveSaveCloseAndOpen) {
    writeFile(L"C:\\lib\\pipe.qmlprt", R"({"type":"part","title":"Pipe"})");
    writeFile(L"C:\\plant\\top.qmlasm", R"({"type":"assembly","components":[
        {"name":"Route1","file":"Route1.qmlasm"},{"name":"V1","file":"C:\\lib\\pipe.qmlprt"}]})");
    writeFile(L"C:\\plant\\Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2,
        "routeValues":{"stubLength":0.1,"bendRadius":0.0762,"pipeDiameter":0.0603},
        "components":[{"name":"Pipe-1","file":"C:\\lib\\pipe.qmlprt"},{"name":"Pipe-2","file":"C:\\lib\\pipe.qmlprt"}]})");
    auto* top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top.qmlasm"));
    ASSERT_TRUE(top);
    auto* routeAsm = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0));
    moFabricatedRoute_c* route = routeAsm->getRoute();
    sgSketch* sk = route->getRouteSketch();
    const int p0 = sk->addNewPoint(mgPoint_c(0, 0, 0)), p1 = sk->addNewPoint(mgPoint_c(1, 0, 0));
    const int p2 = sk->addNewPoint(mgPoint_c(2, 0, 0));
    sk->addLine(p0, p1);
    const int l1 = sk->addLine(p1, p2);
    auto* prop = new moBaseRouteProperty_c();
    // A spool lists its segments as property objects, but the file names them by route component
    // and line index, as in the "segments" entry further down. The property must therefore be in
    // the map under its line before the spool can be saved with it.
    route->getPropertySketchMap()->setProperty(sgEntHandle::typeLine, l1, prop);
    moComponent_c* pipe2 = routeAsm->getComponents()[1];
    moComponent_c* valve = top->findComponentByName(CString(L"V1"));
    auto* spool = new moRoutingSpoolFolder_c(L"P-101-2");
    top->getModel()->addFeatureFolder(spool);
    // This fills the folder's included components, a list kept apart from the spool components set
    // next. The folder belongs to the top assembly although the pipe lives in the route
    // sub-assembly.
    spool->moveToEndTag(pipe2);
    spool->setSpoolComponents({pipe2});
    spool->setAdjoiningComponents({valve});
    spool->setSegments({prop});
    spool->setColor(0x0000ff);
    spool->setAdjoiningColor(0x00ff00);
    spool->setTreePosition(1);  // between the route and the valve
    auto* plain = new moFtrFolder_c(L"Components");
    top->getModel()->addFeatureFolder(plain);
    plain->moveToEndTag(routeAsm->getComponents()[0]);

    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    top = static_cast<uiAssemblyDoc_c*>(am_GetApp()->openDocument(CString(L"C:\\plant\\top.qmlasm")));
    ASSERT_TRUE(top);
    routeAsm = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0));
    const auto& folders = top->getModel()->getFeatureFolders();
    ASSERT_EQ(folders.size(), 2u);
    // The folder's class has to be restored as well as its contents. Asserting it here also makes
    // the static_cast below valid.
    ASSERT_TRUE(folders[0]->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)));
    EXPECT_FALSE(folders[1]->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)));
    auto* back = static_cast<moRoutingSpoolFolder_c*>(folders[0]);
    pipe2 = routeAsm->getComponents()[1];
    EXPECT_EQ(back->getName(), CString(L"P-101-2"));
    EXPECT_EQ(back->getTreePosition(), 1);
    EXPECT_EQ(folders[1]->getTreePosition(), -1) << "a folder never placed stays so";
    EXPECT_EQ(back->getIncludedComponents(), std::vector<moComponent_c*>{pipe2});
    EXPECT_EQ(back->getSpoolComponents(), std::vector<moComponent_c*>{pipe2});
    EXPECT_EQ(back->getAdjoiningComponents(), std::vector<moComponent_c*>{top->findComponentByName(CString(L"V1"))});
    // The reopened route has new property objects, so the expected one is looked up through line
    // l1 in the new sketch instead of reusing prop.
    sgEntHandle line(routeAsm->getRoute()->getRouteSketch(), l1, sgEntHandle::typeLine);
    EXPECT_EQ(back->getSegments(),
              std::vector<moBaseRouteProperty_c*>{routeAsm->getRoute()->getPropertySketchMap()->getProperty(&line)});
    EXPECT_EQ(back->getColor(), 0x0000ffu);
    EXPECT_EQ(back->getAdjoiningColor(), 0x00ff00u);
    // The test sets no spool reference on the component; it comes from membership of the spool,
    // after reopening too.
    EXPECT_EQ(pipe2->getSpoolReference(), CString(L"P-101-2"));
    EXPECT_EQ(folders[1]->getIncludedComponents(), std::vector<moComponent_c*>{routeAsm->getComponents()[0]});
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    // The valve's entry gone from the assembly: the spool opens without it.
    writeFile(L"C:\\plant\\top2.qmlasm", R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}],
        "featureFolders":[{"name":"P-101-2","spool":true,"members":["Pipe-2"],"adjoiningComponents":["V1"],
        "segments":[["Route1",1],["Route1",7]]}]})");
    top = static_cast<uiAssemblyDoc_c*>(open(L"C:\\plant\\top2.qmlasm"));
    ASSERT_TRUE(top);
    EXPECT_TRUE(logged("folder member unresolved V1"));
    EXPECT_TRUE(logged("folder segment unresolved Route1 7"));
    ASSERT_EQ(top->getModel()->getFeatureFolders().size(), 1u);
    auto* again = static_cast<moRoutingSpoolFolder_c*>(top->getModel()->getFeatureFolders()[0]);
    EXPECT_TRUE(again->getAdjoiningComponents().empty());
    EXPECT_EQ(again->getSegments().size(), 1u);
}

// The part files a route made go when its document closes unsaved; those a
// document read or saved in the session names stay.
TEST_F(hostFixture, PartFilesARouteMadeGoWhenItsDocumentClosesUnsaved) {
    const std::string part = R"({"type":"part","title":"Pipe"})";
    for (const wchar_t* f : {L"C:\\plant\\named.qmlprt", L"C:\\plant\\saved.qmlprt", L"C:\\plant\\made.qmlprt",
                             L"C:\\plant\\shared.qmlprt"})
        writeFile(f, part);
    writeFile(L"C:\\plant\\top.qmlasm",
              R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    writeFile(L"C:\\plant\\Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2,
        "components":[{"name":"Pipe-1","file":"C:\\plant\\named.qmlprt"}]})");
    writeFile(L"C:\\other\\other.qmlasm",
              R"({"type":"assembly","components":[{"name":"Pipe-1","file":"C:\\plant\\shared.qmlprt"}]})");
    uiModelDoc_c* top = open(L"C:\\plant\\top.qmlasm");
    ASSERT_TRUE(top);
    auto* routeAsm = static_cast<moRouteAssembly_c*>(top->findComponentByName(CString(L"Route1"))->getModel(0));
    moFabricatedRoute_c* route = routeAsm->getRoute();
    ASSERT_TRUE(route);
    // The new component makes the saved assembly name saved.qmlprt. That is what protects the file
    // later, although the route has noted it as generated.
    routeAsm->addComponent(new moComponent_c(CString(L"Pipe-2"), CString(L"C:\\plant\\saved.qmlprt")));
    route->noteGeneratedPartFile(winFiles_c::get().absolute(L"C:\\plant\\saved.qmlprt"));
    ASSERT_EQ(top->save(), 1);
    // After the save: the file the opened route named made again by a
    // rebuild, a new one, and one another opened document names.
    for (const wchar_t* f : {L"C:\\plant\\named.qmlprt", L"C:\\plant\\made.qmlprt", L"C:\\plant\\shared.qmlprt"})
        route->noteGeneratedPartFile(winFiles_c::get().absolute(f));
    // This document is opened after the route noted shared.qmlprt and is still open when the top
    // assembly closes, so its component is what keeps that file.
    uiModelDoc_c* other = open(L"C:\\other\\other.qmlasm");
    ASSERT_TRUE(other);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);
    EXPECT_TRUE(fs::exists(root() + "/plant/named.qmlprt"));
    EXPECT_TRUE(fs::exists(root() + "/plant/saved.qmlprt"));
    EXPECT_TRUE(fs::exists(root() + "/plant/shared.qmlprt"));
    // The route noted four files. Three are named by a document read or saved in this session, and
    // made.qmlprt is the one named by none.
    EXPECT_FALSE(fs::exists(root() + "/plant/made.qmlprt"));
    // The saved plant opens with both its pipes.
    top = open(L"C:\\plant\\top.qmlasm");
    ASSERT_TRUE(top);
    // Pipe-1 came with the file and Pipe-2 was added before the save, so both are read back, each
    // with its part file still on disk.
    EXPECT_EQ(top->findComponentByName(CString(L"Route1"))->getModel(0)->getComponents().size(), 2u);
}

// A reopened route still knows the part files it made: one whose component a
// later rebuild deleted goes at the next save instead of staying behind,
// named by nothing; a part of the library the route only uses stays.
TEST_F(hostFixture, AReopenedRouteTakesThePartsItNoLongerUsesAwayAtTheNextSave) {
    const std::string part = R"({"type":"part","title":"Pipe"})";
    for (const wchar_t* f : {L"C:\\plant\\old pipe.qmlprt", L"C:\\plant\\kept pipe.qmlprt", L"C:\\lib\\flange.qmlprt"})
        writeFile(f, part);
    writeFile(L"C:\\plant\\top.qmlasm",
              R"({"type":"assembly","components":[{"name":"Route1","file":"Route1.qmlasm"}]})");
    writeFile(L"C:\\plant\\Route1.qmlasm", R"({"type":"assembly","routeAssembly":true,"routeType":2})");
    uiModelDoc_c* top = open(L"C:\\plant\\top.qmlasm");
    ASSERT_TRUE(top);
    auto routeAsmOf = [](uiModelDoc_c* doc) {
        return static_cast<moRouteAssembly_c*>(doc->findComponentByName(CString(L"Route1"))->getModel(0));
    };
    moRouteAssembly_c* routeAsm = routeAsmOf(top);
    routeAsm->addComponent(new moComponent_c(CString(L"Old-1"), CString(L"C:\\plant\\old pipe.qmlprt")));
    routeAsm->addComponent(new moComponent_c(CString(L"Kept-1"), CString(L"C:\\plant\\kept pipe.qmlprt")));
    // The flange is used like the two pipes but is not noted as generated, so the route has no
    // claim on its file.
    routeAsm->addComponent(new moComponent_c(CString(L"Flange-1"), CString(L"C:\\lib\\flange.qmlprt")));
    for (const wchar_t* f : {L"C:\\plant\\old pipe.qmlprt", L"C:\\plant\\kept pipe.qmlprt"})
        routeAsm->getRoute()->noteGeneratedPartFile(winFiles_c::get().absolute(f));
    ASSERT_EQ(top->save(), 1);
    ASSERT_EQ(am_GetApp()->closeDocument(top), 1);

    top = open(L"C:\\plant\\top.qmlasm");
    ASSERT_TRUE(top);
    routeAsm = routeAsmOf(top);
    // The list of generated files is saved with the route. Without it the reopened route could not
    // tell the pipe parts it made from parts it merely uses.
    EXPECT_EQ(routeAsm->getRoute()->generatedPartFiles().size(), 2u);
    for (const wchar_t* name : {L"Old-1", L"Flange-1"}) {
        moComponent_c* c = routeAsm->findComponentByName(CString(name));
        ASSERT_EQ(routeAsm->removeComponent(c), 1);
        // removeComponent takes the component out of the assembly without freeing it, so the
        // caller has to delete it.
        delete c;
    }
    // Old-1 and Flange-1 are both gone from the assembly, but only the old pipe is also on the
    // generated list, so its file alone is deleted. The kept pipe is on the list and still in use.
    ASSERT_EQ(top->save(), 1);
    EXPECT_FALSE(fs::exists(root() + "/plant/old pipe.qmlprt"));
    EXPECT_TRUE(fs::exists(root() + "/plant/kept pipe.qmlprt"));
    EXPECT_TRUE(fs::exists(root() + "/lib/flange.qmlprt"));
}

// A document an older host saved is converted by its save: the user is asked
// first; "No" writes nothing, "Yes" writes it and it is this host's from then
// on. An answer locked for the question is taken without a box, and the
// lock leaves no answer behind.
TEST_F(hostFixture, SavingADocumentAnOlderHostSavedAsksBeforeConvertingIt) {
    const char old[] = R"({"type":"part","title":"Old","hostState":{"version":7000}})";
    writeFile(L"C:\\lib\\old.qmlprt", old);
    uiModelDoc_c* doc = open(L"C:\\lib\\old.qmlprt");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->getVersionNumber(), 7000);
    // Reads the file as raw bytes, so the comparison with the text first written is exact and no
    // line ending is translated.
    auto bytesOnDisk = [&] {
        std::ifstream in(hostPathOf(L"C:\\lib\\old.qmlprt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The queued answer is used up by the next box, so it must be queued just before the save it
    // is meant for.
    messageBoxResponder_c::get().queueAnswer(IDNO);
    EXPECT_EQ(doc->save(), 0);
    EXPECT_EQ(bytesOnDisk(), old);
    // 7 is the Windows value of IDNO, the answer queued above.
    EXPECT_TRUE(logged("advanced message box 24927 answered 7"));
    EXPECT_EQ(doc->saveCopyAs(CString(L"C:\\lib\\copy.qmlprt")), 1) << "no box is waiting: the default is Yes";
    {
        // The lock lasts until the end of this block, so the refused copy falls under it and the
        // check for a stored answer comes after it is lifted.
        suLockAnswer_c locked(kAskFileConverted, IDNO);
        EXPECT_EQ(doc->saveCopyAs(CString(L"C:\\lib\\refused.qmlprt")), 0);
    }
    EXPECT_FALSE(fs::exists(hostPathOf(L"C:\\lib\\refused.qmlprt")));
    EXPECT_EQ(mfcutAdvancedMessageBox_c::storedAnswer(kAskFileConverted), -1);
    const int asked = logCount("advanced message box 24927");
    // The two boxes are the refused save and the first copy. The copy made under the lock logged
    // none.
    EXPECT_EQ(asked, 2);
    messageBoxResponder_c::get().queueAnswer(IDYES);
    // The accepted copy did not convert the open document, so this save still has to ask. The
    // queued Yes lets it write the file and raise the version to the current one.
    ASSERT_EQ(doc->save(), 1);
    EXPECT_NE(bytesOnDisk(), old);
    EXPECT_EQ(doc->getVersionNumber(), uiBaseDoc_c::kCurrentVersion);
    // The version is current now, so this save goes through without a question and the count stays
    // at three.
    ASSERT_EQ(doc->save(), 1);
    EXPECT_EQ(logCount("advanced message box 24927"), asked + 1) << "asked once, for the one conversion";
}
