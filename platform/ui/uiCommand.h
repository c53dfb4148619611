#pragma once
#include "ui/uiBaseCommand.h"

class uiMode_c;

// A command with a mode: the mode takes the view's mouse and keys while the
// command runs and forwards keys to the command. The command owns its mode.
class QMLAPI uiCommand_c : public uiBaseCommand_c {
    DECLARE_DYNAMIC(uiCommand_c)
public:
    // undoListType: which undo list the command's steps go to (0 the
    // document's own).
    uiCommand_c(uiModelDoc_c* doc, uiMode_c* mode = nullptr, int undoListType = 0);
    ~uiCommand_c() override;

    uiMode_c* getMode() const { return m_mode; }
    // Takes ownership; the previous mode is freed.
    void setMode(uiMode_c* mode);
    int undoListType() const { return m_undoListType; }
    // Box selection in the command's mode (on unless a command turns it off).
    int getEnableBoxSelect() const { return m_boxSelect; }
    void setEnableBoxSelect(int on) { m_boxSelect = on ? 1 : 0; }

private:
    uiMode_c* m_mode;
    int m_undoListType;
    int m_boxSelect = 1;
};
