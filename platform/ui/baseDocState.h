#pragma once
#include "ui/uiModelDoc.h"

// State tests of a document as the host's callers name them.
class baseDocState_c {
public:
    static int isOpenedViewOnly(const uiModelDoc_c* d) { return d && d->m_openedViewOnly ? 1 : 0; }
    // A sub-assembly of the document is being edited in its context.
    static int isEditingSubassembly(const uiModelDoc_c* d) { return d && d->m_editDocument ? 1 : 0; }
};
