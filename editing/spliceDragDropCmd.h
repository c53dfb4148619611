#pragma once
#include "afx/CString.h"
#include "ui/asmuiDragDropCmd.h"

class uiDvePage_c;

// The splice page's drag and drop of a splice part: the host's drop, which
// cannot be aborted while it runs; the page learns of the drop by message
// 0x8122.
class QMLAPI spliceDragDropCmd_c : public asmuiDragDropCmd_c {
    DECLARE_DYNAMIC(spliceDragDropCmd_c)
public:
    // The text is not kept (the page sets the part with setSpliceCompPath).
    spliceDragDropCmd_c(uiModelDoc_c* doc, const CString& text, uiDvePage_c* page);
    ~spliceDragDropCmd_c() override;

    int isAbortive() const { return 0; }
    virtual int isAbortable() { return m_abortable; }
    // Enabled only in the state 0.
    virtual int isEnabled(int state) { return state == 0 ? 1 : 0; }
    virtual void iDoOkIfNecessary() {}
    virtual void setIsAbortable(int f) { m_abortable = f; }
    virtual int getIsSnapPtOnSketchSeg() { return m_snapOnSegment; }
    virtual void setIsSnapPtOnSketchSeg(int f) { m_snapOnSegment = f; }
    int onDragOver(uiBaseView_c* view, unsigned long keys, const CPoint& point) override;
    // Logged as "drag and drop at <x> <y> <z>" (the model point under the
    // cursor) before the host's drop.
    int onDrop(uiBaseView_c* view, unsigned long keys, const CPoint& point) override;
    void createDataSource(uiModelDoc_c* doc) override;

    CString getSpliceCompPath() { return m_path; }
    void setSpliceCompPath(CString path) { m_path = path; }
    CString getCompRefName() { return m_refName; }
    // The dropped splice takes the name as its component reference.
    void setCompRefName(CString name);

private:
    uiDvePage_c* m_page;  // not owned
    CString m_path;
    CString m_refName;
    int m_abortable = 1;
    int m_snapOnSegment = 0;
};
