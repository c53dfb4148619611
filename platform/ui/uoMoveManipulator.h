#pragma once
#include "geom/mgPoint.h"
#include "geom/mgUnitVector.h"
#include "geom/mgXform.h"
#include "ui/uoAxisManipulator.h"
#include "ui/uoManipulator.h"

#include <vector>

class moComponent_c;
class uiBaseView_c;
class uiDvePage_c;
class uiModelDoc_c;
class uiMoveManipulatorProxy_c;

// A triad manipulator that sits on a point of its own (not the document's
// one move manipulator): three arrows (handles 1 to 3), three planes (4 to
// 6) and three rings (7 about the third axis, 8 about the first, 9 about
// the second). A drag runs beginDrag, updateDrag per step, then onEndDrag.
// Showing or hiding it is logged "triad manipulator shown|hidden", each
// drag step "triad manipulator handle H step".
class QMLAPI uoMoveManipulator_c : public uoAxisManipulator_c {
    DECLARE_DYNAMIC(uoMoveManipulator_c)
public:
    // The axes default to the global ones where null.
    uoMoveManipulator_c(uiModelDoc_c* doc, const mgPoint_c& origin, double size, const mgUnitVector_c* first,
                        const mgUnitVector_c* second, const mgUnitVector_c* third);
    ~uoMoveManipulator_c() override;

    uiModelDoc_c* getDocument() const { return m_document; }
    // Where the triad sits (its own place, not the document's move
    // manipulator's).
    const mgPoint_c& getPosition() const { return m_position; }
    // The live triad manipulators of a document, oldest first.
    static std::vector<uoMoveManipulator_c*> ofDocument(const uiModelDoc_c* doc);
    double getSize() const { return m_size; }
    const mgPoint_c& getOrigin() const { return m_origin; }

    // ---- the triad ----
    void getTriad(mgUnitVector_c* first, mgUnitVector_c* second, mgUnitVector_c* third) const;
    // The int is the host's redraw flag.
    void setTriad(const mgUnitVector_c& first, const mgUnitVector_c& second, const mgUnitVector_c& third, int);
    void updatePosition(const mgPoint_c& at, const mgUnitVector_c& first, const mgUnitVector_c& second,
                        const mgUnitVector_c& third, int);
    void removeTriad() { m_triadOn = 0; }
    void animateTriadOn() { m_triadOn = 1; }
    int isTriadOn() const { return m_triadOn; }
    void setVisibility(int visible);
    int getVisibility() const { return m_visible; }
    void setUseDefaultRuler(bool on) { m_defaultRuler = on ? 1 : 0; }
    int getUseDefaultRuler() const { return m_defaultRuler; }

    // ---- the drag under way ----
    // The handle taken and where the pointer went down; rotation mode is on
    // for the rings.
    virtual void beginDrag(int handle, const mgPoint_c& cursor);
    virtual int updateDrag(int handle, void* uoHandle, const mgPoint_c& cursor);
    void onEndDrag(int) override;
    int getActiveAxis() const { return m_activeAxis; }
    int isRotationMode() const { return m_rotationMode; }
    // The direction of the handle's arrow or ring axis.
    mgUnitVector_c getMoveDirection() const;
    // The drag's origin (the position when the drag began).
    const mgPoint_c& getDragOrigin() const { return m_dragOrigin; }
    const mgPoint_c& getCursorPoint() const { return m_cursor; }
    void setCursorPoint(const mgPoint_c& p) { m_cursor = p; }
    const mgPoint_c& getLastDragPoint() const { return m_lastDrag; }
    void setLastDragPoint(const mgPoint_c& p) { m_lastDrag = p; }
    const mgPoint_c& getPreviousDragPoint() const { return m_prevDrag; }
    void setPreviousDragPoint(const mgPoint_c& p) { m_prevDrag = p; }
    double getPreviousAngle() const { return m_prevAngle; }
    double getCurrentAngle() const { return m_curAngle; }
    void setAngles(double previous, double current) {
        m_prevAngle = previous;
        m_curAngle = current;
    }
    // The custom sweep of the ring graphic, 0 when none.
    double getCustomSweepAngle() const { return 0.0; }
    // The ring's sweep in degrees as last drawn.
    double getSweepAngle() const { return m_sweep; }
    void setSweepAngle(double degrees) { m_sweep = degrees; }
    void setHandleActive(int active, int planeWithLeftButton) {
        m_handleActive = active;
        m_planeLeft = planeWithLeftButton;
    }
    int isHandleActive() const { return m_handleActive; }
    // Whether the handle dragged is a plane (4 to 6) taken with the left
    // button down.
    int isPlaneDraggedWithLeftButton() const { return m_planeLeft; }
    // The view the manipulator is worked in (null: none given yet).
    uiBaseView_c* getView() const { return m_view; }
    void setView(uiBaseView_c* view) { m_view = view; }

