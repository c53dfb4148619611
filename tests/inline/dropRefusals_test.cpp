// The drop hook of the route document called as the host's drag and drop
// calls it: refusals, stubs of end fittings, the spool hand-off.
#include "inline/inlineFixture.h"
#include "model/moRoutingSpoolFolder.h"
#include "routing/moBaseRouteProperty.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {
// A placement that turns the part's +Z onto dir and puts its origin at at.
mgXform_c placed(const mgPoint_c& at, const mgVector_c& dir) {
    mgXform_c x;
    const mgVector_c z(0, 0, 1);
    const mgVector_c axis = z.cross(dir);
    if (axis.length() > 1e-12) x = mgXform_c::rotation(axis, std::acos(z.dot(dir.normalised())));
    else if (z.dot(dir) < 0) x = mgXform_c::rotation(mgVector_c(1, 0, 0), 3.141592653589793);
    x.setTranslation(at.asVector());
    return x;
}
}  // namespace

TEST_F(inlineFixture, RefusedDropsShowTheirMessageAndChangeNothing) {
    openRoute();
    const int a = point(0, 0, 0), b = point(1, 0, 0), free = point(0, 1, 0);
    line(a, b);
    line(b, point(2, 0, 0));
    const std::wstring valve = libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt");
    ASSERT_EQ(drop("V1", valve, 1, 0, 0), 1) << lastWhy;
    writeFile(L"C:\\plant\\gone.qmlprt", R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,0.1],)"
                                         R"("direction":[0,0,1],"diameter":0.0603,"routeType":2}],"routePoints":[]})");
    std::unique_ptr<moModel_c> gone = partModel(L"C:\\plant\\gone.qmlprt");
    std::unique_ptr<moModel_c> tee = partModel(libraryPart("tees/equal tee NPS 2 BW.qmlprt"));
    std::unique_ptr<moModel_c> v = partModel(valve);
    // The insertion reads the part file afresh: a file that went away is
    // the insertion's own failure.
    std::remove(hostPathOf(L"C:\\plant\\gone.qmlprt").c_str());

    const struct {
        const char* what;
        moModel_c* part;
        int pointIndex;
        int answer;
        const char* message;  // start of the logged message box line; empty: none
    } cases[] = {
        {"point no route segment uses", v.get(), free, 23373, "message box 23373 style 0x30"},
        {"point that holds a valve", tee.get(), b, 12653,
         "message box 12653 style 0x10 answered 1: The fitting gate valve NPS 2 class 150 RF is"},
        {"part file gone", gone.get(), a, 2, ""},
    };
    for (const auto& c : cases) {
        const std::string before = sketchText();
        const size_t comps = routeAsm->getComponents().size();
        const int fittings = fittingCount();
        log().clear();
        moReference_c* ref = reinterpret_cast<moReference_c*>(1);
        EXPECT_EQ(
            doc->dropInLineFitting(c.part, nullptr, CString(L"X1"), sgPointHandle(sketch, c.pointIndex),
                                   placed(sgPointHandle(sketch, c.pointIndex).getPoint(), mgVector_c(1, 0, 0)), &ref),
            c.answer)
            << c.what;
        if (*c.message) { EXPECT_GT(log().count(c.message), 0) << c.what; }
        EXPECT_EQ(sketchText(), before) << c.what;
        EXPECT_EQ(routeAsm->getComponents().size(), comps) << c.what;
        EXPECT_EQ(fittingCount(), fittings) << c.what;
        EXPECT_FALSE(route->getSuppressPMapUpdate()) << c.what;
    }
}

