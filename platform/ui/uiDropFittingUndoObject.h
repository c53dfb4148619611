#pragma once
#include "ui/skUndoObject.h"

#include <memory>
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
    void setDropped(moComponent_c* comp);
    // Logged as "component removed <name>"; the redo step of a drop puts the
    // component back ("component restored <name>").
    int undo() override;
    uiUndoObject_c* makeCounterpart() override;

private:
    // The dropped component, shared by a step and its counterpart: freed
    // with the last of them while it is out of its model.
    struct held_s;
    moModel_c* m_model;
    std::shared_ptr<held_s> m_held;
    bool m_putsBack = false;  // the redo step: the component goes back in
};
