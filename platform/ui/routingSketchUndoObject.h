#pragma once
#include "ui/skUndoObject.h"

class moModel_c;

// The undo step of a route sketch change in a bundle of discrete wires:
// the sketch being edited in the document (with the route's records) as it
// was, for the assembly that holds the route.
class QMLAPI routingSketchUndoObject : public skUndoObject {
    DECLARE_DYNAMIC(routingSketchUndoObject)
public:
    routingSketchUndoObject(uiModelDoc_c* doc, moModel_c* assembly, const CString& name);
    moModel_c* getAssembly() const { return m_assembly; }

private:
    moModel_c* m_assembly;
};
