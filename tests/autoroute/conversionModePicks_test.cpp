// The auto-route command's mode picks: construction lines of the route
// sketch can be picked (directly or through an end of their own), which the
// host's own pick refuses; and the entity under the last right-button press
// is found on the view's screen.
#include "arCommandFixture.h"
#include "autoroute/rtuiARConversionMode.h"
#include "autoroute/rtuiHandleClipCmd.h"
#include "autoroute/rtuiRouteCompRats.h"
#include "geom/mgXform.h"
#include "model/mo3DProfileFeature.h"
#include "model/moCompRefAxis.h"
#include "model/moConnectionPoint.h"
#include "model/moEdge.h"
#include "model/moFace.h"
#include "model/moModelBody.h"
#include "model/moProfileFeature.h"
#include "model/moRefAxis.h"
#include "model/moRefPlane.h"
#include "pagedata/routePageIds.h"
#include "sketch/sgSketch.h"
#include "ui/dlgClosure.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiEntityGetterMode.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoSelExtSketchSegment.h"
#include "ui/uoSelFace.h"
#include "ui/uoSelSketch.h"

#include <algorithm>
#include <memory>
#include <vector>

class conversionModePicks : public arCommandFixture {
protected:
    void SetUp() override {
        arCommandFixture::SetUp();
        openForEdit();
        view = top()->activeBrepView();
        mode = static_cast<rtuiARConversionMode_c*>(cmd->getMode());
        ASSERT_NE(mode, nullptr);
        ASSERT_TRUE(mode->IsKindOf(RUNTIME_CLASS(rtuiARConversionMode_c)));
    }
    uiBaseView_c* view = nullptr;
    rtuiARConversionMode_c* mode = nullptr;
};

// With the view's default scale a pixel is a millimetre of the XY plane.
TEST_F(conversionModePicks, ConstructionLinesArePickedDirectlyOrThroughTheirOwnEnd) {
    const int a = point(0, 0, 0), b = point(0.1, 0, 0), c = point(0, 0.05, 0), d = point(0.1, 0.05, 0),
              e = point(0.1, 0.1, 0);
    const int construction = line(a, b, 1);
    const int routeLine = line(c, d);
    const int shared = line(d, e, 1);  // a construction line whose end d the route line uses
    const int corner = point(0.1, 0.2, 0);
    line(point(0, 0.2, 0), corner, 1);
    line(corner, point(0.05, 0.25, 0), 1);
    const struct {
        const char* what;
        int x, y;        // the click, in pixels
        int type;        // what the click finds
        int index;       // its index
        bool hostPicks;  // the host's own pick takes it
        bool modePicks;
    } cases[] = {
        {"construction line", 50, 0, uoSelType_sketchSegment, construction, false, true},
        {"end used only by a construction line", 100, 0, uoSelType_sketchPoint, b, false, true},
        {"route line", 50, 50, uoSelType_sketchSegment, routeLine, true, true},
        {"end shared with a route line", 100, 50, uoSelType_sketchPoint, d, true, true},
        {"construction line beside a route line", 100, 75, uoSelType_sketchSegment, shared, false, true},
        {"corner of two construction lines", 100, 200, uoSelType_sketchPoint, corner, false, false},
    };
    uiEntityGetterMode_c host;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (uiEntityGetterMode_c* m : {&host, static_cast<uiEntityGetterMode_c*>(mode)}) {
            sel()->clear(1, 1, 1, 0, 0, 1);
            uoSelectedObj_c* item =
                uiEntityGetterMode_c::getEntityAt(view, k.x, k.y, {uoSelType_sketchPoint, uoSelType_sketchSegment});
            ASSERT_NE(item, nullptr);
            ASSERT_EQ(item->getSelType(), k.type);
            EXPECT_EQ(item->getSketchEntity()->getIndex(), k.index);
            const bool expected = m == &host ? k.hostPicks : k.modePicks;
            EXPECT_EQ(m->finishPick(view, item), expected ? 1 : 0);
            EXPECT_EQ(sel()->getSelectionCount(), expected ? 1 : 0);
            EXPECT_EQ(sketch()->getLentLine(), nullptr);
        }
    }
}

