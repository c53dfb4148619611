#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"

class uiModelDoc_c;
class uiUndoObject_c;

// A command of the host's command framework. run() hands it to the host's
// command manager, which keeps it running until it is done or aborted and
// then frees it; a command that never ran belongs to whoever made it.
// Subclasses override the i... hooks.
class QMLAPI uiBaseCommand_c : public CObject {
    DECLARE_DYNAMIC(uiBaseCommand_c)
public:
    explicit uiBaseCommand_c(uiModelDoc_c* doc);
    ~uiBaseCommand_c() override;
    uiBaseCommand_c(const uiBaseCommand_c&) = delete;
    uiBaseCommand_c& operator=(const uiBaseCommand_c&) = delete;

    // Starts the command: it becomes a running command of the host and its
    // iRun hook runs. A refused run (iRun answers 0) aborts the command.
    // Answers what iRun answered. Once run, the command may already be freed
    // when run() returns: callers keep no pointer past a refused run.
    int run();
    // Ends the command: iDone, then the undo object from createUndoObject
    // (if any) is pushed onto the document's undo stack, then the command is
    // freed. Answers the result its done step left (setDoneResult; 1 when
    // it left none), 0 when the command had already ended.
    int done();
    // Ends the command without its result: iAbort, then the command is freed.
    void abort();
    // The Escape key: aborts the command when abortCommandWithESC allows.
    // Answers 1 when the command was aborted.
    int onEscape();

    uiModelDoc_c* getDocument() const { return m_doc; }
    int isRunning() const { return m_running; }
    // The command's states as the host shows them: alternatives can be
    // cycled with Tab; a point-to-surface auto route is shown; 0 idle.
    static constexpr int kHostStateAlternatives = 1969;
    static constexpr int kHostStatePointToSurface = 45633;
    int getCommandState() const { return m_commandState; }
    void setCommandState(int s) { m_commandState = s; }
    // The command tells the host which kind of change it made to sketch
    // entities; what the kinds mean is the host's, named here by the change
    // that reports them. 0 until told; the int is the host's and not used.
    static constexpr int kEntityChangedBySplit = 1;
    static constexpr int kEntityChangedByRepair = 2;
    void setEntityChanged(int kind, int) { m_entityChanged = kind; }
    int getEntityChanged() const { return m_entityChanged; }
    // Name used in the host's log: the run-time class name.
    const char* commandName() const;
    // Runs a hook of the command for the host (a drop, a drag): a command
    // that ends itself inside is freed when the hook returns, so the hook
    // may go on after its own done(). Answers the hook's answer; 0 without
    // running it when the command has ended.
    template <class F> int runHook(F hook) {
        if (m_ended) return 0;
        ++m_hookDepth;
        const int r = hook();
        return leaveHook(r);
    }

    // ---- hooks ----
    virtual int iRun() { return 1; }
    virtual void iAbort() {}
    virtual void iDone() {}
    // The undo object of a command that changed the model; the host owns it
    // once returned. Null: nothing to undo.
    virtual uiUndoObject_c* createUndoObject() { return nullptr; }
    // Whether Escape may abort the command (1 yes).
    virtual int abortCommandWithESC() { return 1; }
    // A key while the command runs; answers 1 when the command used it.
    virtual int onKeyDown(unsigned key, unsigned repeat, unsigned flags) { return 0; }

protected:
    // The answer of done(); the done step of a command whose callers read
    // it sets it.
    void setDoneResult(int r) { m_doneResult = r; }

private:
    friend class uiCommandKeeper_c;
    int leaveHook(int result);
    enum class end_e { none, done, aborted };
    int finish(end_e how);

    uiModelDoc_c* m_doc;
    int m_running = 0;
    int m_commandState = 0;
    int m_entityChanged = 0;
    int m_hookDepth = 0;  // hooks of this command running now
    bool m_ended = false;
    bool m_freeLater = false;  // ended inside its own hook: freed when it returns
    int m_doneResult = 1;
};
