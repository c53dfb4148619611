#pragma once
#include "pagedata/routePageIds.h"
#include "ui/uiDvePage.h"

class rtuiRepairRouteCmd_c;

// The message page of the repair command (template 2617): Next (5725) and
// Back (5726) step through the candidates of the running repair command,
// OK applies them. Deleting the page aborts a running segment getter: it
// picks for this page and has nothing to pick for once the page is gone. Next and Back are enabled only when there are
// at least two candidates in all. Logged as "page 2617 next and back enabled 1|0".
class QMLAPI rtuiRepairRouteMessageDve_c : public uiDvePage_c {
public:
    static constexpr int kTemplate = kPageRepairMessage;
    static constexpr unsigned kNextButton = 5725;
    static constexpr unsigned kBackButton = 5726;

    // messageId: the string shown on the page; the two ints and the last
    // are the host's.
    rtuiRepairRouteMessageDve_c(uiModelDoc_c* doc, int messageId, int, int, rtuiRepairRouteCmd_c* cmd, int);
    ~rtuiRepairRouteMessageDve_c() override;

    int getTemplateID() const { return kTemplate; }
    CString getDefaultTitle() const;
    int getMessageId() const { return m_messageId; }
    // Adds the page's buttons to the sheet's manager and enables Next and
    // Back as the running repair command's candidates allow.
    void registerSheetButtons(uiDveSheetButtonManager_c& manager);
    int areNextAndBackEnabled() const { return m_stepping; }
    // The running repair command's next and previous candidate; 1.
    int doOnNext();
    int doOnBack();
    // OK: the running repair command applies its choices; answers 0.
    int doOnOk();

private:
    int m_messageId;
    int m_stepping = 0;
};
