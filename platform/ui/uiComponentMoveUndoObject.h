#pragma once
#include "geom/mgXform.h"
#include "ui/uiUndoObject.h"

#include <utility>
#include <vector>

class moComponent_c;
class moModel_c;
class skUndoObject;
class sgSketch;
class sgSketchSnapshot_c;
class uiModelDoc_c;

// The undo step of one component drag of the move tools: the route sketch
// as it was (with the route's fitting records) and the placements of the
// components of the models the drag could move.
class QMLAPI uiComponentMoveUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(uiComponentMoveUndoObject_c)
public:
    // sketch may be null; the models' components are remembered.
    uiComponentMoveUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, const std::vector<moModel_c*>& models);
    ~uiComponentMoveUndoObject_c() override;
    int undo() override;
    // Whether the drag changed anything it would undo: a component placed
    // elsewhere or the sketch changed.
    int changedAnything() const;

private:
    skUndoObject* m_sketch = nullptr;
    sgSketchSnapshot_c* m_watch = nullptr;
    std::vector<moModel_c*> m_models;
    std::vector<std::pair<moComponent_c*, mgXform_c>> m_placements;
};
