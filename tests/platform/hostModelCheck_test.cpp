// The host's check mode fails a step at each invariant the model breaks,
// each broken here on purpose, and leaves the model as it found it.
#include "app/hostInvariants.h"
#include "app/hostModelCheck.h"
#include "app/hostScript.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moConnectionPoint.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutePoint.h"
#include "resources/stringTable.h"
#include "routing/ABaseError.h"
#include "routing/baseRouteErrorManager.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabRouteInLineFittingRef.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "ui/uoCalloutManipulator.h"
#include "ui/uoErrorBoxCalloutManipulator.h"
#include "win/files.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class hostModelCheckTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRoutePiping);
        m_pipes = 0;
    }

    // Plays one step through the check: `step` makes the change a script
    // line would; the answer is the breach, empty when none.
    // A model changed outside any undo step is no script step's: the route
    // model's cases play as a rebuild, which leaves none.
    std::string checkStep(const std::function<void()>& step, hostScriptVerb_e verb = hostScriptVerb_e::drop) {
        hostScriptStep_s s;
        s.verb = verb;
        s.line = 7;
        s.verbText = verb == hostScriptVerb_e::save ? "save" : verb == hostScriptVerb_e::rebuild ? "rebuild" : "drop";
        hostModelCheck_c check;
        check.before(s);
        step();
        std::string why;
        return check.after(s, &why) ? std::string() : why;
    }

    // Plays steps one after another through one check, each as a rebuild;
    // the answer is the first breach, empty when none.
    std::string checkSteps(const std::vector<std::function<void()>>& steps) {
        hostScriptStep_s s;
        s.verb = hostScriptVerb_e::rebuild;
        s.verbText = "rebuild";
        hostModelCheck_c check;
        for (const auto& step : steps) {
            ++s.line;
            check.before(s);
            step();
            if (std::string why; !check.after(s, &why)) return why;
        }
        return {};
    }

    // A step the host refused: `step` is what it did before it failed;
    // the answer is the breach, empty when none.
    std::string refuseStep(const std::function<void()>& step) {
        hostScriptStep_s s;
        s.verb = hostScriptVerb_e::drop;
        s.line = 7;
        s.verbText = "drop";
        hostModelCheck_c check;
        check.before(s);
        step();
        std::string why;
        return check.refused(s, &why) ? std::string() : why;
    }

    // A route line from (x0, 0, 0) to (x1, 0, 0).
    int xLine(double x0, double x1) { return line(point(x0, 0, 0), point(x1, 0, 0)); }
    // A route line from the origin 1 m up Z.
    int zLine() { return line(point(0, 0, 0), point(0, 0, 1)); }
    // A pipe on the line whose part starts `at` up Z and is `length` long.
    moFabRoutePipeRef_c* pipeOn(const sgLineHandle& l, double at, double length) {
        const std::wstring file = L"C:\\plant\\pipe" + std::to_wstring(++m_pipes) + L".qmlprt";
        auto* comp = new moComponent_c(CString(L"Pipe" + std::to_wstring(m_pipes)), CString(file));
        auto* part = new moModel_c(moModel_c::kindPart);
        part->setPathName(CString(file));
        comp->setModel(part);
        comp->setTransform(mgXform_c::translation(mgVector_c(0, 0, at)));
        routeAssembly()->addComponent(comp);
        auto* pipe = new moFabRoutePipeRef_c(route(), comp, &l);
        pipe->setRecordedLength(length);
        return pipe;
    }
    // A tube of a new part along the segments, its centre line `centre`.
    moFabRouteTubeRef_c* tubeOn(const std::vector<sgEntHandle>& segments, const std::vector<mgPoint_c>& centre) {
        const std::wstring file = L"C:\\plant\\tube" + std::to_wstring(++m_pipes) + L".qmlprt";
        auto* comp = new moComponent_c(CString(L"Tube" + std::to_wstring(m_pipes)), CString(file));
        auto* part = new moModel_c(moModel_c::kindPart);
        part->setPathName(CString(file));
        part->setCentreLine(centre);
        comp->setModel(part);
        routeAssembly()->addComponent(comp);
        auto* tube = new moFabRouteTubeRef_c(route(), comp, segments);
        route()->addTube(tube);
        return tube;
    }
    // An in-line fitting at the sketch point, with a connection point at
    // `port`.
    void fittingAt(int pointIndex, const mgPoint_c& port) {
        moModel_c* part = inLineFitting(pointIndex, L"C:\\plant\\valve.qmlprt")->getComponent()->getModel(0);
        part->addConnectionPoint(new moConnectionPoint_c(CString(L"CP1"), port, mgUnitVector_c(1, 0, 0), 0.06, 1));
    }
    moComponent_c* routeComponent() const { return top()->getModel()->getComponents()[0]; }
    // The route's component moved a metre along X.
    void moveRoute() { routeComponent()->setTransform(mgXform_c::translation(mgVector_c(1, 0, 0))); }
    int m_pipes = 0;
};