// A valve (178 mm face to face) dropped where a run is too short to hold
// it is refused naming the part, and the host's drop leaves the sketch, the
// assembly and the undo list as they were; where the run holds it, both its
// connection points lie on the route.
TEST_F(inlineFixture, ValveLongerThanItsLegIsRefused) {
    openRoute();
    // A leg of 147.6 mm between two bends' worth of corners, and a leg of
    // 47.6 mm.
    const int p0 = point(0, 0, 0), p1 = point(1, 0, 0), p2 = point(1, 0.1476, 0), p3 = point(2, 0.1476, 0),
              p4 = point(2, 0.1476, 0.0476), p5 = point(3, 0.1476, 0.0476);
    line(p0, p1);
    line(p1, p2);
    line(p2, p3);
    line(p3, p4);
    line(p4, p5);
    // A 1 m run that bends by a quarter turn of radius 0.1 m at its end.
    const int p6 = point(0, 0, 4), p7 = point(1, 0, 4), p8 = point(1.1, 0.1, 4);
    line(p6, p7);
    sgEntHandle(sketch, sketch->addArc(p7, p8, mgPoint_c(1, 0.1, 4), mgVector_c(0, 0, 1)), sgEntHandle::typeArc)
        .makeSelfPermanent();
    const std::wstring valve = libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt");
    const struct {
        const char* what;
        mgPoint_c at;
        bool taken;
    } cases[] = {
        // Half the valve would stand in the elbow the bend is made of.
        {"where the run meets its bend", mgPoint_c(1, 0, 4), false},
        {"mid-way on the 147.6 mm leg", mgPoint_c(1, 0.0738, 0), false},
        {"24 mm before a corner", mgPoint_c(0.976, 0, 0), false},
        {"on the 47.6 mm leg", mgPoint_c(2, 0.1476, 0.0238), false},
        {"mid-way on a 1 m run", mgPoint_c(0.5, 0, 2), true},
    };
    for (const auto& c : cases) {
        const std::string before = sketchText();
        const size_t comps = routeAsm->getComponents().size();
        const int steps = top->getUndoStack()->size();
        log().clear();
        EXPECT_EQ(drop("V1", valve, c.at.x(), c.at.y(), c.at.z()), c.taken ? 1 : 0) << c.what;
        if (!c.taken) {
            EXPECT_EQ(log().count("message box 12654 style 0x30 answered 1: The fitting gate valve NPS 2 class 150 "
                                  "RF is too long for the route here"),
                      1)
                << c.what;
            EXPECT_EQ(sketchText(), before) << c.what;
            EXPECT_EQ(routeAsm->getComponents().size(), comps) << c.what;
            EXPECT_EQ(top->getUndoStack()->size(), steps) << c.what;
            continue;
        }
        moComponent_c* v = comp("V1");
        ASSERT_NE(v, nullptr);
        for (moConnectionPoint_c* cp : v->getModel(0)->getConnectionPoints()) {
            const mgPoint_c p = v->getTransform().transform(cp->getPoint());
            bool on = false;
            for (sgLineHandle l = sketch->lineBegin(); l != sketch->lineEnd(); sketch->nextHandle(l))
                on = on || sgSegmentHandle(l).isPointOnEnt(p);
            EXPECT_TRUE(on) << c.what << ": " << toUtf8(cp->getName().str());
        }
    }
}

TEST_F(inlineFixture, DropWithoutRouteSketchFailsAndTakesTheComponentOut) {
    openRoute();
    std::unique_ptr<moModel_c> valve = partModel(libraryPart("valves/gate valve NPS 2 class 150 BW.qmlprt"));
    route->setRouteSketch(nullptr);
    const size_t comps = routeAsm->getComponents().size();
    moReference_c* ref = nullptr;
    const int answer = doc->dropInLineFitting(valve.get(), nullptr, CString(L"V9"), sgPointHandle(),
                                              placed(mgPoint_c(0, 0, 0), mgVector_c(1, 0, 0)), &ref);
    EXPECT_NE(answer, 0);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(routeAsm->getComponents().size(), comps);
    EXPECT_EQ(comp("V9"), nullptr);
    EXPECT_EQ(fittingCount(), 0);
    EXPECT_FALSE(route->getSuppressPMapUpdate());
}

