#include "ui/uiUndoNotSupported.h"
#include "ui/uiModelDoc.h"
#include "ui/uiUndoStack.h"

uiUndoNotSupported_c::uiUndoNotSupported_c(uiModelDoc_c* doc, const CString&) : m_doc(doc) {
    if (m_doc) m_doc->getUndoStack()->holdNotSupported(1);
}

uiUndoNotSupported_c::~uiUndoNotSupported_c() {
    if (m_doc) m_doc->getUndoStack()->holdNotSupported(0);
}
