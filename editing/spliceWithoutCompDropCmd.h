#pragma once
#include "editing/uiSplitRouteCmd.h"

class moFabricatedRoute_c;
class uiDvePage_c;

// The splice page's command that splits an electrical route segment like the
// splice command, but places no splice part: the new junction is named as
// the page asks and marked as a splice without component. The page learns
// of it by message 0x812E when the command is done.
class QMLAPI spliceWithoutCompDropCmd_c : public uiSplitRouteCmd_c {
    DECLARE_DYNAMIC(spliceWithoutCompDropCmd_c)
public:
    spliceWithoutCompDropCmd_c(uiModelDoc_c* doc, const CString& junctionName, uiDvePage_c* page);
    ~spliceWithoutCompDropCmd_c() override;

    void iAbort() override;
    void iDone() override;
    int isAbortive() const { return 0; }
    int isAbortable() const { return 0; }
    int onStartDrag(uiBaseView_c* view, const mgPoint_c& point) override;
    void onEndDrag(uiBaseView_c* view, const mgPoint_c& point) override;
    void onDynamicHighlight(uiBaseView_c* view, const mgPoint_c& point) override;

    // 1 while the press found a picked entity.
    int isPicked() const { return m_picked; }
    const CString& getJunctionName() const { return m_name; }

private:
    uiDvePage_c* m_page;  // not owned
    CString m_name;
    moFabricatedRoute_c* m_route;
    int m_picked = 0;
};
