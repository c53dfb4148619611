#pragma once
#include "ui/uiMode.h"

class uiBaseView_c;

// The mouse of the auto-route command: a left click accepts the route on
// offer; a right click while a result waits asks for the next alternative
// (Tab), otherwise it is the host's.
class QMLAPI rtuiARConversionMode_c : public uiMode_c {
    DECLARE_DYNAMIC(rtuiARConversionMode_c)
public:
    rtuiARConversionMode_c() = default;

    int onMouseMove(uiBaseView_c* view, int x, int y) override;
    int onLButtonDown(uiBaseView_c* view, int x, int y) override;
    int onRButtonDown(uiBaseView_c* view, int x, int y) override;

    // The view and point of the last right-button press (null and 0, 0 until
    // one happened).
    uiBaseView_c* getLastRightView() const { return m_lastRightView; }
    int getLastRightX() const { return m_lastRightX; }
    int getLastRightY() const { return m_lastRightY; }

private:
    uiBaseView_c* m_lastRightView = nullptr;  // not owned
    int m_lastRightX = 0;
    int m_lastRightY = 0;
};
