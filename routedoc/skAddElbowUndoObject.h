#pragma once
#include "ui/skUndoObject.h"

// The undo step "Add Elbow" of a dropped elbow fitted into the route
// sketch: undoing it takes the elbow's fitting (and its component) off the
// arc first, then puts the sketch back.
class QMLAPI skAddElbowUndoObject : public skUndoObject {
    DECLARE_DYNAMIC(skAddElbowUndoObject)
public:
    skAddElbowUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int n, void* list, int last)
        : skUndoObject(doc, sketch, name, n, list, last) {}

    // The arc the step made; -2 until there is one.
    int getArcIndex() const { return m_arcIndex; }
    void setArcIndex(int index) { m_arcIndex = index; }

    // Deletes the elbow fitting on the stored arc (when there is one), then
    // runs the base sketch undo and answers its result.
    int doUndo();
    int undo() override { return doUndo(); }
    // The elbow's component goes with the undo: nothing to make again.
    int isRedoSupported() const override { return 0; }

private:
    int m_arcIndex = -2;
};
