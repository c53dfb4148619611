#pragma once
#include "ui/uiMode.h"

#include <vector>

class moComponent_c;
class uoSelectedObj_c;

// The host's mode that picks entities under the mouse: a left click picks
// the nearest entity of the mode's selection types within a few pixels of
// the click and finishes the pick into the document's selection.
class QMLAPI uiEntityGetterMode_c : public uiMode_c {
    DECLARE_DYNAMIC(uiEntityGetterMode_c)
public:
    // How near, in pixels, a click must be to what it picks.
    static constexpr double kPickTolerance = 5.0;

    explicit uiEntityGetterMode_c(uiBaseCommand_c* cmd = nullptr) : uiMode_c(cmd) {}

    // The selection types a click looks for (uoSelType_e and
    // uoSelType_sketch; a type no entity of the stand-in shows is asked for
    // and finds nothing); by default segments and points.
    void setSelectionTypes(const std::vector<int>& types) { m_types = types; }
    const std::vector<int>& getSelectionTypes() const { return m_types; }

    // The nearest entity of the types at the screen position of the view,
    // as a new selected object the caller owns, or null: sketch points and
    // segments of the sketch being edited in the view's document;
    // connection points, reference axes and edges of its components;
    // segments of every other sketch of the document (the top model's, its
    // parts' and other routes'; construction geometry not shown) and whole
    // sketches, the one being edited too, by any of their segments; and
    // where nothing of these is near, the face or added plane under the
    // click. At equal distance a point goes before a segment, and a segment
    // before its whole sketch.
    static uoSelectedObj_c* getEntityAt(uiBaseView_c* view, int x, int y, const std::vector<int>& types);

    // Finishes a pick: the item goes into the selection of the view's
    // document (answer 1). Construction geometry (a construction line, or a
    // point that only construction lines use) is refused (answer 0) unless
    // it is the line lent to the sketch (sgSketch::setLentLine). The mode
    // takes the item either way.
    virtual int finishPick(uiBaseView_c* view, uoSelectedObj_c* item);

    // A click picks what is under it.
    int onLButtonDown(uiBaseView_c* view, int x, int y) override;

private:
    std::vector<int> m_types;
};
