/*
 * Runs a small command through the host's command manager and checks how it ends, what it leaves
 * on the undo stack and when it is freed. The command writes its value and counters into a probe_s
 * owned by the test, so they can still be read once the command itself is gone. A test starts the
 * command with run() and ends it by done(), by Escape, by an abort of its document's commands or
 * by closing the document. The page test counts freed closures in the same way to follow which
 * property page is up.
 */
#include "app/CAmApp.h"
#include "support/hostFixture.h"
#include "ui/dlgClosure.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseView.h"
#include "ui/uiCommand.h"
#include "ui/uiCommandKeeper.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "win/messageQueue.h"
#include "win/moduleLoader.h"

namespace {

// An undo step that puts a value back.
class valueUndo_c : public uiUndoObject_c {
public:
    // The step keeps a pointer to the value, not a copy, so the int must still exist whenever the
    // step is undone.
    valueUndo_c(int* value, int before)
        : uiUndoObject_c(CString(L"Routing internal drag")), m_value(value), m_before(before) {}
    int undo() override {
        *m_value = m_before;
        return 1;
    }
    int* m_value;
    int m_before;
};

// The first five fields are written by the command; the last three are set by a test to steer it,
// and escapable may be changed while the command runs.
struct probe_s {
    int value = 0;
    int freed = 0;
    int dones = 0;
    int aborts = 0;
    int keys = 0;
    int escapable = 1;
    int runAnswer = 1;
    bool endInRun = false;
};

// A command that sets a value and hands the host its undo step.
class setValueCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(setValueCmd_c)
public:
    setValueCmd_c(uiModelDoc_c* doc, probe_s* p) : uiCommand_c(doc), m_p(p) {}
    ~setValueCmd_c() override { ++m_p->freed; }
    int iRun() override {
        // Saved before the overwrite because both iAbort and createUndoObject rely on it: with
        // value 0 at the start, m_before is 0 and value becomes 42, and either way back gives 0.
        m_before = m_p->value;
        m_p->value = 42;
        // done() is called from within the run step, and the next line still reads m_p, so the
        // command has to outlive this call and may be freed only after iRun returns.
        if (m_p->endInRun) done();
        return m_p->runAnswer;
    }
    void iDone() override { ++m_p->dones; }
    void iAbort() override {
        ++m_p->aborts;
        m_p->value = m_before;
    }
    uiUndoObject_c* createUndoObject() override { return new valueUndo_c(&m_p->value, m_before); }
    int abortCommandWithESC() override { return m_p->escapable; }
    int onKeyDown(unsigned key, unsigned, unsigned) override {
        // A 0 leaves the key unhandled; Escape takes this way too, and abortCommandWithESC decides
        // about it.
        if (key != VK_TAB) return 0;
        ++m_p->keys;
        setCommandState(uiBaseCommand_c::kHostStateAlternatives);
        return 1;
    }
    probe_s* m_p;
    int m_before = 0;
};
IMPLEMENT_DYNAMIC(setValueCmd_c, uiCommand_c)

class countedClosure_c : public dlgClosure_c {
public:
    explicit countedClosure_c(int* freed) : m_freed(freed) {}
    ~countedClosure_c() override { ++*m_freed; }
    int* m_freed;
};

class uiCommandFramework : public hostFixture {
protected:
    uiModelDoc_c* assembly() {
        writeAssembly(L"C:\\work\\top.qmlasm", {});
        return open(L"C:\\work\\top.qmlasm");
    }
    uiCommandManager_c& manager() { return uiCommandManager_c::get(); }
};

TEST_F(uiCommandFramework, ADoneCommandLeavesAnUndoStepThatReallyUndoes) {
    uiModelDoc_c* doc = assembly();
    probe_s p;
    auto* cmd = new setValueCmd_c(doc, &p);
    ASSERT_EQ(cmd->run(), 1);
    EXPECT_EQ(manager().getRunningCommand(), cmd);
    EXPECT_EQ(manager().onKeyDown(VK_TAB, 1, 0), 1);
    EXPECT_EQ(cmd->getCommandState(), uiBaseCommand_c::kHostStateAlternatives);
    // This frees the command, so cmd must not be used afterwards and the checks below read only
    // the probe and the manager.
    cmd->done();
    EXPECT_EQ(p.value, 42);
    EXPECT_EQ(p.dones, 1);
    EXPECT_EQ(p.freed, 1);
    EXPECT_EQ(manager().getRunningCommand(), nullptr);
    EXPECT_TRUE(logged("undo pushed Routing internal drag"));
    ASSERT_EQ(doc->getUndoStack()->pop(), 1);
    EXPECT_TRUE(logged("undo popped"));
    EXPECT_EQ(p.value, 0);
    // The single step is used up, and an empty stack answers 0.
    EXPECT_EQ(doc->getUndoStack()->pop(), 0);
}

TEST_F(uiCommandFramework, EscapeAbortsOnlyACommandThatAllowsIt) {
    uiModelDoc_c* doc = assembly();
    probe_s p;
    p.escapable = 0;
    auto* cmd = new setValueCmd_c(doc, &p);
    cmd->run();
    EXPECT_EQ(manager().onKeyDown(VK_ESCAPE, 1, 0), 0);
    EXPECT_EQ(manager().getRunningCommand(), cmd);
    p.escapable = 1;
    EXPECT_EQ(manager().onKeyDown(VK_ESCAPE, 1, 0), 1);
    EXPECT_EQ(p.aborts, 1);
    EXPECT_EQ(p.value, 0);
    EXPECT_EQ(p.freed, 1);
    // An aborted command has already put its value back in iAbort, so it hands over no undo step.
    EXPECT_EQ(doc->getUndoStack()->size(), 0);
    EXPECT_TRUE(logged("command aborted setValueCmd_c"));
}

