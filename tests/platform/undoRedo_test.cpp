#include "app/CAmApp.h"
#include "app/hostRouting.h"
#include "app/hostSpoolScript.h"
#include "app/hostVerbUndo.h"
#include "log/hostLog.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "support/hostFixture.h"
#include "ui/uiAsmMateUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"

#include <string>

namespace {

// A step over one value: undo puts back what it was before, redo what it was
// after. Either can be made to fail, changing nothing.
class valueStep_c : public uiUndoObject_c {
public:
    valueStep_c(const wchar_t* name, int* value, int to, const bool* undoFails, const bool* redoFails)
        : uiUndoObject_c(CString(name)), m_value(value), m_to(to), m_undoFails(undoFails), m_redoFails(redoFails) {}
    int undo() override {
        if (*m_undoFails) return 0;
        *m_value = m_to;
        return 1;
    }
    int redo() override {
        if (*m_redoFails) return 0;
        *m_value = m_to;
        return 1;
    }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override {
        return new valueStep_c(getName().GetString(), m_value, *m_value, m_undoFails, m_redoFails);
    }

private:
    int* m_value;
    int m_to;
    const bool* m_undoFails;
    const bool* m_redoFails;
};

// A step that closes its document at the run `*closeIn` counts down to 0
// (its counterparts count with it; 0 from the start: never), and answers
// as if it had done its work.
class closingStep_c : public uiUndoObject_c {
public:
    closingStep_c(uiModelDoc_c* doc, int* closeIn)
        : uiUndoObject_c(CString(L"Close")), m_doc(doc), m_closeIn(closeIn) {}
    int undo() override { return run(); }
    int redo() override { return run(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override { return new closingStep_c(m_doc, m_closeIn); }

private:
    int run() {
        if (*m_closeIn > 0 && --*m_closeIn == 0) am_GetApp()->closeDocument(m_doc);
        return 1;
    }
    uiModelDoc_c* m_doc;
    int* m_closeIn;
};

// A step whose undo and redo fail.
class failingStep_c : public uiUndoObject_c {
public:
    failingStep_c() : uiUndoObject_c(CString(L"Fail")) {}
    int undo() override { return 0; }
    int redo() override { return 0; }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override { return new failingStep_c(); }
};

// A step whose undo pushes a step of its own onto the stack it is undone
// from.
class pushingStep_c : public uiUndoObject_c {
public:
    explicit pushingStep_c(uiUndoStack_c* stack) : uiUndoObject_c(CString(L"Push")), m_stack(stack) {}
    int undo() override {
        m_stack->push(new failingStep_c());
        return 1;
    }

private:
    uiUndoStack_c* m_stack;
};

class undoRedo : public hostFixture {
protected:
    void SetUp() override {
        hostFixture::SetUp();
        writeAssembly(L"C:\\work\\top.qmlasm", {});
        m_doc = open(L"C:\\work\\top.qmlasm");
        ASSERT_NE(m_doc, nullptr);
    }
    bool loggedFrom(const std::string& head) {
        for (const std::string& l : hostLog_c::get().lines())
            if (l.rfind(head, 0) == 0) return true;
        return false;
    }
    uiUndoStack_c* undoStack() { return m_doc->getUndoStack(); }
    uiRedoList_c* redoList() { return m_doc->getRedoList(); }
    // The value was `before`, a step set it to `after`.
    void stepTo(int after) {
        const int before = value;
        value = after;
        undoStack()->push(new valueStep_c(L"Set Value", &value, before, &undoFails, &redoFails));
    }
    uiModelDoc_c* m_doc = nullptr;
    int value = 0;
    bool undoFails = false;
    bool redoFails = false;
};

// A failed undo or redo says so with its message and keeps the step where it
// was; what had been undone before stays to be redone, and nothing is added.
TEST_F(undoRedo, AFailedUndoOrRedoKeepsItsStepAndSaysSo) {
    stepTo(1);
    stepTo(2);
    ASSERT_EQ(undoStack()->pop(), 1);
    ASSERT_EQ(value, 1);
    ASSERT_EQ(redoList()->size(), 1);

    undoFails = true;
    EXPECT_EQ(undoStack()->pop(), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(undoStack()->size(), 1);
    EXPECT_EQ(redoList()->size(), 1);
    EXPECT_TRUE(logged("undo failed Set Value"));
    EXPECT_TRUE(loggedFrom("message box 90006 "));

    undoFails = false;
    redoFails = true;
    EXPECT_EQ(redoList()->pop(), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(redoList()->size(), 1);
    EXPECT_EQ(undoStack()->size(), 1);
    EXPECT_TRUE(logged("redo failed Set Value"));
    EXPECT_TRUE(loggedFrom("message box 90007 "));
    EXPECT_FALSE(logged("redo popped"));

    // Once it can, the same step is made again, and undone again.
    redoFails = false;
    EXPECT_EQ(redoList()->pop(), 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(redoList()->size(), 0);
    EXPECT_EQ(undoStack()->pop(), 1);
    EXPECT_EQ(undoStack()->pop(), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(redoList()->pop(), 1);
    EXPECT_EQ(redoList()->pop(), 1);
    EXPECT_EQ(value, 2);
}

// The mates a step changed come back with its undo and go again with its
// redo, as often as the designer goes back and forth.
TEST_F(undoRedo, AStepsMatesAreUndoneAndRedone) {
    moModel_c* assembly = m_doc->getModel();
    ASSERT_NE(assembly, nullptr);
    auto* mates = new uiAsmMateUndoObject_c(assembly, CString(L"Mates"));
    assembly->restoreMates({new moMateCoincident()});
    stepTo(1);
    undoStack()->top()->setAttachedMateUndo(mates);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(undoStack()->pop(), 1);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(assembly->getMateList().size(), 0u);
        ASSERT_EQ(redoList()->pop(), 1);
        EXPECT_EQ(value, 1);
        EXPECT_EQ(assembly->getMateList().size(), 1u);
    }
}

// A script line that left two steps is one: when the undo of its older part
// fails, the newer part, already undone, is made again, so the failed undo
// changes nothing; the same for a redo whose newer part fails.
TEST_F(undoRedo, AJoinedStepWhosePartFailsChangesNothing) {
    auto* top = static_cast<uiAssemblyDoc_c*>(m_doc);
    uiAssemblyDoc_c::getOrSetTop(nullptr, top, 0);
    int other = 0;
    bool otherUndoFails = false, otherRedoFails = false;
    hostScriptStep_s line;
    line.verbText = "command";
    hostVerbUndo_c verb(line);
    stepTo(1);
    other = 1;
    undoStack()->push(new valueStep_c(L"Set Other", &other, 0, &otherUndoFails, &otherRedoFails));
    verb.finish(1);
    ASSERT_EQ(undoStack()->size(), 1);

    undoFails = true;
    EXPECT_EQ(undoStack()->pop(), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(other, 1) << "the newer part is made again";
    EXPECT_EQ(undoStack()->size(), 1);
    EXPECT_EQ(redoList()->size(), 0);

    undoFails = false;
    ASSERT_EQ(undoStack()->pop(), 1);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(other, 0);

    otherRedoFails = true;
    EXPECT_EQ(redoList()->pop(), 0);
    EXPECT_EQ(value, 0) << "the older part is undone again";
    EXPECT_EQ(other, 0);
    EXPECT_EQ(redoList()->size(), 1);
    EXPECT_EQ(undoStack()->size(), 0);

    otherRedoFails = false;
    ASSERT_EQ(redoList()->pop(), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(other, 1);
}

// The script's undo and redo name the step that failed; a redo refused
// because its step cannot be made again says that instead.
TEST_F(undoRedo, TheScriptNamesAFailedUndoOrRedo) {
    auto* top = static_cast<uiAssemblyDoc_c*>(m_doc);
    uiAssemblyDoc_c::getOrSetTop(nullptr, top, 0);
    hostScriptStep_s redo;
    redo.name = "redo";
    std::string why;
    EXPECT_EQ(runHostSpoolStep(redo, &why), 0);
    EXPECT_EQ(why, "nothing to redo");

    stepTo(1);
    undoFails = true;
    EXPECT_EQ(hostRouting_c::undo(top, &why), 0);
    EXPECT_EQ(why, "the undo of \"Set Value\" failed");
    undoFails = false;
    ASSERT_EQ(hostRouting_c::undo(top, &why), 1) << why;
    redoFails = true;
    EXPECT_EQ(runHostSpoolStep(redo, &why), 0);
    EXPECT_EQ(why, "the redo of \"Set Value\" failed");

    redoList()->clear();
    undoStack()->push(new uiUndoObject_c(CString(L"Fixed")));
    ASSERT_EQ(undoStack()->pop(), 1);
    EXPECT_EQ(runHostSpoolStep(redo, &why), 0);
    EXPECT_EQ(why, "the redo was refused: \"Fixed\" cannot be made again");
}

// A step may close its document while it runs (a page's wait): the stack
// or list, the step and a joined step's other parts go with it. The undo or
// redo is not done, nothing more of them is run or touched, and the script
// says why.
TEST_F(undoRedo, AStepThatClosesItsDocumentLeavesItsListsAlone) {
    // The last: a joined step whose older part fails, so its newer part is
    // put back, and that closes the document.
    const struct {
        const char* name;
        bool joined;
        bool redo;
        bool olderFails;
    } cases[] = {{"an undo", false, false, false},
                 {"a redo", false, true, false},
                 {"a joined step's undo", true, false, false},
                 {"a joined step's redo", true, true, false},
                 {"a joined step's part put back", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!m_doc) m_doc = open(L"C:\\work\\top.qmlasm");
        ASSERT_NE(m_doc, nullptr);
        auto* top = static_cast<uiAssemblyDoc_c*>(m_doc);
        uiAssemblyDoc_c::getOrSetTop(nullptr, top, 0);
        int closeIn = 0;
        if (c.joined) {
            hostScriptStep_s line;
            line.verbText = "command";
            hostVerbUndo_c verb(line);
            if (c.olderFails) undoStack()->push(new failingStep_c());
            else undoStack()->push(new closingStep_c(m_doc, &closeIn));
            undoStack()->push(new closingStep_c(m_doc, &closeIn));
            verb.finish(1);
        } else {
            undoStack()->push(new closingStep_c(m_doc, &closeIn));
        }
        ASSERT_EQ(undoStack()->size(), 1);
        std::string why;
        if (c.redo) { ASSERT_EQ(hostRouting_c::undo(top, &why), 1) << why; }
        closeIn = c.olderFails ? 2 : 1;
        hostLog_c::get().clear();
        hostScriptStep_s redo;
        redo.name = "redo";
        const int answer = c.redo ? runHostSpoolStep(redo, &why) : hostRouting_c::undo(top, &why);
        m_doc = nullptr;
        ASSERT_EQ(closeIn, 0);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(why, c.redo ? "the document closed during the redo" : "the document closed during the undo");
        const std::string text = hostLog_c::get().text();
        const std::string after = text.substr(text.find("document closed"));
        for (const char* none :
             {"undo popped", "redo popped", "undo pushed", "redo pushed", "undo failed", "redo failed", "message box"})
            EXPECT_EQ(after.find(none), std::string::npos) << none << "\n" << after;
    }
}

// The records a step's undo is judged by take the top's streams as its save
// writes them: a harness's lists changed in the top's storage change the
// top's digest.
TEST_F(undoRedo, TheTopsRecordsTakeItsStreams) {
    auto* top = static_cast<uiAssemblyDoc_c*>(m_doc);
    std::string why;
    auto topRecord = [&] {
        hostLog_c::get().clear();
        EXPECT_EQ(hostRouting_c::logRecords(top, CString(L"Route1"), &why), 1) << why;
        const std::string& l = hostLog_c::get().lines().back();
        return l.substr(l.find(", top "));
    };
    const std::string before = topRecord();
    m_doc->storages()[L"Route1/ElectricalData-8"] = "<fromToList/>";
    EXPECT_NE(topRecord(), before);
}

}  // namespace

// The stack's invariants stop the run where they break, in every build that
// checks them (the sanitizer build does): a step pushed twice would be freed
// twice, and an undo that pushes a step of its own would leave its freed step
// on the stack.
TEST_F(undoRedo, TheStacksInvariantsStopARunThatBreaksThem) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are left out of this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            uiUndoStack_c stack;
            auto* u = new failingStep_c();
            stack.push(u);
            stack.push(u);
        },
        "an undo step is pushed once");
    EXPECT_DEATH(
        {
            uiUndoStack_c stack;
            stack.push(new pushingStep_c(&stack));
            stack.pop();
        },
        "an undo leaves the steps below it as they were");
#endif
}
