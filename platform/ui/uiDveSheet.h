#pragma once
#include "qmlexport.h"

#include <memory>
#include <vector>

class uiBaseView_c;
class uiDvePage_c;
class uiModelDoc_c;
class uiRouteOutputDlg_c;

// A sheet of property pages of the host's page area.
class QMLAPI uiDveSheet_c {
public:
    // A new sheet (the frame is the host's and not used); the caller owns it
    // until it is shown.
    static uiDveSheet_c* getNewSheet(void* frame);
    // The sheet shown last (the host owns it), or null.
    static uiDveSheet_c* shownSheet();
    ~uiDveSheet_c();
    // Takes ownership of the page.
    void addPage(uiRouteOutputDlg_c* page);
    // Shows the sheet, which the host owns from then on (it replaces the
    // sheet shown before); logged as "page sheet shown <n> pages".
    void initDve(int, uiBaseView_c* view);
    const std::vector<uiRouteOutputDlg_c*>& pages() const { return m_pages; }
    // A new sheet of the document shown at once with the host page (the
    // feature and the ints are the host's); the sheet and the page are the
    // host's from then on. Null when the document has no page area: the
    // page is still the caller's then.
    static uiDveSheet_c* getNewSheet(uiModelDoc_c* doc, uiDvePage_c* page, void* feature, int, int);
    // A host page of the sheet (taken over); shown in its document's page
    // area by initDve, logged as "page opened <id> host".
    void addPage(uiDvePage_c* page);

private:
    uiDveSheet_c() = default;
    std::vector<uiRouteOutputDlg_c*> m_pages;
    std::vector<uiDvePage_c*> m_hostPages;  // owned until shown
};
