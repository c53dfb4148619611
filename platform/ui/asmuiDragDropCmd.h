#pragma once
#include "afx/CString.h"
#include "ui/uiCommand.h"

// The host's command that drags a component file or reference into an
// assembly view and drops it there. It carries the component reference name
// the dropped component is to take (empty: none).
class QMLAPI asmuiDragDropCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(asmuiDragDropCmd_c)
public:
    explicit asmuiDragDropCmd_c(uiModelDoc_c* doc) : uiCommand_c(doc) {}
    virtual void setComprefName(CString name) { m_comprefName = name; }
    virtual CString getComprefName() { return m_comprefName; }

private:
    CString m_comprefName;
};