// A step that moves the route's component, whose undo puts it back and
// whose redo (when it has one) does nothing.
class movesRoute_c : public uiUndoObject_c {
public:
    movesRoute_c(moComponent_c* route, bool redoes) : uiUndoObject_c(L"Move Step"), m_route(route), m_redoes(redoes) {}
    int undo() override {
        m_route->setTransform(mgXform_c());
        return 1;
    }
    int isRedoSupported() const override { return m_redoes ? 1 : 0; }
    // What the redo list holds: a step whose redo does nothing.
    uiUndoObject_c* makeCounterpart() override { return m_redoes ? new redoesNothing_c : nullptr; }

private:
    class redoesNothing_c : public uiUndoObject_c {
    public:
        redoesNothing_c() : uiUndoObject_c(L"Move Step") {}
        int redo() override { return 1; }
        int isRedoSupported() const override { return 1; }
    };
    moComponent_c* m_route;
    bool m_redoes;
};
// A step whose undo leaves the model as it is.
class doesNotRestore_c : public uiUndoObject_c {
public:
    doesNotRestore_c() : uiUndoObject_c(L"Broken Step") {}
};

}  // namespace

TEST_F(hostModelCheckTest, AStepThatBreaksNothingPasses) {
    EXPECT_EQ(checkStep([] {}), "");
    // A bend tangent to its legs, and a branch whose free end stops on the
    // inside of its header (a pipe that penetrates it).
    EXPECT_EQ(checkStep(
                  [&] {
                      const int a = point(1, 0, 0), b = point(0, 1, 0);
                      arc(a, b, mgPoint_c(0, 0, 0));
                      // Its legs held to their axes, as an orthogonal route holds them.
                      const sgLineHandle up(sketch(), line(point(1, -1, 0), a));
                      const sgLineHandle across(sketch(), line(b, point(-1, 1, 0)));
                      sketch()->addConstraint(sgConstraintAlongY, &up);
                      sketch()->addConstraint(sgConstraintAlongX, &across);
                      line(point(-0.5, 1, 0), point(-0.5, 1, 1));
                  },
                  hostScriptVerb_e::rebuild),
              "");
    // A pipe whose ends are both open ends of its route line (the file's
    // compass has the plant's Z south: its Y is minus the plant's Z).
    line(point(0, 0, -3), point(0, 0, -3.9));
    EXPECT_EQ(checkStep([&] {
                  writeFileAtomic(L"C:\\plant\\line.pcf",
                                  "PIPE\r\n    END-POINT 0 3000 0 60.3\r\n"
                                  "    END-POINT 0 3900 0 60.3\r\n");
              }),
              "");
}

