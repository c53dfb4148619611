#pragma once
#include "ui/uiModelDoc.h"

class modelDocInterface_c {
public:
    static moModel_c* getModel(const uiModelDoc_c* d) { return d ? d->getModel() : nullptr; }
    // The document of the sub-assembly being edited in context, or null.
    static uiModelDoc_c* getEditDocument(const uiModelDoc_c* d) { return d ? d->m_editDocument : nullptr; }
    // The property page that is up in the document's frame, or null.
    static uiDvePage_c* getDVEDialog(uiModelDoc_c* d) { return d ? d->activeDvePage() : nullptr; }
};
