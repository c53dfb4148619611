#pragma once
#include "ui/uiUndoObject.h"

#include <memory>

class sgSketch;
class sgSketchSnapshot_c;
class uiModelDoc_c;

// The undo step of a change to a sketch: made before the change, it takes a
// snapshot of the sketch; undoing puts the sketch back exactly as it was.
// For a route sketch it also keeps copies of the route's fitting records,
// which name points and lines of the sketch, its junctions, the route
// properties of its entities and its current routing point, and puts them
// back with it, the route's pipe and tube parts and its fixed-length
// records as they were. Those copies are shared: a step keeps the copies of
// the step before it for the records its change left alone, so a long
// session grows with what its steps changed, not with the route's size per
// step.
class QMLAPI skUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(skUndoObject)
public:
    // The two ints and the list are the host's and not used.
    skUndoObject(uiModelDoc_c* doc, sgSketch* sketch, const CString& name, int, void* list, int);
    ~skUndoObject() override;
    skUndoObject(const skUndoObject&) = delete;
    skUndoObject& operator=(const skUndoObject&) = delete;

    uiModelDoc_c* getDocument() const { return m_doc; }
    sgSketch* getSketch() const;
    // 0 when the sketch is gone.
    int undo() override;
    // A sketch step is made again by putting back the sketch as its undo
    // found it: its counterpart holds a copy of the sketch.
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;

protected:
    // The step keeps a copy of the sketch instead of a place in its history
    // (a counterpart outlives the undo that takes the history back).
    void holdCopyOfSketch();

private:
    uiModelDoc_c* m_doc;
    sgSketchSnapshot_c* m_snapshot;
    bool m_routeSketch = false;
    // The route's fitting records, its junctions (a split makes one) and the
    // properties of its entities as they were: the map drops those of
    // entities an undo took away, and their redo needs them back.
    struct routeCopy_s;
    std::shared_ptr<const routeCopy_s> m_copy;
    // A counterpart keeps the copy its step puts back: the route is that
    // copy once the step is undone, and the next step's copy counts its
    // changes from it and shares the rest (the step itself is freed).
    std::shared_ptr<const routeCopy_s> m_putBackBy;
    // The route's current routing point as it was (-1: none); it names a
    // sketch point, whose index a later point may take once undone.
    int m_routingPoint = -1;
    // The frames of a ribbon route as they were.
    struct ribbonCopy_s;
    ribbonCopy_s* m_ribbon = nullptr;
};
