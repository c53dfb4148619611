#pragma once
#include "afx/CString.h"
#include "ui/uiCommand.h"

class mgPoint_c;
class uiBaseView_c;

// The host's command that drags a component file or reference into an
// assembly view and drops it there. It carries the component reference name
// the dropped component is to take (empty: none).
class QMLAPI asmuiDragDropCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(asmuiDragDropCmd_c)
public:
    explicit asmuiDragDropCmd_c(uiModelDoc_c* doc) : uiCommand_c(doc) {}
    virtual void setComprefName(CString name) { m_comprefName = name; }
    virtual CString getComprefName() { return m_comprefName; }
    // The dragged data over the view at a model point: 1 when it may be
    // dropped there (any point of an assembly view).
    virtual int onDragOver(uiBaseView_c* view, unsigned keys, const mgPoint_c& point);
    // The drop at a model point: logged as "drag and drop at <x> <y> <z>".
    virtual void onDrop(uiBaseView_c* view, unsigned keys, const mgPoint_c& point);
    // The data the drag carries; the stand-in carries none (null).
    virtual CObject* createDataSource() { return nullptr; }

private:
    CString m_comprefName;
};