TEST_F(conversionModePicks, EntityUnderTheLastRightPress) {
    auto* part = new moModel_c();
    auto* cp = new moConnectionPoint_c(CString(L"CP1"), {0, 0, 0}, mgUnitVector_c(mgVector_c(1, 0, 0)), 0.05, 2);
    part->addConnectionPoint(cp);
    auto* flange = new moComponent_c(CString(L"Flange1"), CString(L"C:\\plant\\flange.qmlprt"));
    flange->setModel(part);
    flange->setTransform(mgXform_c::translation(mgVector_c(0.2, 0.1, 0)));
    top()->getModel()->addComponent(flange);
    const int routeLine = line(point(0, 0, 0), point(0.1, 0, 0));
    view->setScale(500);  // a pixel is two millimetres

    EXPECT_EQ(mode->createSelectedObjectFromLastRPoint(), nullptr);  // no press yet
    const struct {
        const char* what;
        int x, y;
        int type;  // 0: nothing
    } cases[] = {
        {"the flange's connection point", 100, 50, uoSelType_connectionPoint},
        {"the route line", 25, 2, uoSelType_sketchSegment},
        {"an end of the route line: its line", 50, 0, uoSelType_sketchSegment},
        {"empty space", 150, 150, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(mode->onRButtonDown(view, k.x, k.y), 0);  // idle: the host's own handling
        std::unique_ptr<uoSelectedObj_c> item(mode->createSelectedObjectFromLastRPoint());
        if (!k.type) {
            EXPECT_EQ(item, nullptr);
            continue;
        }
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getSelType(), k.type);
        if (k.type == uoSelType_connectionPoint) {
            EXPECT_EQ(item->getObject(), cp);
            EXPECT_EQ(item->getLocaleComponent(), flange);
        } else {
            EXPECT_EQ(item->getSketchEntity()->getIndex(), routeLine);
        }
    }
}

// The command's mode asks for the ends and references a route is made
// between, not only the route sketch's points and lines: a click over a
// clip's reference axis picks the axis, with the clip, where the host's
// default pick finds nothing.
TEST_F(conversionModePicks, AClickPicksAComponentsReferenceAxis) {
    const std::vector<int> types = mode->getSelectionTypes();
    for (int t : {uoSelType_sketchPoint, uoSelType_sketchSegment, uoSelType_extSketchSegment, uoSelType_datumAxis,
                  uoSelType_face, uoSelType_edge, uoSelType_datumPlane})
        EXPECT_NE(std::find(types.begin(), types.end(), t), types.end()) << t;
    auto* part = new moModel_c();
    part->addRefAxis(new moRefAxis_c(L"Axis1", {0, 0, 0}, {0, 0.1, 0}));
    auto* clip = new moComponent_c(CString(L"Clip1"), CString(L"C:\\plant\\clip.qmlprt"));
    clip->setModel(part);
    clip->setTransform(mgXform_c::translation(mgVector_c(0.2, 0.1, 0)));
    top()->getModel()->addComponent(clip);
    uiEntityGetterMode_c host;
    EXPECT_EQ(host.onLButtonDown(view, 200, 150), 0);
    EXPECT_EQ(sel()->getSelectionCount(), 0);

    EXPECT_EQ(mode->onLButtonDown(view, 200, 150), 1);
    ASSERT_EQ(sel()->getSelectionCount(), 1);
    const uoSelectedObj_c* picked = sel()->items()[0];
    EXPECT_EQ(picked->getSelType(), uoSelType_datumAxis);
    EXPECT_EQ(picked->getObject(), clip->getCompRefAxis(L"Axis1"));
    EXPECT_EQ(picked->getLocaleComponent(), clip);
}

