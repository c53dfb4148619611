#include "ui/uiBaseCommand.h"
#include "log/hostLog.h"
#include "ui/uiCommandManager.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoObject.h"
#include "ui/uiUndoStack.h"
#include "win/messageQueue.h"

#include <string>

IMPLEMENT_DYNAMIC(uiBaseCommand_c, CObject)

uiBaseCommand_c::uiBaseCommand_c(uiModelDoc_c* doc) : m_doc(doc) {}

uiBaseCommand_c::~uiBaseCommand_c() {
    // A running command freed by its maker leaves the host's list first.
    if (m_running) uiCommandManager_c::get().remove(this);
}

const char* uiBaseCommand_c::commandName() const {
    return GetRuntimeClass()->m_lpszClassName;
}

int uiBaseCommand_c::run() {
    if (m_running || m_ended) return 0;
    m_running = 1;
    uiCommandManager_c::get().add(this);
    hostLogLine(std::string("command started ") + commandName());
    ++m_hookDepth;
    int r = iRun();
    --m_hookDepth;
    // The run step may have ended the command itself.
    if (m_ended) {
        if (m_freeLater && m_hookDepth == 0) delete this;
        return r;
    }
    if (!r) abort();
    return r;
}

int uiBaseCommand_c::done() {
    return finish(end_e::done);
}
void uiBaseCommand_c::abort() {
    finish(end_e::aborted);
}

int uiBaseCommand_c::onEscape() {
    if (!m_running || m_ended) return 0;
    // A command may abort itself in its Escape hook; it is freed afterwards.
    ++m_hookDepth;
    const int allowed = abortCommandWithESC();
    if (m_ended) return leaveHook(1);
    --m_hookDepth;
    if (!allowed) return 0;
    abort();
    return 1;
}

int uiBaseCommand_c::leaveHook(int result) {
    --m_hookDepth;
    if (m_ended && m_freeLater && m_hookDepth == 0) delete this;
    return result;
}

int uiBaseCommand_c::finish(end_e how) {
    if (m_ended) return 0;
    m_ended = true;
    ++m_hookDepth;
    if (how == end_e::done) {
        iDone();
        if (uiUndoObject_c* u = createUndoObject()) {
            if (m_doc) m_doc->getUndoStack()->push(u);
            else delete u;
        }
    } else {
        iAbort();
    }
    --m_hookDepth;
    hostLogLine(std::string(how == end_e::done ? "command done " : "command aborted ") + commandName());
    const int result = how == end_e::done ? m_doneResult : 0;
    bool wasRunning = m_running != 0;
    if (wasRunning) {
        uiCommandManager_c::get().remove(this);
        m_running = 0;
    }
    // The host frees the commands it ran; one that ends inside one of its
    // own hooks is freed when the hook returns.
    if (!wasRunning) return result;
    if (m_hookDepth > 0) m_freeLater = true;
    else delete this;
    return result;
}
