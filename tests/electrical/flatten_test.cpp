#include "app/CAmApp.h"
#include "app/hostVerbUndo.h"
#include "app/messageBox.h"
#include "electrical/flattenFixture.h"
#include "electrical/rtuiFlattenRouteCmd.h"
#include "electrical/rtuiFlattenRouteCmdIds.h"
#include "log/hostLog.h"
#include "model/documentReader.h"
#include "model/documentWriter.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routing/flatRouteMap.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moFlattenedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteSegmentGraph.h"
#include "routing/rtmoSimplifiedFlattenRoute.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgRelation.h"
#include "sketch/sgSegmentHandle.h"
#include "sketch/sgSketch.h"
#include "ui/dlgLoader.h"
#include "ui/mfcutAdvancedMessageBox.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiUndoObject.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {
const char* kPageOpened = "page opened 15185 qmlroutingdve with closure";
}

TEST_F(flattenFixture, EachRefusalShowsItsMessageAndEndsTheCommand) {
    moModel_c detached(moModel_c::kindAssembly);
    struct {
        const char* what;
        std::function<void()> setUp;
        int message;
    } cases[] = {
        {"not ok to flatten, with loops",
         [&] {
             addConfiguration(L"Default");
             route3d->getPropertySketchMap()->setOKToFlatten(0);
             route3d->getRouteSketch()->addLine(m_j2, m_j3);
         },
         23338},
        {"panel assembly", [&] { static_cast<uiAssemblyDoc_c*>(doc)->setRoutingPanelAssemblyType(8); }, 23727},
        {"form-board edits", [&] { route3d->getPropertySketchMap()->setFlattenRefusal(1); }, 23855},
        {"no segments",
         [&] {
             for (int i = 0; i < 4; ++i)
                 route3d->getRouteSketch()->deleteEntity(sgLineHandle(route3d->getRouteSketch(), i));
         },
         24045},
        {"loops", [&] { route3d->getRouteSketch()->addLine(m_j2, m_j3); }, 24046},
        {"loop test failed",
         [&] {
             route3d->getRouteSketch()->addLine(m_j2, m_j3);
             route3d->setLoopTestStatus(1);
         },
         24079},
        {"not edited in an assembly", [&] { doc->setEditTargetModel(&detached); }, 25648},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        log().clear();
        EXPECT_FALSE(runFlatten(doc));
        EXPECT_EQ(logCount("message box " + std::to_string(c.message) + " style 0x00"), 1);
        EXPECT_EQ(logCount("message box"), 1);
        EXPECT_FALSE(logged(kPageOpened));
        EXPECT_EQ(route3d->getFlattenedRoute(), nullptr);
        // Back to a route that flattens.
        am_GetApp()->closeDocument(doc);
        route3d = openHarnessDocument(&doc);
        ASSERT_NE(route3d, nullptr);
    }
}

TEST_F(flattenFixture, AFlattenedRouteConfigurationOpensThePageWithoutChecks) {
    addConfiguration(L"Flat", moConfigurationMgr_c::kFlagFlattenedRoute);
    route3d->getRouteSketch()->addLine(m_j2, m_j3);
    route3d->getPropertySketchMap()->setOKToFlatten(0);
    EXPECT_TRUE(runFlatten(doc));
    EXPECT_TRUE(logged(kPageOpened));
    EXPECT_EQ(logCount("message box"), 0) << log().text();
    // The page area is cleared before the page opens in it.
    const std::string text = log().text();
    ASSERT_NE(text.find("property page area reset"), std::string::npos);
    EXPECT_LT(text.find("property page area reset"), text.find(kPageOpened));
}

TEST_F(flattenFixture, WithoutARouteAssemblySelectionTakesOver) {
    for (int flag : {0, 1}) {
        log().clear();
        runFlatten(top(), flag);
        EXPECT_TRUE(logged(flag ? "command sent 31370" : "command sent 20667")) << flag;
        // To the document's own view, which hands it on.
        EXPECT_TRUE(logged(flag ? "view command 31370" : "view command 20667")) << flag;
        EXPECT_EQ(logCount("message box"), 0);
        EXPECT_FALSE(logged(kPageOpened));
    }
}

