#pragma once
#include "ui/uiUndoObject.h"

class moComponent_c;
class moModel_c;
class skUndoObject;

// The undo step of deleting a clip component of a route: the sketch undo
// of the route sketch that the deletion changed (owned once handed over),
// and the deleted component itself, kept until the step goes; undoing puts
// the route sketch back, then the component into its model.
class QMLAPI asmRoutingClipCompDelUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(asmRoutingClipCompDelUndoObject)
public:
    explicit asmRoutingClipCompDelUndoObject(const CString& name);
    ~asmRoutingClipCompDelUndoObject() override;
    asmRoutingClipCompDelUndoObject(const asmRoutingClipCompDelUndoObject&) = delete;
    asmRoutingClipCompDelUndoObject& operator=(const asmRoutingClipCompDelUndoObject&) = delete;

    // Takes ownership; replaces (and frees) one handed over before.
    void setSketchUndoObj(skUndoObject* undo);
    skUndoObject* getSketchUndoObj() const { return m_sketchUndo; }
    int undo() override;
    // The redo deletes the component again and puts the route sketch back
    // as the undo found it; a step without a sketch undo cannot be redone.
    int isRedoSupported() const override { return m_sketchUndo && m_comp && m_model ? 1 : 0; }
    uiUndoObject_c* makeCounterpart() override;
    // Takes ownership of a component taken out of its model; undo puts it
    // back there (logged as "component restored <name>").
    void keepComponent(moModel_c* model, moComponent_c* comp);

private:
    skUndoObject* m_sketchUndo = nullptr;
    moModel_c* m_model = nullptr;     // not owned
    moComponent_c* m_comp = nullptr;  // owned until undone
};

// What the host hands the route document when a clip component is deleted.
struct asmRoutingClipDeleteContext_s {
    asmRoutingClipCompDelUndoObject* undo = nullptr;
};
