#pragma once
#include "afx/CObject.h"
#include "afx/CPoint.h"
#include "geom/mgPoint.h"
#include "geom/mgVector.h"

class uiModelDoc_c;
class uoSelSketchPoint_c;
class uoManipulatorProxy_c;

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

    // The document's move manipulator, or null when none is up. A new one
    // becomes it; setMoveManipulator makes one it again (the document
    // decides who frees it).
    static uoAxisManipulator_c* getMoveManipulator(const uiModelDoc_c* doc);
    static void setMoveManipulator(const uiModelDoc_c* doc, uoAxisManipulator_c* m);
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
    int isTriadAnimated() const { return m_triad; }

    // ---- the triad of a drag: handles 1-3 axes, 4-6 translation, 7-9
    // rotation about axis 1-3 ----
    // Logged as "move manipulator triad on".
    void animateTriadOn();
    int isTriadOn() const { return m_triad; }
    // The handle being dragged and the host's two drag flags.
    void setDragFlags(int handleActive, int translating) {
        m_handleActive = handleActive;
        m_translating = translating;
    }
    int isHandleActive() const { return m_handleActive; }
    int isTranslating() const { return m_translating; }
    // The direction the drag moves along (the axis of the handle dragged;
    // zero when none).
    mgVector_c getMoveDirection() const { return m_moveDir; }
    void setMoveDirection(const mgVector_c& d) { m_moveDir = d; }
    // The rotation angle now and at the previous drag step (radians).
    double getCurrentAngle() const { return m_angle; }
    double getPreviousAngle() const { return m_prevAngle; }
    // A drag step turned the triad to this angle: the current angle becomes
    // the previous one.
    void setCurrentAngle(double a) {
        m_prevAngle = m_angle;
        m_angle = a;
    }
    // The colour of part i of the triad (the host's colour numbers).
    unsigned long iGetManipulatorColor(int i) const { return i >= 0 && i < 8 ? m_colours[i] : 0; }
    void setManipulatorColors(const unsigned long colours[8]) {
        for (int i = 0; i < 8; ++i) m_colours[i] = colours[i];
    }
    // The drag is over: the angles start again from 0. Logged as "move
    // manipulator drag ended".
    virtual void onEndDrag(int flag);
    // The proxy the host hands the drag steps to (not owned), or null.
    void setProxy(uoManipulatorProxy_c* proxy) { m_proxy = proxy; }
    uoManipulatorProxy_c* getProxy() const { return m_proxy; }
    // The last and previous drag points (screen).
    long getLastDragX() const { return m_lastDrag.x; }
    long getLastDragY() const { return m_lastDrag.y; }
    long getPreviousDragX() const { return m_previousDrag.x; }
    long getPreviousDragY() const { return m_previousDrag.y; }
    void setDragPoints(long x, long y) {
        m_previousDrag = m_lastDrag;
        m_lastDrag = CPoint(x, y);
    }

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
    int m_handleActive = 0;
    int m_translating = 0;
    mgVector_c m_moveDir;
    double m_angle = 0.0;
    double m_prevAngle = 0.0;
    unsigned long m_colours[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    uoManipulatorProxy_c* m_proxy = nullptr;
};