// Each invariant, broken on purpose, and what the check says of i
TEST_F(hostModelCheckTest, EachBrokenInvariantFailsTheStep) {
    struct {
        const char* invariant;
        std::function<void()> breakIt;
        const char* breach;
        hostScriptVerb_e verb = hostScriptVerb_e::rebuild;
    } cases[] = {
        {"no document is saved empty", [] { writeFileAtomic(L"C:\\plant\\empty.qmlprt", ""); }, "is 0 bytes",
         hostScriptVerb_e::save},
        {"recorded relations hold",
         [this] {
             const int a = xLine(0, 1), b = line(point(0, 1, 0), point(1, 1, 0));
             const sgLineHandle la(sketch(), a), lb(sketch(), b);
             sketch()->addConstraint(sgConstraintPerpendicular, &la, &lb);
         },
         "route model: Route1: relation"},
        {"every pipe on a live route line",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             route()->addPipe(pipeOn(l, 0.0, 0.5));
             sketch()->deleteEntity(l);
         },
         "lies on no route line"},
        {"a pipe lies on its route line",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             moFabRoutePipeRef_c* pipe = pipeOn(l, 0.0, 0.5);
             pipe->getComponent()->setTransform(mgXform_c::translation(mgVector_c(0.01, 0, 0)));
             route()->addPipe(pipe);
         },
         "m off its route line"},
        {"a pipe ends within its route line",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             route()->addPipe(pipeOn(l, 0.0, 1.5));
         },
         "Pipe1 runs past its route line 0"},
        {"a pipe starts within its route line",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             route()->addPipe(pipeOn(l, -0.2, 0.5));
         },
         "Pipe1 runs past its route line 0"},
        {"a pipe covers its line from end to end",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             route()->addPipe(pipeOn(l, 0.0, 0.5));
         },
         "Pipe1 ends 0.5 m along line 0 (a 1 m line) at no fitting, line end or other pipe"},
        {"a pipe reaches the fitting at its line's end",
         [this] {
             const int a = point(0, 0, 0), b = point(0, 0, 1);
             const sgLineHandle l(sketch(), line(a, b));
             fittingAt(b, mgPoint_c(0, 0, 0.9));
             route()->addPipe(pipeOn(l, 0.0, 0.8));
         },
         "Pipe1 ends 0.8 m along line 0 (a 1 m line) at no fitting"},
        {"no two pipes on one stretch of a line",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             route()->addPipe(pipeOn(l, 0.0, 0.5));
             route()->addPipe(pipeOn(l, 0.4, 0.6));
         },
         "share a stretch of line"},
        {"a bend is tangent to the lines it meets",
         [this] {
             const int a = point(1, 0, 0), b = point(0, 1, 0);
             arc(a, b, mgPoint_c(0, 0, 0));
             line(a, point(2, 0, 0));
         },
         "arc 0 is not tangent to line 0 where they meet"},
        {"legs held to axes meet square at their bend",
         [this] {
             // A half turn, tangent to both legs, each leg on its X axis.
             const int a = point(0, 0, 0), b = point(0, 1, 0);
             arc(a, b, mgPoint_c(0, 0.5, 0));
             const sgLineHandle in(sketch(), line(point(-1, 0, 0), a));
             const sgLineHandle out(sketch(), line(b, point(-1, 1, 0)));
             sketch()->addConstraint(sgConstraintAlongX, &in);
             sketch()->addConstraint(sgConstraintAlongX, &out);
         },
         "line 0 and line 1 meet at arc 0 turning by 180.000 degrees, not square"},
        {"legs held to axes meet square at their corner",
         [this] {
             // The route turns back on itself where the two meet.
             const int a = point(0, 0, 0), corner = point(1, 0, 0), b = point(0.5, 0, 0);
             const sgLineHandle on(sketch(), line(a, corner));
             const sgLineHandle back(sketch(), line(corner, b));
             sketch()->addConstraint(sgConstraintAlongX, &on);
             sketch()->addConstraint(sgConstraintAlongX, &back);
         },
         "line 0 and line 1 meet at point 1 turning by 180.000 degrees, neither square nor straight on"},
        {"a line does not end on another's point without joining it",
         [this] {
             xLine(0, 1);
             line(point(1, 0, 0), point(1, 1, 0));
         },
         "not joined to it"},
        {"every tube on live route segments",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             tubeOn({l}, {mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 1)});
             sketch()->deleteEntity(l);
         },
         "Tube1 lies on no route line: the route no longer has its line 0"},
        {"a tube's centre line on its segments",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             tubeOn({l}, {mgPoint_c(0, 0, 0), mgPoint_c(0.01, 0, 1)});
         },
         "Tube1's centre line leaves its route segments"},
        {"no two tubes on one stretch of a line",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             tubeOn({l}, {mgPoint_c(0, 0, 0), mgPoint_c(0, 0, 0.6)});
             tubeOn({l}, {mgPoint_c(0, 0, 0.5), mgPoint_c(0, 0, 1)});
         },
         "Tube2 and Tube1 share a stretch of line 0"},
        {"a fitting's connection points on the route",
         [this] {
             const int a = point(0, 0, 0), b = point(1, 0, 0);
             line(a, b);
             fittingAt(b, mgPoint_c(1.1, 0, 0));
         },
         "Fitting-1's connection point CP1 at (1.1 0 0) is not on the route"},
        {"an in-line fitting's route point at its sketch point",
         [this] {
             // A valve in the run, between two lines.
             const int a = point(0, 0, 0), b = point(1, 0, 0);
             line(a, b);
             line(b, point(2, 0, 0));
             fittingAt(b, mgPoint_c(0.9, 0, 0));
             moModel_c* part = routeAssembly()->getComponents().back()->getModel(0);
             part->addRoutePoint(new moRoutePoint_c(CString(L"RP1"), mgPoint_c(0.95, 0, 0)));
         },
         "Fitting-1's route point at (0.95 0 0) is not at its sketch point 1 (1 0 0)"},
        {"undo gives the model before the step",
         [this] {
             xLine(0, 1);
             top()->getUndoStack()->push(new doesNotRestore_c);
         },
         "undoing \"Broken Step\" does not give the model before it", hostScriptVerb_e::drop},
        {"a change leaves an undo step", [this] { xLine(0, 1); }, "left no undo step", hostScriptVerb_e::drop},
        {"two route assemblies write one part file alike",
         [this] {
             // The first route being edited writes the part file, then
             // another one writes it with another length.
             writeFileAtomic(L"C:\\plant\\pipe-Route1.qmlprt", R"({"type":"part","length":1})");
             top()->setActiveRoute(top());
             writeFileAtomic(L"C:\\plant\\pipe-Route1.qmlprt", R"({"type":"part","length":2})");
             top()->setActiveRoute(nullptr);
         },
         "written by two route assemblies with different contents"},
        {"a piping component file reads back whole",
         [] {
             writeFileAtomic(L"C:\\plant\\line.pcf",
                             "PIPE\r\n    END-POINT 0 0 0 60.3\r\n    END-POINT 900 0 0 60.3\r\n"
                             "VALVE\r\n    END-POINT 900 0 0 60.3\r\n    ITEM-DESCRIPTION V1\r\n");
         },
         "VALVE (V1) has 1 END-POINT line(s), not 2"},
        {"every end in a piping component file meets one other end",
         [] {
             writeFileAtomic(L"C:\\plant\\line.pcf",
                             "PIPE\r\n    END-POINT 0 0 0 60.3\r\n    END-POINT 900 0 0 60.3\r\n"
                             "PIPE\r\n    END-POINT 900 0 0 60.3\r\n    END-POINT 1800 0 0 60.3\r\n"
                             "PIPE\r\n    END-POINT 900 0 0 60.3\r\n    END-POINT 900 900 0 60.3\r\n");
         },
         "meets 2 other ends"},
        {"a pipe end in a piping component file meets nothing only at an open end of its route",
         [this] {
             // The route runs on past 0.9 m; the file's pipe there was left out.
             const int joint = point(0.9, 0, 0);
             line(point(0, 0, 0), joint);
             line(joint, point(1.8, 0, 0));
             writeFileAtomic(L"C:\\plant\\line.pcf",
                             "PIPE\r\n    END-POINT 0 0 0 60.3\r\n    END-POINT 900 0 0 60.3\r\n");
         },
         "end (900.0000, 0.0000, 0.0000) meets no other end and the route has no open end there"},
        {"no record of a piping component file is written twice",
         [] {
             writeFileAtomic(L"C:\\plant\\line.pcf",
                             "PIPE\r\n    END-POINT 0 0 0 60.3\r\n    END-POINT 900 0 0 60.3\r\n"
                             "PIPE\r\n    END-POINT 0 0 0 60.3\r\n    END-POINT 900 0 0 60.3\r\n");
         },
         "is written twice"},
        {"redo gives the model after the step",
         [this] {
             moveRoute();
             top()->getUndoStack()->push(new movesRoute_c(routeComponent(), true));
         },
         "redoing \"Move Step\" does not give the model after it", hostScriptVerb_e::drop},
        {"every string id the step loads has its text, not \"#<id>\"", [] { ut_LoadString(88887); },
         "message 88887 has no text", hostScriptVerb_e::drop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invariant);
        TearDown();
        SetUp();
        const std::string why = checkStep([&] { c.breakIt(); }, c.verb);
        EXPECT_NE(why.find(c.breach), std::string::npos) << why;
    }
}

