#pragma once
#include "ui/uiUndoObject.h"

#include <memory>

class moComponent_c;
class moModel_c;
class uiModelDoc_c;

// The undo step of a route sub-assembly placed in an assembly by a route
// start: undoing takes the component (with its route) out of the assembly
// again, ends the edit of its route sketch and the routing of the document.
// The component the route started at, which the host moved from the
// assembly into the new route sub-assembly, goes back to its place there.
// Its redo puts the route sub-assembly and that component back.
class QMLAPI asmRouteCompUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(asmRouteCompUndoObject)
public:
    // doc holds the component; the last argument is the host's and not used.
    asmRouteCompUndoObject(uiModelDoc_c* doc, moComponent_c* comp, const CString& command, const CString& compName,
                           moComponent_c*);

    // The host's drop of a route start: comp left `from` at `place` for
    // the route sub-assembly routeAsm. The route start's undo step of that
    // sub-assembly takes it up.
    static void noteStartComponent(moModel_c* routeAsm, moComponent_c* comp, moModel_c* from, int place);

    moComponent_c* getComponent() const;
    const CString& getComponentName() const { return m_compName; }
    // Logged as "route component removed <name>"; 0 when the component is
    // no longer in an assembly of the document. The redo step logs "route
    // component restored <name>" and answers 0 when the document closed
    // while the route edit started again.
    int undo() override;
    // The counterpart of the undone step makes it again.
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;

private:
    // The redo's end: the route document active again, the sub-assembly
    // edited and the route sketch in edit, as the start left them. Answers
    // 0 when the edit's start closed the document (a page's wait), which
    // freed this step.
    int resumeRouteEdit(moComponent_c* comp);
    // The route sub-assembly's component, shared by a step and its
    // counterpart: freed with the last of them while it is out of its
    // assembly.
    struct held_s;
    uiModelDoc_c* m_doc;
    std::shared_ptr<held_s> m_held;
    CString m_compName;
    bool m_putsBack = false;
};
