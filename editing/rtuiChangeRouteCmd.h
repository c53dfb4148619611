#pragma once
#include "sketch/utStatus.h"
#include "ui/uiCommand.h"

class uiDvePage_c;
class uiModelDoc_c;
class uiRouteFab_c;

// Keeps the change-route page (28501) open while the route sketch is
// edited and hands the end of the edit back to the route document: when
// the command goes it posts command 20601, whose handler runs the route's
// finishing pass. The page's OK or Cancel end the command.
class QMLAPI rtuiChangeRouteCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(rtuiChangeRouteCmd_c)
public:
    // Opens the page with a routeChangeClosure_c of the route.
    rtuiChangeRouteCmd_c(uiModelDoc_c* document, uiRouteFab_c* route);
    // Posts command 20601 to the main window (nothing without one).
    ~rtuiChangeRouteCmd_c() override;

    int iRun() override;
    void iAbort() override;
    void iDone() override;
    // The page is done: the command's own iDone, then a success status, or
    // message 10294 with severity 2 when it failed.
    utStatus_c dialogDone(uiDvePage_c* page, unsigned);
    int isAbortable() const { return m_abortable; }
    uiRouteFab_c* getRouteDocument() const { return m_route; }
    // The page the loader gave while it is up, else null (not owned).
    uiDvePage_c* getPage() const;

private:
    uiRouteFab_c* m_route;  // not owned
    bool m_aborting = false;
    utStatus_c m_status;
    uiModelDoc_c* m_top = nullptr;
    unsigned m_pageSerial = 0;  // the page opened, by its serial (0 none)
    int m_abortable = 1;
};