// A part file one route wrote and another rewrote steps later with other
// contents changed the first route's part as much as in one step, while
// the first still holds the file; a file deleted between starts again.
TEST_F(hostModelCheckTest, APartFileTwoRoutesWriteDifferentlyInStepsApartFails) {
    const wchar_t* const file = L"C:\\plant\\pipe-Route1.qmlprt";
    // The route being edited while a step writes: none, or the top's own.
    auto writeAs = [this, file](bool edited, const char* bytes) {
        return [this, file, edited, bytes] {
            if (edited) top()->setActiveRoute(top());
            writeFileAtomic(file, bytes);
            top()->setActiveRoute(nullptr);
        };
    };
    const char* const one = R"({"type":"part","length":1})";
    const char* const two = R"({"type":"part","length":2})";
    struct {
        const char* what;
        std::vector<std::function<void()>> steps;
        bool held;  // the route holds a component of the file
        bool breach;
    } cases[] = {
        {"another route rewrites it later", {writeAs(false, one), [] {}, writeAs(true, two)}, true, true},
        {"another route writes it alike", {writeAs(false, one), writeAs(true, one)}, true, false},
        {"one route rewrites its own file", {writeAs(true, one), writeAs(true, two)}, true, false},
        {"the file deleted between",
         {writeAs(false, one), [file] { ASSERT_TRUE(DeleteFileW(file)); }, writeAs(true, two)},
         true,
         false},
        {"no route holds the file written first", {writeAs(false, one), writeAs(true, two)}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.held) routeAssembly()->addComponent(new moComponent_c(CString(L"Pipe1"), CString(file)));
        const std::string why = checkSteps(c.steps);
        if (c.breach)
            EXPECT_NE(why.find("part file C:\\plant\\pipe-Route1.qmlprt written by two route assemblies with different "
                               "contents"),
                      std::string::npos)
                << why;
        else EXPECT_EQ(why, "");
    }
}

