#pragma once
#include "ui/skUndoObject.h"

#include <vector>

class moComponent_c;
class moModel_c;

// The undo step of a part dropped on a route: the route sketch and the
// route's fitting records as they were, and the model's components then;
// undoing puts the sketch back and takes out the components added since.
class QMLAPI uiDropFittingUndoObject_c : public skUndoObject {
    DECLARE_DYNAMIC(uiDropFittingUndoObject_c)
public:
    uiDropFittingUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model, const CString& name);
    // Logged as "component removed <name>" for each component taken out.
    int undo() override;

private:
    moModel_c* m_model;
    std::vector<moComponent_c*> m_before;
};