// A document whose window is closed has no view: with nothing to hand the
// pick over to, the command ends; a flattened-route configuration still
// opens its page.
TEST_F(flattenFixture, WithoutAnActiveViewTheCommandEndsOrOpensThePage) {
    for (int flag : {0, 1}) {
        log().clear();
        ui_SetNoActiveView(top(), 1);
        EXPECT_FALSE(runFlatten(top(), flag)) << flag;
        ui_SetNoActiveView(top(), 0);
        EXPECT_EQ(logCount("command sent"), 0) << flag;
        EXPECT_EQ(logCount("view command"), 0) << flag;
    }
    addConfiguration(L"Flat", moConfigurationMgr_c::kFlagFlattenedRoute);
    log().clear();
    ui_SetNoActiveView(doc, 1);
    EXPECT_TRUE(runFlatten(doc));
    ui_SetNoActiveView(doc, 0);
    EXPECT_TRUE(logged(kPageOpened));
    uiCommandManager_c::get().abortAllRunningCommands(nullptr, 1);
}

// The loop warning's don't-ask-again answer is declared while the library is
// loaded: 0 until the person stores one; a declaration ends with its object.
TEST_F(flattenFixture, TheLoopWarningsDontAskAgainAnswerIsDeclared) {
    const CString key(rtuiFlattenRouteIds::kAskLoopFlattenEdit);
    const mfcutDontAskAgainVariable_c* v = mfcutDontAskAgainVariable_c::declared(key);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->messageId(), 18365);
    EXPECT_EQ(v->defaultAnswer(), 0);
    EXPECT_EQ(v->value(), 0);
    {
        suLockAnswer_c held(key, IDYES);
        EXPECT_EQ(v->value(), IDYES);
    }
    EXPECT_EQ(v->value(), 0);
    {
        mfcutDontAskAgainVariable_c other(CString(L"QML_TEST_ASK"), 1, 1);
        EXPECT_EQ(mfcutDontAskAgainVariable_c::declared(CString(L"QML_TEST_ASK")), &other);
    }
    EXPECT_EQ(mfcutDontAskAgainVariable_c::declared(CString(L"QML_TEST_ASK")), nullptr);
}

TEST_F(flattenFixture, KeysDoNothingAndEscapeEndsTheCommand) {
    addConfiguration(L"Flat", moConfigurationMgr_c::kFlagFlattenedRoute);
    pageRegistry_c::get().queueAnswer(15185, pageAnswer_s(pageAnswer_s::stay));
    ASSERT_TRUE(runFlatten(doc));
    uiBaseCommand_c* cmd = uiCommandManager_c::get().runningCommands().back();
    EXPECT_EQ(cmd->onKeyDown('A', 1, 0), 1);
    EXPECT_EQ(uiCommandManager_c::get().runningCommands().size(), 1u);
    EXPECT_EQ(cmd->onEscape(), 1);
    EXPECT_TRUE(uiCommandManager_c::get().runningCommands().empty());
}

