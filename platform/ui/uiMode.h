#pragma once
#include "afx/CObject.h"

class uiBaseCommand_c;
class uiBaseView_c;

// The mode of a running command: the host hands it the view's mouse and key
// events. The base forwards keys to its command and does nothing else.
class QMLAPI uiMode_c : public CObject {
    DECLARE_DYNAMIC(uiMode_c)
public:
    explicit uiMode_c(uiBaseCommand_c* cmd = nullptr) : m_cmd(cmd) {}
    uiBaseCommand_c* getCommand() const { return m_cmd; }
    void setCommand(uiBaseCommand_c* cmd) { m_cmd = cmd; }

    virtual int onKeyDown(unsigned key, unsigned repeat, unsigned flags);
    // Mouse events at a view position (x, y in view pixels); answer 1 when used.
    virtual int onLButtonDown(uiBaseView_c* view, int x, int y) { return 0; }
    virtual int onRButtonDown(uiBaseView_c* view, int x, int y) { return 0; }
    virtual int onMouseMove(uiBaseView_c* view, int x, int y) { return 0; }

private:
    uiBaseCommand_c* m_cmd;
};