// Each kind of thing the command's mode asks for is found under a click:
// an edge, a face and a plane the part adds (its standard planes are
// hidden) of a component's part, and a sketch of the part as a whole by
// any of its lines. Faces and planes lie under the click; the others are
// picked within the tolerance of their lines.
TEST_F(conversionModePicks, AClickPicksEdgesFacesPlanesAndWholeSketchesOfAPart) {
    const std::vector<int> asked = mode->getSelectionTypes();
    EXPECT_NE(std::find(asked.begin(), asked.end(), uoSelType_sketch), asked.end());
    auto* part = new moModel_c();
    auto edge = std::make_shared<moEdge_c>(mgPoint_c(0, 0.05, 0), mgPoint_c(0.05, 0.05, 0));
    moModelBody_c::of(part)->addEdge(edge);
    auto face = std::make_shared<moFace_c>();
    face->setDisc(mgPoint_c(0, 0.15, 0), mgVector_c(0, 0, 1), 0.02);
    moModelBody_c::of(part)->addFace(face);
    moModelBody_c::of(part)->addPlane(
        std::make_unique<moRefPlane_c>(L"Plane1", mgPlane_c(mgPoint_c(0, 0.3, 0), mgVector_c(0, 0, 1))));
    moRefPlane_c* plane = part->getRefPlaneByIndex(3);
    ASSERT_NE(plane, nullptr);
    auto* sketchFeature = new moProfileFeature_c(L"Sketch1");
    sgSketch* sk = sketchFeature->getSketch();
    sk->addLine(sk->addNewPointH(mgPoint_c(0, 0.45, 0), 1).getIndex(),
                sk->addNewPointH(mgPoint_c(0.05, 0.45, 0), 1).getIndex());
    part->addProfileFeature(sketchFeature);
    auto* body = new moComponent_c(CString(L"Body1"), CString(L"C:\\plant\\body.qmlprt"));
    body->setModel(part);
    body->setTransform(mgXform_c::translation(mgVector_c(0.3, 0, 0)));
    top()->getModel()->addComponent(body);

    const struct {
        const char* what;
        int type;
        int x, y;
        const CObject* object;
        int asCommand;  // what the command's mode picks there
    } cases[] = {
        {"edge", uoSelType_edge, 320, 52, edge.get(), uoSelType_edge},
        {"face", uoSelType_face, 305, 150, face.get(), uoSelType_face},
        {"plane the part adds", uoSelType_datumPlane, 300, 330, plane, uoSelType_datumPlane},
        {"whole sketch", uoSelType_sketch, 340, 448, sketchFeature, uoSelType_extSketchSegment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sel()->clear(1, 1, 1, 0, 0, 1);
        uiEntityGetterMode_c asking;
        asking.setSelectionTypes({c.type});
        ASSERT_EQ(asking.onLButtonDown(view, c.x, c.y), 1);
        ASSERT_EQ(sel()->getSelectionCount(), 1);
        const uoSelectedObj_c* picked = sel()->items()[0];
        EXPECT_EQ(picked->getSelType(), c.type);
        EXPECT_EQ(picked->getObject(), c.object);
        EXPECT_EQ(picked->getLocaleComponent(), body);
        // Beside it, nothing of that kind.
        sel()->clear(1, 1, 1, 0, 0, 1);
        EXPECT_EQ(asking.onLButtonDown(view, c.x + 150, c.y), 0);
        // Asked for every kind the command's mode asks for, the click picks
        // it too; a sketch's line is then picked as the segment it is.
        uiEntityGetterMode_c asCommand;
        asCommand.setSelectionTypes(asked);
        EXPECT_EQ(asCommand.onLButtonDown(view, c.x, c.y), 1);
        ASSERT_EQ(sel()->getSelectionCount(), 1);
        EXPECT_EQ(sel()->items()[0]->getSelType(), c.asCommand);
    }
    // The standard planes every model starts with are not shown: a click
    // over the top's Front plane, away from everything, finds nothing.
    sel()->clear(1, 1, 1, 0, 0, 1);
    uiEntityGetterMode_c planes;
    planes.setSelectionTypes({uoSelType_datumPlane});
    EXPECT_EQ(planes.onLButtonDown(view, 0, 600), 0);
}

// Sketches other than the one being edited show their segments to a pick
// from outside them, each with the component whose model has the sketch;
// construction geometry of such a sketch is not shown, and the edited
// sketch's own segments are sketch segments, never external ones. A whole
// sketch is picked by any of its segments: of a part, of the top model, a
// route's further 3D sketch, or the one being edited. Asked for everything the command asks for, a
// segment goes before its whole sketch.
TEST_F(conversionModePicks, AClickPicksSegmentsOfOtherSketchesAndEveryWholeSketch) {
    const std::vector<int> asked = mode->getSelectionTypes();
    auto addLine = [](sgSketch* s, const mgPoint_c& a, const mgPoint_c& b, int construction = 0) {
        return s->addLine(s->addNewPointH(a, 1).getIndex(), s->addNewPointH(b, 1).getIndex(), construction);
    };
    auto* part = new moModel_c();
    auto* partSketch = new moProfileFeature_c(L"Sketch1");
    const int partLine = addLine(partSketch->getSketch(), {0, 0.05, 0}, {0.05, 0.05, 0});
    addLine(partSketch->getSketch(), {0, 0.1, 0}, {0.05, 0.1, 0}, 1);
    part->addProfileFeature(partSketch);
    auto* body = new moComponent_c(CString(L"Body1"), CString(L"C:\\plant\\body.qmlprt"));
    body->setModel(part);
    body->setTransform(mgXform_c::translation(mgVector_c(0.3, 0, 0)));
    top()->getModel()->addComponent(body);
    auto* topSketch = new moProfileFeature_c(L"Layout1");
    const int topLine = addLine(topSketch->getSketch(), {0, 0.2, 0}, {0.05, 0.2, 0});
    top()->getModel()->addProfileFeature(topSketch);
    line(point(0, 0.3, 0), point(0.1, 0.3, 0));
    auto* further = new mo3DProfileFeature_c();
    const int furtherLine = further->addLine(further->addNewPointH({0, 0.4, 0}), further->addNewPointH({0.05, 0.4, 0}));
    route()->add3DProfileFeature(further);

    const struct {
        const char* what;
        int type;  // asked for alone
        int x, y;
        bool found;
        const sgSketch* sketch;  // of the external segment, or null
        int index;               // the external segment's index
        const CObject* object;   // the whole sketch's object
        moComponent_c* comp;
        int typeAsCommand;  // what the command's types find there (0: nothing)
    } cases[] = {
        {"segment of a part's sketch", uoSelType_extSketchSegment, 320, 50, true, partSketch->getSketch(), partLine,
         nullptr, body, uoSelType_extSketchSegment},
        {"segment of the top model's sketch", uoSelType_extSketchSegment, 20, 200, true, topSketch->getSketch(),
         topLine, nullptr, nullptr, uoSelType_extSketchSegment},
        {"segment of the route's further 3D sketch", uoSelType_extSketchSegment, 20, 400, true, further, furtherLine,
         nullptr, routeComponent(), uoSelType_extSketchSegment},
        {"construction line of a part's sketch", uoSelType_extSketchSegment, 320, 100, false, nullptr, -1, nullptr,
         nullptr, 0},
        {"the edited sketch's own line", uoSelType_extSketchSegment, 50, 300, false, nullptr, -1, nullptr, nullptr,
         uoSelType_sketchSegment},
        {"whole sketch of the top model", uoSelType_sketch, 20, 202, true, nullptr, -1, topSketch, nullptr,
         uoSelType_extSketchSegment},
        {"whole sketch being edited", uoSelType_sketch, 50, 302, true, nullptr, -1, sketch(), routeComponent(),
         uoSelType_sketchSegment},
        {"whole further 3D sketch of the route", uoSelType_sketch, 20, 402, true, nullptr, -1, further,
         routeComponent(), uoSelType_extSketchSegment},
        {"construction line of a part's sketch, as a whole sketch", uoSelType_sketch, 320, 100, false, nullptr, -1,
         nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<uoSelectedObj_c> item(uiEntityGetterMode_c::getEntityAt(view, c.x, c.y, {c.type}));
        ASSERT_EQ(item != nullptr, c.found);
        if (item) {
            EXPECT_EQ(item->getSelType(), c.type);
            EXPECT_EQ(item->getLocaleComponent(), c.comp);
            if (c.type == uoSelType_extSketchSegment) {
                ASSERT_TRUE(item->IsKindOf(RUNTIME_CLASS(uoSelExtSketchSegment_c)));
                const sgEntHandle& seg = static_cast<uoSelExtSketchSegment_c*>(item.get())->getSegment();
                EXPECT_EQ(seg.getSketch(), c.sketch);
                EXPECT_EQ(seg.getIndex(), c.index);
                EXPECT_EQ(seg.getType(), sgEntHandle::typeLine);
            } else {
                EXPECT_EQ(item->getObject(), c.object);
            }
        }
        std::unique_ptr<uoSelectedObj_c> asCommand(uiEntityGetterMode_c::getEntityAt(view, c.x, c.y, asked));
        EXPECT_EQ(asCommand ? asCommand->getSelType() : 0, c.typeAsCommand);
    }
    // A click taken by the command's mode puts the external segment into
    // the selection.
    sel()->clear(1, 1, 1, 0, 0, 1);
    uiEntityGetterMode_c asking;
    asking.setSelectionTypes({uoSelType_extSketchSegment});
    EXPECT_EQ(asking.onLButtonDown(view, 320, 50), 1);
    EXPECT_EQ(sel()->countOfType(uoSelType_extSketchSegment), 1);
}

// A left click accepts what is on offer: the command stops waiting, the
// host's own pick then takes the route line under the cursor, P&ID
// guidelines are made again (the route document given its parent) only
// while the auto-route page is up, from-to guidelines never, and the clip
// command leaves box selection.
TEST_F(conversionModePicks, ALeftClickAcceptsPicksAndReshowsGuidelinesUnderTheAutoRoutePage) {
    const int routeLine = line(point(0, 0.05, 0), point(0.1, 0.05, 0));
    const struct {
        const char* what;
        bool pageUp, clip;
        int routeType = moRoutePiping;
    } cases[] = {
        {"auto-route, no page", false, false},
        {"auto-route, page up", true, false},
        {"auto-route, page up, from-to guidelines", true, false, moRouteElectrical},
        {"clip, page up", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sel()->clear(1, 1, 1, 0, 0, 1);
        doc->setParentDoc(nullptr);
        top()->activeFrame()->resetDVE();
        if (c.pageUp)
            top()->activeFrame()->showPage(
                new uiDvePage_c(kPageAutoRoute, CString(L"qmlroutingdve"), top(), new dlgClosure_c));
        std::unique_ptr<rtuiARConversionCmd_c> clip;
        rtuiARConversionCmd_c* clicked = cmd.get();
        if (c.clip) {
            clip = std::make_unique<rtuiHandleClipCmd_c>(top(), doc.get(), nullptr, nullptr);
            clicked = clip.get();
        } else {
            route()->setRouteType(c.routeType);
            newCommand();
            clicked = cmd.get();
            route()->setRouteType(moRoutePiping);
            ASSERT_NE(clicked->getGuidelines(), nullptr);
            EXPECT_EQ(clicked->getGuidelines()->shouldReshowGuidelines(), c.routeType == moRoutePiping ? 1 : 0);
        }
        // A guideline of no connection, away from the click: made again, the
        // guidelines leave it out.
        const int stray = sketch()->addSpline({point(0, 0, 5), point(0.1, 0.05, 5), point(0.2, 0, 5)}, 1);
        sgEntHandle strayGuide(sketch(), stray, sgEntHandle::typeSpline);
        strayGuide.makeSelfPermanent();
        strayGuide.setTempRatsEnt(1);
        clicked->setEnableBoxSelect(1);
        clicked->setCommandState(uiBaseCommand_c::kHostStateAlternatives);
        EXPECT_EQ(clicked->getMode()->onLButtonDown(view, 50, 50), 1);
        EXPECT_EQ(clicked->getCommandState(), 0);
        ASSERT_EQ(sel()->getSelectionCount(), 1);
        EXPECT_EQ(sel()->items()[0]->getSketchEntity()->getIndex(), routeLine);
        const bool reshown = c.pageUp && c.routeType == moRoutePiping;
        EXPECT_EQ(doc->getParentDoc(), reshown ? static_cast<uiBaseDoc_c*>(top()) : nullptr);
        EXPECT_EQ(strayGuide.isValid(), reshown ? 0 : 1) << "guidelines made again";
        if (strayGuide.isValid()) strayGuide.doDelete();
        EXPECT_EQ(clicked->getEnableBoxSelect(), c.clip ? 0 : 1);
    }
    top()->activeFrame()->resetDVE();
    // A mode serving no auto-route command is the host's pick alone: the
    // line is picked, and the waiting command is not accepted.
    sel()->clear(1, 1, 1, 0, 0, 1);
    cmd->setCommandState(uiBaseCommand_c::kHostStateAlternatives);
    rtuiARConversionMode_c plain;
    EXPECT_EQ(plain.onLButtonDown(view, 50, 50), 1);
    ASSERT_EQ(sel()->getSelectionCount(), 1);
    EXPECT_EQ(sel()->items()[0]->getSketchEntity()->getIndex(), routeLine);
    EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
}
