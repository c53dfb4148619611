#pragma once
#include "ui/uiDropFittingUndoObject.h"

// The undo step "Add Elbow" of a dropped elbow fitted into the route
// sketch: undoing it puts the sketch back without the elbow's fitting and
// takes the elbow's component out of its model, kept for the redo, which
// puts both back as the undo found them.
class QMLAPI skAddElbowUndoObject : public uiDropFittingUndoObject_c {
    DECLARE_DYNAMIC(skAddElbowUndoObject)
public:
    // The two ints and the list are the host's and not used.
    skAddElbowUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int, void*, int)
        : uiDropFittingUndoObject_c(doc, sketch, nullptr, name) {}

    // The arc the step made; -2 until there is one.
    int getArcIndex() const { return m_arcIndex; }
    void setArcIndex(int index) { m_arcIndex = index; }

    // With the elbow's fitting still on the stored arc: the sketch back and
    // the elbow out; without it (or before there is an arc) only the sketch
    // back. Answers the sketch undo's result.
    int doUndo();
    int undo() override { return doUndo(); }

private:
    int m_arcIndex = -2;
};
