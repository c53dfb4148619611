#pragma once
#include "afx/CString.h"

class uiModelDoc_c;

// Held by an operation whose inner steps must not become undo steps of
// their own: while it lives, steps pushed on the document's undo list are
// not recorded (uiUndoStack_c::holdNotSupported). The name is the host's.
class QMLAPI uiUndoNotSupported_c {
public:
    uiUndoNotSupported_c(uiModelDoc_c* doc, const CString& name);
    ~uiUndoNotSupported_c();
    uiUndoNotSupported_c(const uiUndoNotSupported_c&) = delete;
    uiUndoNotSupported_c& operator=(const uiUndoNotSupported_c&) = delete;

private:
    uiModelDoc_c* m_doc;
    // Whether the host listed the document when held: one that a page's
    // wait closed meanwhile is not touched on letting go.
    bool m_listed;
};
