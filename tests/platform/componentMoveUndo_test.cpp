// The move step's undo against a rebuild that replaced parts of the models
// it noted.
#include "geom/mgXform.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moRouteType.h"
#include "support/routeFixture.h"
#include "ui/uiComponentMoveUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoStack.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// A component the rebuild freed, and a new one that may take its address:
// the new one came after the step, so the undo takes it out and does not
// give it the freed one's placement; the noted component that stayed keeps
// its place.
TEST(componentMoveUndo, AComponentFreedSinceIsNotTakenForOneAtItsAddress) {
    moModel_c model(moModel_c::kindAssembly);
    auto* replaced = new moComponent_c(CString(L"Pipe1"), CString(L"pipe1.qmlprt"));
    auto* kept = new moComponent_c(CString(L"Flange"), CString(L"flange.qmlprt"));
    model.addComponent(replaced);
    model.addComponent(kept);
    const mgXform_c at(mgVector_c(1, 0, 0), mgVector_c(0, 1, 0), mgVector_c(0, 0, 1), mgVector_c(0, 0, 0.5));
    uiComponentMoveUndoObject_c step(nullptr, nullptr, {&model});

    model.removeComponent(replaced);
    delete replaced;
    auto* made = new moComponent_c(CString(L"Pipe2"), CString(L"pipe2.qmlprt"));
    model.addComponent(made);
    made->setTransform(at);
    kept->setTransform(at);

    ASSERT_EQ(step.undo(), 1);
    EXPECT_EQ(model.getComponents(), std::vector<moComponent_c*>{kept});
    EXPECT_TRUE(kept->getTransform().isIdentity());
    EXPECT_TRUE(made->getTransform().equals(at, -1.0)) << "kept out by the step, as it was";
}

// The route's update after a move writes each pipe's new length into its
// part and the part's configurations: the move's undo puts back the length
// each carried, so the parts match the route put back at once.
TEST(componentMoveUndo, UndoPutsBackThePipeLengthsTheRoutesUpdateWrote) {
    moRouteAssembly_c routeAssembly;
    routeAssembly.setRoute(new moFabricatedRoute_c());
    auto* pipe = new moComponent_c(CString(L"Pipe1"), CString(L"pipe1.qmlprt"));
    auto* part = new moModel_c(moModel_c::kindPart);
    pipe->setModel(part);
    routeAssembly.addComponent(pipe);
    moConfigurationMgr_c* configs = part->configurationMgr();
    ASSERT_EQ(configs->addConfiguration(CString(L"Default")), 1);
    ASSERT_EQ(configs->addConfiguration(CString(L"Cut")), 1);
    auto setLength = [&](const wchar_t* length) {
        part->setCustomProperty(CString(L"Length"), CString(length));
        configs->setConfigProperty(CString(L"Default"), CString(L"Length"), CString(length));
        configs->setConfigProperty(CString(L"Cut"), CString(L"Length"), CString(length));
    };
    auto lengthIn = [&](const wchar_t* config) {
        CString value;
        configs->getConfigProperty(CString(config), CString(L"Length"), &value);
        return std::wstring(value.str());
    };
    setLength(L"0.5");
    uiComponentMoveUndoObject_c step(nullptr, nullptr, {&routeAssembly});
    setLength(L"0.7253");

    ASSERT_EQ(step.undo(), 1);
    ASSERT_EQ(part->customProperties().size(), 1u);
    EXPECT_EQ(part->customProperties().begin()->second, L"0.5");
    EXPECT_EQ(lengthIn(L"Default"), L"0.5");
    EXPECT_EQ(lengthIn(L"Cut"), L"0.5");
}

