/*
 * Holds off undo recording on a document's stack from construction to destruction.
 */
#include "ui/uiUndoNotSupported.h"
#include "app/CAmApp.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

uiUndoNotSupported_c::uiUndoNotSupported_c(uiModelDoc_c* doc, const CString&)
    : m_doc(doc), m_listed(doc && am_HasApp() && am_GetApp()->isOpen(doc)) {
    if (m_doc) m_doc->getUndoStack()->holdNotSupported(1);
}

uiUndoNotSupported_c::~uiUndoNotSupported_c() {
    // The pointer of a listed document may dangle by now, so the application is asked before it is
    // used. One not listed at the start is released without asking.
    if (!m_doc || (m_listed && !am_GetApp()->isOpen(m_doc))) return;
    m_doc->getUndoStack()->holdNotSupported(0);
}
