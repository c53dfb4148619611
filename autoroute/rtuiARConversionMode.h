#pragma once
#include "ui/uiEntityGetterMode.h"

class uiBaseView_c;
class uoSelectedObj_c;

// The mouse of the auto-route command: a left click accepts the route on
// offer; a right click while a result waits asks for the next alternative
// (Tab), otherwise it is the host's.
class QMLAPI rtuiARConversionMode_c : public uiEntityGetterMode_c {
    DECLARE_DYNAMIC(rtuiARConversionMode_c)
public:
    rtuiARConversionMode_c() = default;

    int onMouseMove(uiBaseView_c* view, int x, int y) override;
    int onLButtonDown(uiBaseView_c* view, int x, int y) override;
    int onRButtonDown(uiBaseView_c* view, int x, int y) override;
    // A construction line of the sketch being edited can be picked, directly
    // or through an end point that nothing else uses.
    int finishPick(uiBaseView_c* view, uoSelectedObj_c* item) override;

    // The connection point or route segment under the last right-button
    // press, as a new selected object the caller owns; null without a press
    // or with nothing there.
    uoSelectedObj_c* createSelectedObjectFromLastRPoint() const;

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