TEST_F(inlineFixture, EndFittingGetsAStubOnlyWhereNoLineLeavesAlongItsConnectionPoint) {
    // Stub 0.02 raised to whole millimetres above bend radius plus diameter:
    // 0.0381 + 0.0603 = 0.0984, so 0.099.
    openRoute(0.02, 0.0381);
    const int end = point(0, 0, 0);
    const int run = line(end, point(1, 0, 0));
    std::unique_ptr<moModel_c> flange = partModel(libraryPart("flanges/welding neck flange NPS 2 class 150 RF.qmlprt"));
    const sgPointHandle P(sketch, end);

    // Facing along the line: nothing to draw.
    moReference_c* ref = nullptr;
    ASSERT_EQ(doc->dropInLineFitting(flange.get(), nullptr, CString(L"F1"), P,
                                     placed(P.getPoint(), mgVector_c(1, 0, 0)), &ref),
              0);
    EXPECT_EQ(sketch->count(1), 1);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_EQ(fitting()->getComponent(), ref);

    // Facing away from the line: a stub of 0.099 collinear with it.
    clearFittings();
    ASSERT_EQ(doc->dropInLineFitting(flange.get(), nullptr, CString(L"F2"), P,
                                     placed(P.getPoint(), mgVector_c(-1, 0, 0)), &ref),
              0);
    std::vector<sgEntHandle> at = segmentsAt(0, 0, 0, sgEntHandle::typeLine);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(sgLineHandle(at[1]).getLength(), 0.099, 1e-12);
    EXPECT_TRUE(relationBetween(sgConstraintCollinear, at[1], sgLineHandle(sketch, run)));
}