// A refused step leaves the plant as it found it: the same undo steps,
// what a save writes, and the route errors and callouts.
TEST_F(hostModelCheckTest, ARefusedStepThatChangedThePlantFails) {
    struct {
        const char* what;
        std::function<void(uoCalloutManipulator_c*)> step;
        const char* breach;
    } cases[] = {
        {"nothing changed", [](uoCalloutManipulator_c*) {}, ""},
        {"a line drawn", [this](uoCalloutManipulator_c*) { xLine(0, 1); },
         "the refused drop changed what a save writes"},
        {"an undo step left",
         [this](uoCalloutManipulator_c*) { top()->getUndoStack()->push(new movesRoute_c(routeComponent(), false)); },
         "the refused drop left an undo step"},
        {"a callout left", [this](uoCalloutManipulator_c* left) { top()->getSelectionMan()->addManipulator(left); },
         "the refused drop changed the route errors and callouts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        uoCalloutManipulator_c left(top(), CString(L"Fixed length"), CString(L"1000mm"), mgPoint_c(0.5, 0, 0));
        const std::string why = refuseStep([&] { c.step(&left); });
        top()->getSelectionMan()->removeManipulator(&left);
        if (*c.breach) EXPECT_NE(why.find(c.breach), std::string::npos) << why;
        else EXPECT_EQ(why, "");
    }
}

// The undo check runs in a copy of the host: the run keeps its model, its
// undo steps and its log.
TEST_F(hostModelCheckTest, TheUndoCheckLeavesTheRunAsItWas) {
    size_t logLines = 0;
    const std::string why = checkStep([&] {
        xLine(0, 1);
        top()->getUndoStack()->push(new doesNotRestore_c);
        logLines = hostLog_c::get().lines().size();
    });
    ASSERT_NE(why, "");
    EXPECT_EQ(top()->getUndoStack()->size(), 1);
    EXPECT_EQ(hostLog_c::get().lines().size(), logLines);
    EXPECT_EQ(sketch()->count(sgEntHandle::typeLine), 1);
}

// An empty document left in the output folder is found at the end of the
// run, whatever step left it.
TEST_F(hostModelCheckTest, TheEndFindsAnEmptyDocument) {
    EXPECT_EQ(hostModelCheck_c::emptyDocument(), "");
    writeFileAtomic(L"C:\\plant\\empty.qmlprt", "");
    EXPECT_EQ(hostModelCheck_c::emptyDocument(), "C:\\plant\\empty.qmlprt");
}

TEST_F(hostModelCheckTest, ACopyThatCrashesIsABreach) {
    const std::string why = hostModelCheck_c::inCopy([]() -> std::string {
        std::raise(SIGSEGV);
        return {};
    });
    // Under the sanitizers the copy's crash handler ends it with a status
    // of its own; either way the copy's end is the step's breach.
    EXPECT_TRUE(why == "the check's copy of the host died of signal 11" ||
                why.rfind("the check's copy of the host ended with status ", 0) == 0)
        << why;
    EXPECT_EQ(hostModelCheck_c::inCopy([] { return std::string("broken"); }), "broken");
}

// A rebuild that changes the model each time it runs: the route being
// edited gains a line at every rebuild.
class growingRoute_c : public uiAssemblyDoc_c {
public:
    explicit growingRoute_c(sgSketch* sketch) : m_sketch(sketch) {}
    int updateFabRoute() override {
        const double x = static_cast<double>(m_sketch->count(sgEntHandle::typeLine));
        sgPointHandle a, b;
        m_sketch->addNewPoint(mgPoint_c(x, 5, 0), 1, 0, &a);
        m_sketch->addNewPoint(mgPoint_c(x + 0.5, 5, 0), 1, 0, &b);
        return m_sketch->addLine(a.getIndex(), b.getIndex(), 0) >= 0;
    }

private:
    sgSketch* m_sketch;
};

TEST_F(hostModelCheckTest, ARebuildAfterARebuildThatChangesTheModelFails) {
    growingRoute_c edited(sketch());
    top()->setActiveRoute(&edited);
    const std::string why = checkStep([] {}, hostScriptVerb_e::rebuild);
    top()->setActiveRoute(nullptr);
    EXPECT_NE(why.find("a rebuild straight after a rebuild changed the model"), std::string::npos) << why;
}

// Route errors and callouts that outlive their cause, each made on purpose;
// the callouts are the test's to free.
TEST_F(hostModelCheckTest, ARouteErrorWithoutItsCauseFails) {
    using Quellmarin::Routing::Errors::ABaseError;
    using Quellmarin::Routing::Errors::baseRouteErrorManager;
    constexpr int kFixedLengthDiffers = 21864;
    struct {
        const char* invariant;
        mgPoint_c at;
        int messageId;
        bool fixedLength;
        const char* breach;
    } cases[] = {
        {"an error on its line passes", mgPoint_c(0.5, 0, 0), 24941, false, ""},
        {"an error away from the route", mgPoint_c(0.5, 3, 0), 24941, false,
         "is where no route has a line, bend or fitting"},
        {"a fixed-length error on a segment with a fixed length", mgPoint_c(0.5, 0, 0), kFixedLengthDiffers, true, ""},
        {"a fixed-length error once the fixed length is cleared", mgPoint_c(0.5, 0, 0), kFixedLengthDiffers, false,
         "names a fixed length no segment there has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invariant);
        TearDown();
        SetUp();
        auto* errors = new baseRouteErrorManager(route());
        route()->Register(errors);
        const int l = xLine(0, 1);
        lineProperty(l, 1, 0.0603, 0.1)->setFixedLength(1.0, c.fixedLength ? 1 : 0);
        auto* error = new ABaseError(c.messageId, CString(L"broken"));
        errors->addError(error);
        auto* callout = new uoErrorBoxCalloutManipulator_c(top(), error, 0, mgPoint_c(), c.at, 5, 1, 1, 10,
                                                           CString(L"broken"), CString(L"Route Error"), CString(L""), 0,
                                                           0, 0, CString(L""), 0, 0, 0, 0);
        callout->setError(error);
        const std::string got = checkRouteErrors(top());
        if (*c.breach) EXPECT_NE(got.find(c.breach), std::string::npos) << got;
        else EXPECT_EQ(got, "");
        delete callout;
    }
}

// An error callout shows an error some route's manager lists: one whose
// error no manager lists any more (taken off, the callout left behind) is
// a breach, where it stands notwithstanding.
TEST_F(hostModelCheckTest, AnErrorCalloutWithoutItsListedErrorFails) {
    using Quellmarin::Routing::Errors::ABaseError;
    using Quellmarin::Routing::Errors::baseRouteErrorManager;
    auto* errors = new baseRouteErrorManager(route());
    route()->Register(errors);
    xLine(0, 1);
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "listed" : "not listed");
        auto* error = new ABaseError(24941, CString(L"Stub runs back"));
        std::unique_ptr<ABaseError> unlisted(listed ? nullptr : error);
        if (listed) errors->addError(error);
        uoErrorBoxCalloutManipulator_c callout(top(), error, 0, mgPoint_c(), mgPoint_c(0.5, 0, 0), 5, 1, 1, 10,
                                               CString(L"Stub runs back"), CString(L"Route Error"), CString(L""), 0, 0,
                                               0, CString(L""), 0, 0, 0, 0);
        callout.setError(error);
        const std::string got = checkRouteErrors(top());
        if (listed) EXPECT_EQ(got, "");
        else
            EXPECT_NE(got.find("the route error \"Stub runs back\"'s callout shows an error no route lists"),
                      std::string::npos)
                << got;
        errors->clearErrorList();
    }
}