// The flatten page lays the harness out flat: each flat segment as long as
// its 3D segment, the three branches at the junction apart, a tube body and a
// length note on every segment.
TEST_F(flattenFixture, TheFlattenedHarnessFollowsItsRoute) {
    EXPECT_TRUE(runFlatten(doc));
    moFlattenedRoute_c* flat = route3d->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    const sgSketch* sk = flat->getFlatSketch();
    std::vector<mgVector_c> atJunction;
    for (unsigned id : {1u, 2u, 3u}) {
        auto ents = flat->getSketchEntitiesForRouteSegment(id);
        ASSERT_EQ(ents.size(), 1u);
        sgSegmentHandle s(sk, ents[0].second, ents[0].first);
        EXPECT_NEAR(s.getLength(), route3d->getPropertySketchMap()->getRouteSegmentLength(id), 1e-9) << id;
        EXPECT_NEAR(s.getStartPoint().z(), 0.0, 1e-12);
    }
    // The three segments meet at one flat point and leave it in different directions.
    EXPECT_EQ(sk->count(sgEntHandle::typePoint), 4);
    ASSERT_EQ(flat->getSmartTubeRefs().size(), 3u);
    ASSERT_EQ(flat->getNotes().size(), 3u);
    for (auto& note : flat->getNotes()) {
        double length = route3d->getPropertySketchMap()->getRouteSegmentLength(note.segmentId);
        char tag[128];
        std::snprintf(tag, sizeof tag, "Route Segment-%u:%.30Lf@1", note.segmentId, static_cast<long double>(length));
        EXPECT_EQ(toUtf8(note.tag.str()), tag);
        EXPECT_EQ(flat->getRouteSegmentIdToDisplayObjIdMap().at(note.segmentId), note.id);
    }
    EXPECT_EQ(flat->m_fullUpdateRequest, 0);
}

// A clamp on a route line: the flat layout lists it along that line's
// segment only, and the clamp's axis brought into the route sketch is no
// route segment of its own.
TEST_F(flattenFixture, TheFlatLayoutKnowsTheClipsAlongItsSegments) {
    sgSketch* sk = route3d->getRouteSketch();
    sgLineHandle held = sk->lineBegin();
    ASSERT_TRUE(held.isValid());
    auto* clamp = new moComponent_c(CString(L"Clamp-1"), CString(L"clamp.qmlprt"));
    auto* part = new moModel_c(moModel_c::kindPart);
    part->setCustomProperty(CString(L"ComponentType"), CString(L"Clamp"));
    clamp->setModel(part);
    doc->getModel()->addComponent(clamp);
    moCompRefAxis_c axis(CString(L"Axis1"), held.getStartPoint(), held.getEndPoint(), clamp);
    sgEntHandle external;
    ASSERT_EQ(axis.addExternalEntity(sk, mgXform_c(), &external), 1);
    sk->addConstraint(sgConstraintCollinear, &held, &external);
    const unsigned heldSegment =
        moRouteSegmentGraph_c::ofRoute(route3d).findByEntity(held.getType(), held.getIndex())->id;

    EXPECT_TRUE(runFlatten(doc));
    moFlattenedRoute_c* flat = route3d->getFlattenedRoute();
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getRouteSegmentIds().size(), 3u);
    const flatRouteMap_c* map = flat->getFlatRouteMap();
    ASSERT_NE(map, nullptr);
    for (unsigned id : flat->getRouteSegmentIds())
        EXPECT_EQ(map->getConnectedComponentsList(id),
                  id == heldSegment ? std::vector<moComponent_c*>{clamp} : std::vector<moComponent_c*>{})
            << id;
}