// A route without route values (no stub length, bend radius or size) has
// no length for a stub: a part dropped off its lines, which would start the
// route with one, is refused with nothing changed; an end fitting facing
// away from its line stays on the line's end without one. Neither leaves a
// line of no length.
TEST_F(inlineFixture, ARouteWithoutAStubLengthDrawsNoStubOfNoLength) {
    openRoute();
    route->setRouteValues(0.0, 0.0, 0.0);
    const int end = point(0, 0, 0);
    line(end, point(1, 0, 0));
    std::unique_ptr<moModel_c> valve = partModel(libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"));
    std::unique_ptr<moModel_c> flange = partModel(libraryPart("flanges/welding neck flange NPS 2 class 150 RF.qmlprt"));
    const std::string before = sketchText();
    const size_t comps = routeAsm->getComponents().size();
    for (moModel_c* part : {valve.get(), flange.get()}) {
        log().clear();
        moReference_c* ref = nullptr;
        EXPECT_EQ(doc->dropInLineFitting(part, nullptr, CString(L"X1"), sgPointHandle(),
                                         placed(mgPoint_c(2, 0, 0), mgVector_c(0, 1, 0)), &ref),
                  23373);
        EXPECT_EQ(log().count("message box 23373 style 0x30"), 1);
        EXPECT_EQ(ref, nullptr);
        EXPECT_EQ(sketchText(), before);
        EXPECT_EQ(routeAsm->getComponents().size(), comps);
        EXPECT_EQ(fittingCount(), 0);
        EXPECT_FALSE(route->getSuppressPMapUpdate());
    }

    const sgPointHandle P(sketch, end);
    moReference_c* ref = nullptr;
    ASSERT_EQ(doc->dropInLineFitting(flange.get(), nullptr, CString(L"F1"), P,
                                     placed(P.getPoint(), mgVector_c(-1, 0, 0)), &ref),
              0);
    EXPECT_EQ(sketch->count(1), 1);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_EQ(fitting()->getComponent(), ref);
}

TEST_F(inlineFixture, ValveDroppedAwayFromTheRouteIsBoundToItsOwnStub) {
    openRoute();
    std::unique_ptr<moModel_c> valve = partModel(libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"));
    moReference_c* ref = nullptr;
    ASSERT_EQ(doc->dropInLineFitting(valve.get(), nullptr, CString(L"V1"), sgPointHandle(),
                                     placed(mgPoint_c(2, 0, 0), mgVector_c(0, 1, 0)), &ref),
              0);
    // The stub leaves along the first connection point (at y = -0.089,
    // facing -y) to one stub length (0.3) beyond it; the stub's direction
    // being put right anchors it at the valve's route point, where the
    // fitting stands.
    ASSERT_EQ(sketch->count(1), 1);
    sgLineHandle stub = sketch->lineBegin();
    EXPECT_NEAR(stub.getStartPoint().distance(mgPoint_c(2, 0, 0)), 0, 1e-9);
    EXPECT_NEAR(stub.getEndPoint().distance(mgPoint_c(2, -0.389, 0)), 0, 1e-9);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_TRUE(sgPointHandle(*fitting()->getHandle()).isSame(stub.getStartPointHandle()));
    moModel_c* own = ref->getModel(0);
    EXPECT_EQ(fitting()->getStubLines(own->getConnectionPoints().front()), std::vector<int>{stub.getIndex()});
    EXPECT_EQ(fitting()->getSketchConstrainingRoutePoint(), own->getRoutePoints().front());
}

TEST_F(inlineFixture, ValveJoinsTheSpoolOfItsSegmentWhoseFolderDiffersInCase) {
    openRoute();
    moRoutingSpoolFolder_c* folder = spoolOnLine(L"SP-1", L"sp-1", 0x00ff00).folder;
    const int before = undoSteps();

    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    EXPECT_TRUE(log().count("message box 59324 style 0x30") > 0);
    ASSERT_EQ(folder->getIncludedComponents().size(), 1u);
    EXPECT_EQ(folder->getIncludedComponents().front(), comp("V1"));
    EXPECT_EQ(folder->getSpoolComponents(), std::vector<moComponent_c*>{comp("V1")});
    EXPECT_EQ(folder->getColor(), 0x00ff00u);
    EXPECT_EQ(top->getModel()->getFeatureFolders().size(), 1u);
    EXPECT_EQ(undoSteps(), before + 1);
    // Undone, the valve leaves the spool with the route.
    ASSERT_TRUE(top->getUndoStack()->pop());
    EXPECT_TRUE(folder->getIncludedComponents().empty());
    EXPECT_TRUE(folder->getSpoolComponents().empty());
}

// The spool a dropped valve joins keeps its own members but not the parts
// of a clip that were filed with it: those are the clip's.
TEST_F(inlineFixture, TheSpoolADropJoinsLeavesAClipsPartsOut) {
    openRoute();
    moRoutingSpoolFolder_c* folder = spoolOnLine(L"SP-1", L"SP-1").folder;
    moComponent_c* pipe = plantMember(L"P1");
    moComponent_c* flange = plantMember(L"F1");
    moComponent_c* clip = plantMember(L"Clip1");
    moComponent_c* clipPart = plantMember(L"ClipPart1");
    moComponent_c* clipSaddle = plantMember(L"ClipSaddle1");
    clipPart->setOwningComponent(clip);
    clipSaddle->setOwningComponent(clip);
    folder->addSpoolComponent(pipe);
    folder->addSpoolComponent(clipPart);
    folder->addAdjoiningComponent(flange);
    folder->addAdjoiningComponent(clipSaddle);

    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    EXPECT_EQ(folder->getSpoolComponents(), (std::vector<moComponent_c*>{pipe, comp("V1")}));
    EXPECT_EQ(folder->getAdjoiningComponents(), std::vector<moComponent_c*>{flange});
}

TEST_F(inlineFixture, ElbowTestOfPartDocuments) {
    openRoute();
    const struct {
        const char* json;
        int answer;
        int reducing;
    } cases[] = {
        {R"({"type":"part","customProperties":{"RouteComponentType":"Elbow"},"connectionPoints":[)"
         R"({"name":"C1","position":[0.1,0,0],"direction":[1,0,0],"diameter":0.05,"routeType":2},)"
         R"({"name":"C2","position":[0,0.1,0],"direction":[0,1,0],"diameter":0.04,"routeType":2}]})",
         1, 1},
        {R"({"type":"part","customProperties":{"RouteComponentType":"elbow"},"connectionPoints":[)"
         R"({"name":"C1","position":[0.1,0,0],"direction":[1,0,0],"diameter":0.05,"routeType":2},)"
         R"({"name":"C2","position":[0,0.1,0],"direction":[0,1,0],"diameter":0.05,"routeType":2}]})",
         1, 0},
        {R"({"type":"part","customProperties":{"RouteComponentType":"Tee"}})", 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        std::wstring path = L"C:\\plant\\e" + std::to_wstring(n++) + L".qmlprt";
        writeFile(path, c.json);
        int reducing = 0;
        EXPECT_EQ(doc->isElbowPartModel(open(path), &reducing), c.answer) << c.json;
        EXPECT_EQ(reducing, c.reducing) << c.json;
    }
    EXPECT_EQ(doc->isElbowPartModel(top, nullptr), 0);
    EXPECT_EQ(doc->isElbowPartModel(nullptr, nullptr), 0);
}

TEST_F(inlineFixture, AlignmentPartNeedsOneConstructionLineAtThePoint) {
    openRoute();
    const int P = point(0, 0, 0);
    line(P, point(1, 0, 0));
    const int c1 = sketch->addLine(P, point(0, 1, 0), 1);
    writeFile(L"C:\\plant\\aligned.qmlprt",
              R"({"type":"part","connectionPoints":[{"name":"C1","position":[0,0,-0.05],"direction":[0,0,-1],)"
              R"("diameter":0.0603,"routeType":2},{"name":"C2","position":[0,0,0.05],"direction":[0,0,1],)"
              R"("diameter":0.0603,"routeType":2}],"routePoints":[{"name":"R1","position":[0,0,0]}],)"
              R"("referenceAxes":[{"name":"Alignment1","start":[0,0,0],"end":[0,1,0]}]})");
    std::unique_ptr<moModel_c> part = partModel(L"C:\\plant\\aligned.qmlprt");
    const sgPointHandle at(sketch, P);

    // One construction line: it is the fitting's alignment line.
    moReference_c* ref = nullptr;
    ASSERT_EQ(doc->dropInLineFitting(part.get(), nullptr, CString(L"A1"), at, mgXform_c(), &ref), 0);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_EQ(fitting()->getAlignmentLine().getIndex(), c1);

    // Two: no way to tell, the drop is refused and nothing changes.
    clearFittings();
    const int c2 = sketch->addLine(P, point(0, -1, 1), 1);
    const std::string before = sketchText();
    const size_t comps = routeAsm->getComponents().size();
    EXPECT_EQ(doc->dropInLineFitting(part.get(), nullptr, CString(L"A2"), at, mgXform_c(), &ref), -1);
    EXPECT_GT(logCount("message box 15612 style 0x30"), 0);
    EXPECT_EQ(sketchText(), before);
    EXPECT_EQ(routeAsm->getComponents().size(), comps);
    EXPECT_EQ(fittingCount(), 0);

    // The person's selected centre line through the point tells them apart;
    // two selected are as ambiguous as none.
    sgEntHandle first(sketch, c1, sgEntHandle::typeLine), second(sketch, c2, sgEntHandle::typeLine);
    uiSelectionMan_c* selection = top->getSelectionMan();
    selection->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &second), 0, 0);
    ASSERT_EQ(doc->dropInLineFitting(part.get(), nullptr, CString(L"A3"), at, mgXform_c(), &ref), 0);
    ASSERT_EQ(fittingCount(), 1);
    EXPECT_EQ(fitting()->getAlignmentLine().getIndex(), c2);

    clearFittings();
    selection->submit(new uoSelectedObj_c(uoSelType_sketchSegment, &first), 1, 0);
    log().clear();
    EXPECT_EQ(doc->dropInLineFitting(part.get(), nullptr, CString(L"A4"), at, mgXform_c(), &ref), -1);
    EXPECT_EQ(logCount("message box 15612 style 0x30"), 1);
    EXPECT_EQ(fittingCount(), 0);
    selection->clear(1, 1, 1, 0, 0, 1);
}

TEST_F(inlineFixture, FittingAtAnEndOfASegmentIsFoundWithItsName) {
    openRoute();
    const int run = line(point(0, 0, 0), point(1, 0, 0));
    const int other = line(point(1, 0, 0), point(1, 1, 0));
    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    CString name = L"unchanged";
    const sgLineHandle otherLine(sketch, other), runLine(sketch, run);
    EXPECT_EQ(doc->findInLineFittingAtPoint(&otherLine, &name), 1);
    EXPECT_EQ(toUtf8(name.str()), "unchanged");
    EXPECT_EQ(doc->findInLineFittingAtPoint(&runLine, &name), 0);
    EXPECT_EQ(toUtf8(name.str()), "gate valve NPS 2 class 150 RF");
}

// An eccentric reducer's small end lies off its large end's axis by half
// the difference of their diameters (14.3 mm for NPS 3 x 2): it still fits
// a run that holds its length, and is refused where an end falls past the
// run's end. (The run after its small end follows that end across, so the
// run it is taken on ends free.)
TEST_F(inlineFixture, EccentricReducerFitsByItsLengthNotItsOffset) {
    openRoute();
    const int p0 = point(0, 0, 0), p1 = point(1, 0, 0), p2 = point(1, 1, 0);
    line(p0, p1);
    line(p1, p2);
    line(point(0, 0, 2), point(1, 0, 2));
    const std::wstring reducer = libraryPart("reducers/eccentric reducer NPS 3 x 2 BW.qmlprt");
    const struct {
        const char* what;
        mgPoint_c at;
        bool taken;
    } cases[] = {
        {"20 mm before a corner", mgPoint_c(0.98, 0, 0), false},
        {"mid-way on a 1 m run", mgPoint_c(0.5, 0, 2), true},
    };
    for (const auto& c : cases) {
        const std::string before = sketchText();
        const size_t comps = routeAsm->getComponents().size();
        log().clear();
        EXPECT_EQ(drop("R1", reducer, c.at.x(), c.at.y(), c.at.z()), c.taken ? 1 : 0) << c.what << ": " << lastWhy;
        if (!c.taken) {
            EXPECT_EQ(log().count("message box 12654 style 0x30"), 1) << c.what;
            EXPECT_EQ(sketchText(), before) << c.what;
            EXPECT_EQ(routeAsm->getComponents().size(), comps) << c.what;
            continue;
        }
        moComponent_c* r = comp("R1");
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(log().count("message box 12654"), 0) << c.what;
        // Both ends stand within the run's length, the small one 14.3 mm
        // off the line.
        double off = 0;
        for (moConnectionPoint_c* cp : r->getModel(0)->getConnectionPoints()) {
            const mgPoint_c p = r->getTransform().transform(cp->getPoint());
            EXPECT_GT(p.x(), 0.0) << c.what;
            EXPECT_LT(p.x(), 1.0) << c.what;
            off = std::max(off, std::hypot(p.y(), p.z() - 2.0));
        }
        EXPECT_NEAR(off, 0.0143, 1e-6) << c.what;
    }
}

// A valve dropped on a spool's line is one undo step for the spool too:
// undone, the spool is as it was (its members, its lists, its colours);
// redone, as the drop left it, the valve among its spool components.
TEST_F(inlineFixture, UndoAndRedoOfADropOnASpoolsLineGiveTheSpoolBackWhole) {
    openRoute();
    const spoolOnLine_s spool = spoolOnLine(L"SP-1", L"SP-1", 0xff0000);
    moBaseRouteProperty_c* prop = spool.prop;
    moRoutingSpoolFolder_c* folder = spool.folder;
    moComponent_c* pipe = plantMember(L"P1");
    moComponent_c* flange = plantMember(L"F1");
    moComponent_c* clip = plantMember(L"Clip1");
    moComponent_c* clipPart = plantMember(L"ClipPart1");
    clipPart->setOwningComponent(clip);
    folder->moveToEndTag(pipe);
    pipe->setSpoolReference(L"SP-1");
    folder->addSpoolComponent(pipe);
    folder->addSpoolComponent(clipPart);
    folder->addAdjoiningComponent(flange);
    folder->addSegment(prop);
    folder->setColor(0xff0000);
    folder->setAdjoiningColor(0x00ff00);
    auto state = [&] {
        std::ostringstream s;
        for (moComponent_c* c : folder->getIncludedComponents()) s << toUtf8(c->name().str()) << ' ';
        s << "| spool ";
        for (moComponent_c* c : folder->getSpoolComponents()) s << toUtf8(c->name().str()) << ' ';
        s << "| adjoining ";
        for (moComponent_c* c : folder->getAdjoiningComponents()) s << toUtf8(c->name().str()) << ' ';
        s << "| segments " << folder->getSegments().size() << std::hex << " | colour " << folder->getColor()
          << " adjoining " << folder->getAdjoiningColor() << " | pipe's spool "
          << toUtf8(pipe->getSpoolReference().str());
        return s.str();
    };
    const std::string before = state();

    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    moComponent_c* valve = comp("V1");
    ASSERT_NE(valve, nullptr);
    const std::string after = state();
    EXPECT_NE(after.find("| spool P1 V1 |"), std::string::npos) << after;
    EXPECT_NE(after.find("adjoining ff00 "), std::string::npos) << "the adjoining colour stays: " << after;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(top->getUndoStack()->pop());
        EXPECT_EQ(state(), before);
        ASSERT_TRUE(top->getRedoList()->pop());
        EXPECT_EQ(state(), after);
        EXPECT_EQ(valve->getSpoolReference(), CString(L"SP-1"));
    }
}