// A command may end inside its own run step, or refuse to run: either way
// the host frees it exactly once.
TEST_F(uiCommandFramework, ACommandEndingInItsRunStepIsFreedOnce) {
    uiModelDoc_c* doc = assembly();
    probe_s ended;
    ended.endInRun = true;
    EXPECT_EQ((new setValueCmd_c(doc, &ended))->run(), 1);
    EXPECT_EQ(ended.dones, 1);
    EXPECT_EQ(ended.freed, 1);
    probe_s refused;
    refused.runAnswer = 0;
    // A run step answering 0 is treated as an abort: iAbort runs, which puts the value back, and
    // the command is freed before run() returns.
    EXPECT_EQ((new setValueCmd_c(doc, &refused))->run(), 0);
    EXPECT_EQ(refused.aborts, 1);
    EXPECT_EQ(refused.freed, 1);
    EXPECT_EQ(manager().getRunningCommand(), nullptr);
}

// A kept command that ends meanwhile (aborted with its document's
// commands, or done) is freed once, when its keeper goes; one that is
// still running stays running; a keeper of no command keeps nothing.
TEST_F(uiCommandFramework, AKeptCommandIsFreedOnlyWhenItsKeeperGoes) {
    uiModelDoc_c* doc = assembly();
    // 0 aborts through the document, 1 finishes with done(), 2 leaves the command running past its
    // keeper.
    for (int how : {0, 1, 2}) {
        SCOPED_TRACE(how);
        probe_s p;
        auto* cmd = new setValueCmd_c(doc, &p);
        ASSERT_EQ(cmd->run(), 1);
        {
            const uiCommandKeeper_c kept(cmd);
            if (how == 0) manager().abortAllRunningCommands(doc, 0);
            if (how == 1) cmd->done();
            EXPECT_EQ(p.freed, 0);
            EXPECT_EQ(manager().getRunningCommand(), how == 2 ? cmd : nullptr);
        }
        EXPECT_EQ(p.freed, how == 2 ? 0 : 1);
        // Only in case 2 is cmd still alive here; in the other two the keeper's end has freed it.
        if (how == 2) cmd->abort();
        EXPECT_EQ(p.freed, 1);
    }
    const uiCommandKeeper_c none(nullptr);
}

TEST_F(uiCommandFramework, AbortingAllCommandsOrThoseOfOneDocument) {
    uiModelDoc_c* a = assembly();
    writeAssembly(L"C:\\work\\other.qmlasm", {});
    uiModelDoc_c* b = open(L"C:\\work\\other.qmlasm");
    probe_s pa, pb1, pb2;
    (new setValueCmd_c(a, &pa))->run();
    (new setValueCmd_c(b, &pb1))->run();
    (new setValueCmd_c(b, &pb2))->run();
    // The answer counts the commands aborted, here the two running in b, while the one in a goes
    // on.
    EXPECT_EQ(manager().abortAllRunningCommands(b, 0), 2);
    EXPECT_EQ(pb1.freed + pb2.freed, 2);
    EXPECT_EQ(pa.freed, 0);
    // Closing a document ends what runs in it.
    am_GetApp()->closeDocument(a);
    EXPECT_EQ(pa.aborts, 1);
    EXPECT_EQ(pa.freed, 1);
}

// The property-page area shows one page; whatever replaces or resets it
// closes the page that was up, which frees its closure.
TEST_F(uiCommandFramework, ThePageAreaShowsOnePageAtATime) {
    startHost();
    LoadLibraryExW(L"qmlroutingdve");
    uiModelDoc_c* doc = assembly();
    int freed = 0;
    // The answer is queued before the loader puts up the page; stay leaves the page open, so
    // askDialog still finds it.
    pageRegistry_c::get().queueAnswer(100, pageAnswer_s{pageAnswer_s::stay, 0});
    dlgLoader_c first(100, L"qmlroutingdve", doc, new countedClosure_c(&freed));
    ASSERT_NE(first.askDialog(), nullptr);
    pageRegistry_c::get().queueAnswer(200, pageAnswer_s{pageAnswer_s::stay, 0});
    dlgLoader_c second(200, L"qmlroutingdve", doc, new countedClosure_c(&freed));
    EXPECT_EQ(first.askDialog(), nullptr);
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(logged("page closed 100 cancel"));
    // Resetting the area closes page 200 without putting another in its place.
    s_DveInit(nullptr, doc);
    EXPECT_EQ(second.askDialog(), nullptr);
    EXPECT_EQ(freed, 2);
    // A page that is answered later closes when the answer arrives.
    pageRegistry_c::get().queueAnswer(300, pageAnswer_s{pageAnswer_s::ok, 0});
    dlgLoader_c third(300, L"qmlroutingdve", doc, new countedClosure_c(&freed));
    ASSERT_NE(third.askDialog(), nullptr);
    // The ok is only delivered with the message queue, which is why the page was still up one line
    // earlier.
    pump();
    EXPECT_EQ(third.askDialog(), nullptr);
    EXPECT_TRUE(logged("page closed 300 ok"));
    // A page still up when its document closes goes with it.
    pageRegistry_c::get().queueAnswer(400, pageAnswer_s{pageAnswer_s::stay, 0});
    dlgLoader_c fourth(400, L"qmlroutingdve", doc, new countedClosure_c(&freed));
    am_GetApp()->closeDocument(doc);
    // One closure for each page: 100 replaced, 200 reset, 300 answered and 400 closed with its
    // document.
    EXPECT_EQ(freed, 4);
}

}  // namespace
