#pragma once
#include "qmlexport.h"

#include <vector>

class uiDvePage_c;
class uiModelDoc_c;

// The frame around a document's views. Its property-page area shows at most
// one page of the page library at a time.
class QMLAPI uiModelFrame_c {
public:
    explicit uiModelFrame_c(uiModelDoc_c* doc) : m_doc(doc) {}
    ~uiModelFrame_c();
    uiModelFrame_c(const uiModelFrame_c&) = delete;
    uiModelFrame_c& operator=(const uiModelFrame_c&) = delete;

    uiModelDoc_c* getDocument() const { return m_doc; }
    // Locks (1) or unlocks (0) the property-page area; logged on change.
    void lockDVE(int lock);
    int isDVELocked() const { return m_locked; }
    // The page that is up in the area, or null.
    uiDvePage_c* getActiveDVEDialog() const { return m_active; }
    // The page with this serial if it is still up, else null.
    uiDvePage_c* findShownPage(unsigned serial) const;
    // Shows a page (ownership passes to the frame); a page that was up is
    // closed as cancelled first.
    void showPage(uiDvePage_c* page);
    // Resets the area: the page that is up is closed as cancelled. Logged as
    // "property page area reset".
    void resetDVE();

    // Called by a page when it closes: it leaves the area and is freed once
    // nothing runs inside it any more.
    void pageClosed(uiDvePage_c* page);
    // Frees pages that closed earlier.
    void freeClosedPages();

    // Shown (1, as an open document's frame is) or hidden (0).
    void setVisible(int visible) { m_visible = visible ? 1 : 0; }
    int isVisible() const { return m_visible; }

private:
    uiModelDoc_c* m_doc;
    uiDvePage_c* m_active = nullptr;
    std::vector<uiDvePage_c*> m_closed;
    int m_locked = 0;
    int m_visible = 1;
};

// Whether the document's frame is shown: a document with no view made yet
// counts as shown, its frame not yet hidden.
QMLAPI int ui_IsParentFrameVisible(const uiModelDoc_c* doc);
// A document left with no active view (1): activeBrepView answers none, so
// nothing is sent to a view; 0 gives it its view again.
QMLAPI void ui_SetNoActiveView(const uiModelDoc_c* doc, int none);

// Resets the property-page area of the document's frame, closing the page
// that is up. The first argument is the host's (a page to keep; null).
QMLAPI void s_DveInit(void* keep, uiModelDoc_c* doc);