TEST_F(hostModelCheckTest, AValueCalloutShownTwiceFails) {
    uoCalloutManipulator_c a(top(), CString(L"Fixed length"), CString(L"1000mm"), mgPoint_c(0.5, 0, 0));
    uoCalloutManipulator_c b(top(), CString(L"Fixed length"), CString(L"1000mm"), mgPoint_c(0.5, 0, 0));
    top()->getSelectionMan()->addManipulator(&a);
    EXPECT_EQ(checkRouteErrors(top()), "");
    top()->getSelectionMan()->addManipulator(&b);
    EXPECT_NE(checkRouteErrors(top()).find("is shown twice"), std::string::npos) << checkRouteErrors(top());
    top()->getSelectionMan()->removeManipulator(&a);
    top()->getSelectionMan()->removeManipulator(&b);
}

// Undo gives back the route errors and callouts as they were, not only what
// a save writes.
TEST_F(hostModelCheckTest, AnUndoThatLeavesACalloutFails) {
    uoCalloutManipulator_c left(top(), CString(L"Fixed length"), CString(L"1000mm"), mgPoint_c(0.5, 0, 0));
    const std::string why = checkStep([&] {
        moveRoute();
        top()->getSelectionMan()->addManipulator(&left);
        top()->getUndoStack()->push(new movesRoute_c(routeComponent(), false));
    });
    top()->getSelectionMan()->removeManipulator(&left);
    EXPECT_NE(why.find("undoing \"Move Step\" does not give the route errors and callouts before it"),
              std::string::npos)
        << why;
}

