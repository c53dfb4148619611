#pragma once
// An auto-route command on a route sketch being edited, the selection made
// in a few lines, and the command's queue readable for the tests.
#include "autoRouteFixture.h"
#include "autoroute/rtuiARConversionCmd.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "sketch/sgSketchSnapshot.h"
#include "sketch/sketchSupport.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoStack.h"
#include "ui/uoSelSketchPoint.h"
#include "ui/uoSelSketchSegment.h"
#include "ui/uoSelectedObj.h"
#include "ui/uoSketch.h"

#include <deque>
#include <memory>
#include <string>

class arCommandFixture : public autoRouteFixture {
protected:
    // Lets a test see the generators a request queued, front first.
    struct probeCmd_c : rtuiARConversionCmd_c {
        using rtuiARConversionCmd_c::rtuiARConversionCmd_c;
        const std::deque<uiAutoRouteGenerator*>& queue() const { return m_queue; }
        // Queues a generator of the test's (the command owns it).
        void enqueue(uiAutoRouteGenerator* g) { m_queue.push_back(g); }
    };

    void TearDown() override {
        cmd.reset();
        autoRouteFixture::TearDown();
    }
    // The route sketch in edit and a fresh command for it (not run: the test
    // owns it).
    void openForEdit(int routeType = moRoutePiping) {
        openRoute(routeType);
        // As the host does when it starts editing a route: the route
        // assembly is edited in place in the top assembly.
        routeAssembly()->setEditedInPlace(1);
        top()->setSketchInProgress(new uoSketch(top(), routeComponent(), sketch()));
        newCommand();
    }
    void newCommand() {
        cmd.reset();
        cmd = std::make_unique<probeCmd_c>(top(), doc.get(), nullptr, nullptr);
    }
    moComponent_c* routeComponent() const { return top()->getModel()->getComponents()[0]; }
    uiSelectionMan_c* sel() const { return top()->getSelectionMan(); }
    void selectPoint(int index) { sel()->submit(new uoSelSketchPoint_c(pt(index)), 1, 0); }
    void selectSegment(const sgEntHandle& h) { sel()->submit(new uoSelSketchSegment_c(h), 1, 0); }
    void selectObject(int type, CObject* o) { sel()->submit(new uoSelectedObj_c(type, o), 1, 0); }
    int undoSteps() const { return top()->getUndoStack()->size(); }
    // Everything of the sketch, planes included, as text that compares exactly.
    std::string state() const {
        return dumpSketch(*sketch()) + "planes " + std::to_string(sketch()->slotCount(sgEntHandle::typePlane)) + "\n";
    }

    std::unique_ptr<probeCmd_c> cmd;
};

inline void expectAt(const mgPoint_c& p, const mgPoint_c& q, const std::string& what) {
    EXPECT_NEAR(p.x(), q.x(), 1e-9) << what;
    EXPECT_NEAR(p.y(), q.y(), 1e-9) << what;
    EXPECT_NEAR(p.z(), q.z(), 1e-9) << what;
}
