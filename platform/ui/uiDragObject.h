#pragma once
#include "afx/CObject.h"

class moComponent_c;
class uiCommand_c;

// The host's drag object of one component drag: the dragged component and
// the move command that runs it. The two operations called when a drag
// customisation ends are logged as "drag object finished N" and "drag
// object refreshed".
class QMLAPI uiDragObject_c : public CObject {
    DECLARE_DYNAMIC(uiDragObject_c)
public:
    explicit uiDragObject_c(moComponent_c* dragged, uiCommand_c* command = nullptr)
        : m_dragged(dragged), m_command(command) {}
    moComponent_c* getDraggedComponent() const { return m_dragged; }
    uiCommand_c* getCommand() const { return m_command; }
    void finishDrag(int flag);
    void refreshDragged();

private:
    moComponent_c* m_dragged;
    uiCommand_c* m_command;
};
