#pragma once
#include "ui/skUndoObject.h"

#include <vector>

class moComponent_c;
class moModel_c;

// The undo step of a part dropped on a route: the route sketch and the
// route's fitting records as they were; undoing puts them back and takes
// the dropped component out of the model (parts a rebuild made since are
// the rebuild's to remove).
class QMLAPI uiDropFittingUndoObject_c : public skUndoObject {
    DECLARE_DYNAMIC(uiDropFittingUndoObject_c)
public:
    uiDropFittingUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model, const CString& name);
    // The component the drop put into the model.
    void setDropped(moComponent_c* comp) { m_dropped = comp; }
    // Logged as "component removed <name>".
    int undo() override;

private:
    moModel_c* m_model;
    moComponent_c* m_dropped = nullptr;
};
