#pragma once
#include "ui/uiUndoObject.h"

class moComponent_c;
class uiModelDoc_c;

// The undo step of a route sub-assembly placed in an assembly by a route
// start: undoing takes the component (with its route) out of the assembly
// again, ends the edit of its route sketch and the routing of the document.
class QMLAPI asmRouteCompUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(asmRouteCompUndoObject)
public:
    // doc holds the component; the last argument is the host's and not used.
    asmRouteCompUndoObject(uiModelDoc_c* doc, moComponent_c* comp, const CString& command, const CString& compName,
                           moComponent_c*);

    moComponent_c* getComponent() const { return m_comp; }
    const CString& getComponentName() const { return m_compName; }
    // Logged as "route component removed <name>"; 0 when the component is
    // no longer in an assembly of the document.
    int undo() override;

private:
    uiModelDoc_c* m_doc;
    moComponent_c* m_comp;
    CString m_compName;
};
