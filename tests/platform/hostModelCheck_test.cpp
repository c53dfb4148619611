// The host's check mode fails a step at each invariant the model breaks,
// each broken here on purpose, and leaves the model as it found i
#include "app/hostInvariants.h"
#include "app/hostModelCheck.h"
#include "app/hostScript.h"
#include "geom/mgXform.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabricatedRoute.h"
#include "sketch/sgConstraintType.h"
#include "sketch/sgLineHandle.h"
#include "sketch/sgPointHandle.h"
#include "sketch/sgSketch.h"
#include "support/routeFixture.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "win/files.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

class hostModelCheckTest : public routeFixture {
protected:
    void SetUp() override {
        routeFixture::SetUp();
        openRouteAssembly(moRoutePiping);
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
    int m_pipes = 0;
};

// A step whose undo leaves the model as it is.
class doesNotRestore_c : public uiUndoObject_c {
public:
    doesNotRestore_c() : uiUndoObject_c(L"Broken Step") {}
};

}  // namespace

TEST_F(hostModelCheckTest, AStepThatBreaksNothingPasses) {
    EXPECT_EQ(checkStep([] {}), "");
    EXPECT_EQ(checkStep([&] {
                  writeFileAtomic(L"C:\\plant\\line.pcf",
                                  "PIPE\r\n    END-POINT 0 0 0 60.3\r\n"
                                  "    END-POINT 900 0 0 60.3\r\n");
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
        {"no two pipes on one stretch of a line",
         [this] {
             const sgLineHandle l(sketch(), zLine());
             route()->addPipe(pipeOn(l, 0.0, 0.5));
             route()->addPipe(pipeOn(l, 0.4, 0.6));
         },
         "share a stretch of line"},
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invariant);
        TearDown();
        SetUp();
        const std::string why = checkStep([&] { c.breakIt(); }, c.verb);
        EXPECT_NE(why.find(c.breach), std::string::npos) << why;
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