// Undo gives back the errors a route lists, also those its manager keeps of
// its own (the routing library's, by point and segment) with no callout
// shown: a step that leaves one behind its undo is a breach.
TEST_F(hostModelCheckTest, AnUndoThatLeavesAListedRouteErrorFails) {
    using Quellmarin::Routing::Errors::ABaseError;
    using Quellmarin::Routing::Errors::baseRouteErrorManager;
    // A manager that lists errors of its own besides its records.
    class ownErrors_c : public baseRouteErrorManager {
    public:
        explicit ownErrors_c(moFabricatedRoute_c* r) : baseRouteErrorManager(r) {}
        ~ownErrors_c() override {
            for (ABaseError* e : m_own) delete e;
        }
        void listedErrors(std::vector<const ABaseError*>* out) const override {
            baseRouteErrorManager::listedErrors(out);
            out->insert(out->end(), m_own.begin(), m_own.end());
        }
        std::vector<ABaseError*> m_own;
    };
    auto* errors = new ownErrors_c(route());
    route()->Register(errors);
    xLine(0, 1);
    const std::string why = checkStep([&] {
        moveRoute();
        errors->m_own.push_back(new ABaseError(24941, CString(L"A stub points away from the route.")));
        top()->getUndoStack()->push(new movesRoute_c(routeComponent(), false));
    });
    EXPECT_NE(why.find("undoing \"Move Step\" does not give the route errors and callouts before it"),
              std::string::npos)
        << why;
    EXPECT_NE(why.find("A stub points away from the route."), std::string::npos) << why;
}