namespace {
// A clamp on the route sketch's first line, held collinear with it: the
// route's flattening names it on that line's segment.
// The axis the route sketch refers to is the caller's to keep.
moComponent_c* clampOnFirstLine(moFabricatedRoute_c* route, moModel_c* assembly,
                                std::unique_ptr<moCompRefAxis_c>* axis) {
    sgSketch* sk = route->getRouteSketch();
    sgLineHandle held = sk->lineBegin();
    if (!held.isValid()) return nullptr;
    auto* clamp = new moComponent_c(CString(L"Clamp-1"), CString(L"clamp.qmlprt"));
    auto* part = new moModel_c(moModel_c::kindPart);
    part->setCustomProperty(CString(L"ComponentType"), CString(L"Clamp"));
    clamp->setModel(part);
    assembly->addComponent(clamp);
    *axis = std::make_unique<moCompRefAxis_c>(CString(L"Axis1"), held.getStartPoint(), held.getEndPoint(), clamp);
    sgEntHandle external;
    if ((*axis)->addExternalEntity(sk, mgXform_c(), &external) != 1) return nullptr;
    sk->addConstraint(sgConstraintCollinear, &held, &external);
    return clamp;
}

// The flattened routes the route assembly's document writes, wherever
// they stand in it.
std::string flatsOf(moModel_c* assembly) {
    docData_s d;
    d.type = 2;
    d.model = assembly;
    const nlohmann::json doc = nlohmann::json::parse(documentBytes(d, L"C:\\plant\\route.qmlasm"));
    d.model = nullptr;
    std::string out;
    std::function<void(const nlohmann::json&)> look = [&](const nlohmann::json& j) {
        if (j.is_object())
            for (const auto& [key, value] : j.items()) {
                if (key == "flattenedRoute" || key == "otherFlattenedRoutes") out += key + value.dump() + "\n";
                else look(value);
            }
        else if (j.is_array())
            for (const nlohmann::json& v : j) look(v);
    };
    look(doc);
    return out;
}

bool flattens(moFabricatedRoute_c* route) {
    return rtmoSimplifiedFlattenRoute_c(route, nullptr, nullptr, 0, 0).flatten(nullptr, 0, 0, 0, 0).isOk();
}

// The redo of a flattening whose flattened route names a clamp taken out
// since without a step: the flattened route cannot be read back, so the
// redo fails with the reason and the route stays as it was: without one, or
// with the one it held (flattened before the clamp came).
void redoFailsOverWhatTheRouteHeld(moFabricatedRoute_c* route, uiModelDoc_c* doc, bool heldOne) {
    uiAssemblyDoc_c::getOrSetTop(nullptr, static_cast<uiAssemblyDoc_c*>(doc), 0);
    if (heldOne) { ASSERT_TRUE(flattens(route)); }
    const std::string had = flatsOf(doc->getModel());
    std::unique_ptr<moCompRefAxis_c> axis;
    moComponent_c* clamp = clampOnFirstLine(route, doc->getModel(), &axis);
    ASSERT_NE(clamp, nullptr);
    std::unique_ptr<uiUndoObject_c> step(hostVerbUndo_c::flattenStep(route));
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(flattens(route));
    ASSERT_NE(flatsOf(doc->getModel()), had);
    std::unique_ptr<uiUndoObject_c> redo(step->makeCounterpart());
    ASSERT_EQ(step->undo(), 1);
    EXPECT_EQ(flatsOf(doc->getModel()), had);
    EXPECT_EQ(route->getFlattenedRoute() != nullptr, heldOne);

    ASSERT_EQ(doc->getModel()->removeComponent(clamp), 1);
    const std::vector<moComponent_c*> components = doc->getModel()->getComponents();
    hostLog_c::get().clear();
    EXPECT_EQ(redo->redo(), 0);
    EXPECT_EQ(flatsOf(doc->getModel()), had);
    EXPECT_EQ(route->getFlattenedRoute() != nullptr, heldOne);
    EXPECT_EQ(doc->getModel()->getComponents(), components);
    const sgLineHandle held = route->getRouteSketch()->lineBegin();
    const unsigned segment = moRouteSegmentGraph_c::ofRoute(route).findByEntity(held.getType(), held.getIndex())->id;
    EXPECT_EQ(hostLog_c::get().count("flatten step not made: flattened route: segment " + std::to_string(segment) +
                                     " names a component the route lacks"),
              1)
        << hostLog_c::get().text();
    EXPECT_EQ(hostLog_c::get().count("flattened routes not put back"), 0) << hostLog_c::get().text();
    doc->getModel()->addComponent(clamp);
}
}  // namespace

TEST_F(flattenFixture, AFlattenRedoThatCannotReadItsRouteBackChangesNothing) {
    redoFailsOverWhatTheRouteHeld(route3d, doc, false);
}

TEST_F(flattenFixture, AFlattenRedoThatCannotReadItsRouteBackKeepsTheOneHeld) {
    redoFailsOverWhatTheRouteHeld(route3d, doc, true);
}
