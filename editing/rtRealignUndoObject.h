#pragma once
#include "geom/mgPoint.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moJunction.h"
#include "ui/uiUndoObject.h"

#include <map>
#include <memory>
#include <utility>

class moFabricatedRoute_c;
class uiComponentMoveUndoObject_c;

// The undo step of a realigned fitting: the fitting's placement and the
// route sketch (a move step), and what the realignment changed in the
// route: its route properties and junctions, and the rotated-reducer error
// at the fitting's point. Its redo makes the realignment again.
class QMLAPI rtRealignUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(rtRealignUndoObject_c)
public:
    // Takes the move step; the route's state at the point (a sketch point
    // id) is noted now.
    rtRealignUndoObject_c(uiComponentMoveUndoObject_c* move, moFabricatedRoute_c* route, unsigned pointId,
                          const mgPoint_c& at);
    ~rtRealignUndoObject_c() override;
    int undo() override;
    int redo() override { return undo(); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;
    // The fitting turned, the sketch changed, or the route's state differs.
    int changedAnything() const;

private:
    bool hasReducerError() const;
    std::unique_ptr<uiUndoObject_c> m_move;
    moFabricatedRoute_c* m_route;
    unsigned m_pointId;
    mgPoint_c m_at;
    std::map<std::pair<int, int>, moBaseRouteProperty_c> m_properties;
    std::map<int, moJunction_c> m_junctions;
    bool m_reducerError = false;
};