// What a step writes goes under the output folder; a file of the root
// that a run made or changed is found at its end.
TEST_F(hostModelCheckTest, AFileWrittenOutsideTheOutputFolderFails) {
    namespace fs = std::filesystem;
    const std::string root = winFiles_c::get().root();
    const fs::path out = fs::path(root) / "out";
    fs::create_directories(out);
    winFiles_c::get().setOutputRoot(out.string());
    const std::string why = checkStep([&] {
        // A writer that bypassed the file layer, logging as it does.
        std::ofstream(fs::path(root) / "plant" / "stray.txt") << "x";
        hostLogLine("file written C:\\plant\\stray.txt");
    });
    winFiles_c::get().setOutputRoot("");
    EXPECT_NE(why.find("written outside the output folder: C:\\plant\\stray.txt"), std::string::npos) << why;

    const auto before = hostModelCheck_c::filesOutside(root, out.string());
    std::ofstream(out / "mine.txt") << "the run's own";
    EXPECT_EQ(hostModelCheck_c::changedOutside(before, hostModelCheck_c::filesOutside(root, out.string())), "");
    std::ofstream(fs::path(root) / "plant" / "made.txt") << "x";
    EXPECT_NE(hostModelCheck_c::changedOutside(before, hostModelCheck_c::filesOutside(root, out.string()))
                  .find("made.txt was made outside the output folder"),
              std::string::npos);
    fs::remove(fs::path(root) / "plant" / "top.qmlasm");
    EXPECT_NE(hostModelCheck_c::changedOutside(before, hostModelCheck_c::filesOutside(root, out.string()))
                  .find("was removed outside the output folder"),
              std::string::npos);
}

// Save and reopen give the same model: a route sub-assembly saved to a file
// its component does not refer to opens again as it was on disk.
TEST_F(hostModelCheckTest, APlantThatReopensAsAnotherModelFails) {
    std::string why;
    EXPECT_TRUE(hostModelCheck_c::roundTrip(&why)) << why;
    xLine(0, 1);
    routeAssembly()->setPathName(CString(L"C:\\plant\\elsewhere.qmlasm"));
    EXPECT_FALSE(hostModelCheck_c::roundTrip(&why));
    EXPECT_NE(why.find("the saved plant opens as another model"), std::string::npos) << why;
}
