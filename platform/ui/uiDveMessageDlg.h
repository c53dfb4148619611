#pragma once
#include "ui/uiDvePage.h"

class uiModelDoc_c;

// The host's message page: a page of the property-page area that only
// explains what to do next (its template is the string id of its message).
// It is shown through a page sheet of its document (uiDveSheet_c).
class QMLAPI uiDveMessageDlg_c : public uiDvePage_c {
public:
    // The ints, the command and the block type are the host's.
    uiDveMessageDlg_c(uiModelDoc_c* doc, int stringId, int, int, void* command, int blockType);
    ~uiDveMessageDlg_c() override;
    // 1 when the page is a message page (pages carry no class record).
    static int isMessagePage(const uiDvePage_c* page);
};

// The host's rotate-clip page (mode 1: the clip under the pointer turns
// about its route line).
class QMLAPI uiRotateClipDlg_c : public uiDvePage_c {
public:
    static constexpr int kTemplateId = 37450;
    uiRotateClipDlg_c(uiModelDoc_c* doc, int mode);
    int getMode() const { return m_mode; }

private:
    int m_mode;
};
