#pragma once
#include "ui/skUndoObject.h"

#include <memory>

class moFabricatedRoute_c;
class moModel_c;

// The undo step of the connection points command. Besides the route sketch
// and the records its base keeps, it holds the route's parts that went with
// the stubs a removal deleted: a pipe or tube on a deleted line has nothing
// left to lie on, so the route takes it off with the line instead of
// keeping it until the next rebuild. The undo puts those parts back, in the
// route's and the assemblies' order, and its redo takes them off again; a
// step and its counterpart share them, and free them with the last of them
// while they are off.
class QMLAPI rtuCpointsUndoObject_c : public skUndoObject {
public:
    // top: the model whose folders may list the route's parts.
    rtuCpointsUndoObject_c(uiModelDoc_c* doc, moFabricatedRoute_c* route, moModel_c* top, const CString& name);
    ~rtuCpointsUndoObject_c() override;
    rtuCpointsUndoObject_c(const rtuCpointsUndoObject_c&) = delete;
    rtuCpointsUndoObject_c& operator=(const rtuCpointsUndoObject_c&) = delete;

    // Takes the route's pipes and tubes that lie on a deleted segment off
    // the route, each component with them unless another record of the
    // route still uses it. Answers how many records went.
    int takeOffPartsOfDeletedSegments();
    int undo() override;
    uiUndoObject_c* makeCounterpart() override;

private:
    struct held_s;
    void takeOff();
    void putBack();
    moFabricatedRoute_c* m_route;  // not owned
    moModel_c* m_top;              // not owned
    std::shared_ptr<held_s> m_held;
};