    uiMoveManipulatorProxy_c* getProxy() const { return m_proxy; }
    void setProxy(uiMoveManipulatorProxy_c* proxy) { m_proxy = proxy; }
    // The page that moves with the manipulator in steps (null: none).
    uiDvePage_c* getProxyDialog() const { return m_proxyDialog; }
    void setProxyDialog(uiDvePage_c* page) { m_proxyDialog = page; }
    // The component the manipulator moves (null: none) and the transform
    // the manipulator took from it.
    moComponent_c* getComponent() const { return m_component; }
    void setComponent(moComponent_c* comp) { m_component = comp; }
    const mgXform_c& getTransform() const { return m_xform; }
    void setTransform(const mgXform_c& x) { m_xform = x; }
    // A new step of the drag starts from where the manipulator stands: the
    // drag origin is its position, the last and previous drag points the
    // cursor.
    void updateDragPoints();
    // A rotation drag's step that did not come on its ring (handle 0 while
    // the pointer is off the handles): the drag goes on from where the
    // pointer is now, on the ring's plane through the manipulator's
    // position; the last and previous drag points are the cursor.
    void updateDragOrigin(int handle);

    // Kinds of manipulator the host asks about.
    virtual int isRibbonCablePathManipulator() const { return 0; }
    virtual int isExplodeManipulator() const { return 0; }
    virtual int isEditManipulator() const { return 0; }

private:
    uiModelDoc_c* m_document;
    mgPoint_c m_origin;
    mgPoint_c m_position;
    double m_size;
    mgUnitVector_c m_triad[3];
    int m_triadOn = 1;
    int m_visible = 1;
    int m_defaultRuler = 0;
    int m_activeAxis = 0;
    int m_rotationMode = 0;
    int m_handleActive = 0;
    int m_planeLeft = 0;
    mgPoint_c m_dragOrigin, m_cursor, m_lastDrag, m_prevDrag;
    double m_prevAngle = 0.0, m_curAngle = 0.0, m_sweep = 0.0;
    uiMoveManipulatorProxy_c* m_proxy = nullptr;  // owned
    uiBaseView_c* m_view = nullptr;               // not owned
    uiDvePage_c* m_proxyDialog = nullptr;         // not owned
    moComponent_c* m_component = nullptr;         // not owned
    mgXform_c m_xform;
    // Neighbours in the list of live triads (creation order).
    uoMoveManipulator_c* m_prevLive = nullptr;
    uoMoveManipulator_c* m_nextLive = nullptr;
};

// The drag proxy of a triad manipulator: its steps pass through it.
class QMLAPI uiMoveManipulatorProxy_c : public uoManipulatorProxy_c {
public:
    explicit uiMoveManipulatorProxy_c(uoMoveManipulator_c* manipulator, long value = 0)
        : m_manipulator(manipulator), m_value(value) {}
    uoMoveManipulator_c* getManipulator() const { return m_manipulator; }
    void setManipulator(uoMoveManipulator_c* m) { m_manipulator = m; }
    long getValue() const { return m_value; }
    // A drag step and a press without drag; the press ends with no handle
    // active.
    virtual void onUpdateDrag(int handle, const mgPoint_c& cursor);
    virtual void onEndNoDrag();

private:
    uoMoveManipulator_c* m_manipulator;  // not owned
    long m_value;
};
