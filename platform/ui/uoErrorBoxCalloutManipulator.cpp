/*
 * Shows an error box by registering it with the selection manager of its document, and hands a
 * pick to the route error set on it. The manager's pointer is kept from construction until
 * destruction or detachFromSelection, whichever comes first. The hidden, forced and suspended
 * marks are stored separately and combined only when isShown is asked.
 */
#include "ui/uoErrorBoxCalloutManipulator.h"
#include "log/hostLog.h"
#include "routing/ABaseError.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"

IMPLEMENT_DYNAMIC(uoErrorBoxCalloutManipulator_c, uoManipulator_c)

uoErrorBoxCalloutManipulator_c::uoErrorBoxCalloutManipulator_c(uiModelDoc_c* doc, const void* owner, int,
                                                               const mgPoint_c& origin, const mgPoint_c& at,
                                                               int representation, int, int, int,
                                                               const CString& mainText, const CString& title,
                                                               const CString& fixText, unsigned color, int, int,
                                                               const CString&, int, int, int, int)
    : m_doc(doc), m_owner(owner), m_origin(origin), m_at(at), m_representation(representation), m_main(mainText),
      m_title(title), m_fix(fixText), m_color(color) {
    // Without a document m_selection stays null, and the destructor then has nothing to unregister
    // from.
    if (m_doc) {
        m_selection = m_doc->getSelectionMan();
        m_selection->addManipulator(this);
    }
    hostLogLine("callout shown " + toUtf8(m_title.str()) + ": " + toUtf8(m_main.str()));
}

uoErrorBoxCalloutManipulator_c::~uoErrorBoxCalloutManipulator_c() {
    // Null once detachFromSelection has run, so a manager that already let the callout go is not
    // called again.
    if (m_selection) m_selection->removeManipulator(this);
    hostLogLine("callout removed " + toUtf8(m_main.str()));
}

void uoErrorBoxCalloutManipulator_c::logMark(const char* what) const {
    hostLogLine(std::string("callout ") + what + " " + toUtf8(m_main.str()));
}

int uoErrorBoxCalloutManipulator_c::handlePick() {
    // Logged before the handler runs, because the main text may be gone with the callout
    // afterwards.
    logMark("picked");
    // The handler may replace the callout: nothing of it is read after.
    return m_error ? m_error->doHandleError() : 0;
}

void uoErrorBoxCalloutManipulator_c::setHidden(int hidden) {
    // Any nonzero value becomes 1, so the comparison sees only real changes.
    hidden = hidden ? 1 : 0;
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    logMark(hidden ? "hidden" : "shown again");
}

void uoErrorBoxCalloutManipulator_c::setForced(int forced) {
    // Forcing outweighs hiding but not suspension: hidden 1 and forced 1 give isShown 1, and with
    // suspended 1 as well they give 0.
    forced = forced ? 1 : 0;
    if (forced == m_forced) return;
    m_forced = forced;
    logMark(forced ? "forced" : "no longer forced");
}

void uoErrorBoxCalloutManipulator_c::setSuspended(int suspended) {
    // The other two marks are left as they are, so resuming brings back the state they describe.
    suspended = suspended ? 1 : 0;
    if (suspended == m_suspended) return;
    m_suspended = suspended;
    logMark(suspended ? "suspended" : "resumed");
}
