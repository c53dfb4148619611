#pragma once
#include "ui/skUndoObject.h"

class moJunction_c;

// The undo step of a splice placed at a junction of a route sketch: the
// sketch, the route's fitting records and junctions as they were. Without a
// sketch it takes the sketch being edited in the document.
class QMLAPI skRouteSpliceUndoObject : public skUndoObject {
    DECLARE_DYNAMIC(skRouteSpliceUndoObject)
public:
    skRouteSpliceUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int n, void* list, int last);

    // The junction the splice made (its point and name are kept, not the
    // junction, which the undo replaces).
    void setJunction(const moJunction_c* junction);
    int getJunctionPoint() const { return m_junctionPoint; }
    const CString& getJunctionName() const { return m_junctionName; }
    // The base sketch undo; logged as "splice junction taken back <name>"
    // when a junction was recorded.
    int undo() override;

private:
    int m_junctionPoint = -1;
    CString m_junctionName;
};
