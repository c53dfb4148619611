/*
 * Hands out one shared notifier while a client is connected, and turns that client's stored answer
 * into the result of a file-name prompt.
 */
#include "app/auAm.h"
#include "log/hostLog.h"

namespace {
int g_connected = 0;
}  // namespace

auAm_c* auAm_c::get() {
    static auAm_c a;
    return g_connected ? &a : nullptr;
}

void auAm_c::setConnected(int connected) {
    g_connected = connected;
}

int auAm_c::PromptForFilenameNotify(int, const CString& proposedPath, int, int) {
    hostLog_c::get().addW(L"automation prompt for file name " + proposedPath.str());
    if (!m_hasAnswer) return 0;
    m_prompted = m_answer;
    // An answer serves one prompt; the next returns 0 until setClientAnswer is called again.
    m_hasAnswer = 0;
    return 1;
}
