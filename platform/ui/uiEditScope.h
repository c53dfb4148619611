#pragma once
#include "qmlexport.h"

class moComponent_c;

// What a document is to edit in place: a component (a chain component seen
// from the document's top) whose model becomes the edit target, or the
// document's own component for its own model. Not owned.
class QMLAPI uiEditScope_c {
public:
    explicit uiEditScope_c(moComponent_c* comp) : m_comp(comp) {}
    moComponent_c* getComponent() const { return m_comp; }

private:
    moComponent_c* m_comp;
};
