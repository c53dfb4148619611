#pragma once
#include "ui/uiUndoObject.h"

class skUndoObject;

// The undo step of deleting a clip component of a route: the sketch undo
// of the route sketch that the deletion changed (owned once handed over);
// undoing puts the route sketch back.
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

private:
    skUndoObject* m_sketchUndo = nullptr;
};

// What the host hands the route document when a clip component is deleted.
struct asmRoutingClipDeleteContext_s {
    asmRoutingClipCompDelUndoObject* undo = nullptr;
};