// The rebuild that ends a drag may delete a pipe the drag shortened to
// nothing, its component and its record with it. While the drag runs, the
// step keeps the component out of its assembly instead of its being freed,
// and notes the record: the undo puts back the component, a record like the
// deleted one (same component and part file) and the path the part was
// drawn along, and counts as a change to undo.
TEST(componentMoveUndo, APipeDeletedByTheDragsRebuildComesBackWithTheUndo) {
    moRouteAssembly_c routeAssembly;
    auto* route = new moFabricatedRoute_c();
    routeAssembly.setRoute(route);
    auto* comp = new moComponent_c(CString(L"Pipe1"), CString(L"pipe1.qmlprt"));
    auto* part = new moModel_c(moModel_c::kindPart);
    comp->setModel(part);
    const std::vector<mgPoint_c> drawn = {mgPoint_c(0, 1, 0.77), mgPoint_c(0, 0.98, 2.86)};
    part->setCentreLine(drawn);
    routeAssembly.addComponent(comp);
    auto* pipe = new moFabRoutePipeRef_c(route, comp);
    pipe->setPartData(CString(L"pipe.qmlprt"), CString(L"NPS 3 Sch 40"), CString(L"pipe1.qmlprt"));
    route->addPipe(pipe);
    uiComponentMoveUndoObject_c step(nullptr, nullptr, {&routeAssembly});
    step.startKeepingDeleted();
    part->setCentreLine({mgPoint_c(0, 1, 0.77), mgPoint_c(0, 0.99, 0.78)});
    // The deletion as the route makes it.
    routeAssembly.removeComponent(comp);
    if (!uiComponentMoveUndoObject_c::keepDeleted(comp, &routeAssembly)) delete comp;
    route->removeSmartPipeRef(pipe);
    delete pipe;
    step.stopKeepingDeleted();
    EXPECT_EQ(step.changedAnything(), 1);

    ASSERT_EQ(step.undo(), 1);
    EXPECT_EQ(routeAssembly.getComponents(), std::vector<moComponent_c*>{comp});
    ASSERT_EQ(route->getPipes().size(), 1u);
    EXPECT_EQ(route->getPipes().front()->getComponent(), comp);
    EXPECT_EQ(std::wstring(route->getPipes().front()->getPathName().str()), L"pipe1.qmlprt");
    EXPECT_EQ(part->getCentreLine(), drawn);
}

class componentMoveUndoStreams : public routeFixture {
protected:
    // The route's update at a drag's end writes the harness's lists into
    // the document's storage again (a segment where a clip split a run, the
    // wire routes the route had none of), under the route's node (`node`
    // with its slash). The undo gives back the route's streams as they
    // were, none added or left over, and the redo those the drag wrote;
    // the streams of another route's node and the document's own are not
    // the step's. A drag that moved nothing leaves no step, and the streams
    // as they were.
    void expectTheStreamsGoBackAndComeAgain(uiModelDoc_c* doc, const std::wstring& node,
                                            const std::vector<moModel_c*>& models) {
        std::map<std::wstring, std::string>& st = doc->storages();
        st[node + L"ElectricalData-4"] = "<segmentList>1</segmentList>";
        st[node + L"ElectricalData-8"] = "<fromToList/>";
        st[L"Route2/ElectricalData-4"] = "another route's";
        st[L"RouteData"] = "the document's own";
        const std::map<std::wstring, std::string> before = st;
        auto drag = [&] {
            st[node + L"ElectricalData-4"] = "<segmentList>1 2</segmentList>";
            st[node + L"ElectricalData-16"] = "<wireRouteList/>";
        };

        {
            uiComponentMoveUndoObject_c unmoved(doc, nullptr, models);
            drag();
            unmoved.forgetUnchangedStreams();
            EXPECT_EQ(unmoved.changedAnything(), 0);
            unmoved.putBackPlacements();
            EXPECT_EQ(st, before);
        }

        auto* step = new uiComponentMoveUndoObject_c(doc, nullptr, models);
        drag();
        step->forgetUnchangedStreams();
        const std::map<std::wstring, std::string> after = st;
        doc->getUndoStack()->push(step);
        ASSERT_EQ(doc->getUndoStack()->pop(), 1);
        EXPECT_EQ(st, before);
        ASSERT_EQ(doc->getRedoList()->pop(), 1);
        EXPECT_EQ(st, after);
        ASSERT_EQ(doc->getUndoStack()->pop(), 1);
        EXPECT_EQ(st, before);
    }
};

TEST_F(componentMoveUndoStreams, TheRoutesElectricalStreamsGoBackWithTheUndoAndComeAgainWithTheRedo) {
    openRouteAssembly(moRouteElectrical);
    expectTheStreamsGoBackAndComeAgain(top(), L"Route1/", {routeAssembly(), top()->getModel()});
}

// A route assembly open in its own document keeps its route's streams at
// the document's own level.
TEST_F(componentMoveUndoStreams, TheStreamsOfARouteAssemblyOpenOnItsOwnGoBackWithTheUndo) {
    openRouteAssembly(moRouteElectrical);
    uiModelDoc_c* alone = open(L"C:\\plant\\route1.qmlasm");
    ASSERT_NE(alone, nullptr);
    ASSERT_NE(routeOfModel(alone->getModel()), nullptr);
    expectTheStreamsGoBackAndComeAgain(alone, L"", {alone->getModel()});
}

}  // namespace
