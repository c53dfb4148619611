#pragma once
#include "afx/CObject.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"
#include "afx/CPoint.h"

class uiModelDoc_c;
class uoSelSketchPoint_c;

// The move manipulator of a document: three axes shown at a position while
// components are moved. The move tools make one for the length of a drag
// (uiModelDoc_c's manipulator: getMoveManipulator). Placing it is logged as
// "move manipulator at X Y Z".
class QMLAPI uoAxisManipulator_c : public CObject {
    DECLARE_DYNAMIC(uoAxisManipulator_c)
public:
    explicit uoAxisManipulator_c(uiModelDoc_c* doc);
    ~uoAxisManipulator_c() override;
    uoAxisManipulator_c(const uoAxisManipulator_c&) = delete;
    uoAxisManipulator_c& operator=(const uoAxisManipulator_c&) = delete;

    // The document's move manipulator, or null when none is up.
    static uoAxisManipulator_c* getMoveManipulator(const uiModelDoc_c* doc);
    void getAxes(mgVector_c* x, mgVector_c* y, mgVector_c* z) const;
    void place(const mgPoint_c& at, const mgVector_c& x, const mgVector_c& y, const mgVector_c& z, int);
    const mgPoint_c& getPosition() const { return m_at; }

    // ---- routing settings (a fitting moved along its route line) ----
    // Logged as "move manipulator routing <on>".
    void setRoutingManipulator(int on);
    int isRoutingManipulator() const { return m_routing; }
    // Puts the manipulator on the selected sketch point (the manipulator
    // takes and frees the item); logged as "move manipulator at X Y Z".
    // The ints and the document are the host's.
    void updateAndReset(uoSelSketchPoint_c* sel, int, uiModelDoc_c*);
    // Logged as "move manipulator alignment flipped <flip>".
    void flipManipulatorAlignment(int flip);
    // The rotation rings; logged as "move manipulator rings <shown|hidden>".
    void setRingsVisibility(int visible);
    int areRingsVisible() const { return m_rings; }
    // Only the Z arrow is shown; logged as "move manipulator Z arrow only".
    void onlyShowZArrow();
    int isZArrowOnly() const { return m_zOnly; }
    // ---- the triad at a point ----
    // Moves the manipulator to the point (the selected object, page and int
    // are the host's); logged as "move manipulator at X Y Z".
    void update(void* selected, const mgPoint_c& at, void* page, int);
    // The screen point the manipulator keeps for its drags (the view point
    // over its position), and the last and previous drag points.
    const CPoint& getScreenPoint() const { return m_screen; }
    void setScreenPoint(const CPoint& p) { m_screen = p; }
    void setLastDragPoint(const CPoint& p) { m_lastDrag = p; }
    void setPreviousDragPoint(const CPoint& p) { m_previousDrag = p; }
    const CPoint& getLastDragPoint() const { return m_lastDrag; }
    const CPoint& getPreviousDragPoint() const { return m_previousDrag; }
    // Shows the triad animation; logged as "move manipulator triad shown".
    void animateTriadOn();
    int isTriadAnimated() const { return m_triad; }

private:
    CPoint m_screen;
    CPoint m_lastDrag;
    CPoint m_previousDrag;
    int m_triad = 0;
    int m_routing = 0;
    int m_rings = 1;
    int m_zOnly = 0;
    uiModelDoc_c* m_doc;
    mgPoint_c m_at;
    mgVector_c m_axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};