// A spool named by the line but with no folder yet: the drop makes the
// folder, its undo takes it away and its redo brings it back with the valve.
TEST_F(inlineFixture, TheSpoolFolderADropMadeGoesWithItsUndo) {
    openRoute();
    spoolOnLine(L"SP-2", nullptr);
    auto spools = [&] {
        std::vector<moRoutingSpoolFolder_c*> out;
        for (moFtrFolder_c* f : top->getModel()->getFeatureFolders())
            if (f->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)))
                out.push_back(static_cast<moRoutingSpoolFolder_c*>(f));
        return out;
    };
    ASSERT_TRUE(spools().empty());
    ASSERT_EQ(drop("V1", libraryPart("valves/gate valve NPS 2 class 150 RF.qmlprt"), 0.5, 0, 0), 1) << lastWhy;
    moComponent_c* valve = comp("V1");
    ASSERT_EQ(spools().size(), 1u);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(top->getUndoStack()->pop());
        EXPECT_TRUE(spools().empty());
        ASSERT_TRUE(top->getRedoList()->pop());
        ASSERT_EQ(spools().size(), 1u);
        EXPECT_EQ(spools().front()->getName(), CString(L"SP-2"));
        EXPECT_EQ(spools().front()->getSpoolComponents(), std::vector<moComponent_c*>{valve});
        EXPECT_EQ(spools().front()->getIncludedComponents(), std::vector<moComponent_c*>{valve});
    }
}
