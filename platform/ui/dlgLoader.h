#pragma once
#include "afx/CString.h"
#include "ui/dlgClosure.h"
#include <functional>
#include <map>

class uiBaseDoc_c;

// What a page does when it is opened. The page library registers one per
// template id; a script or a test decides the rest.
struct pageRequest_s {
    int templateId;
    CString module;
    uiBaseDoc_c* doc;
    dlgClosure_c* closure;  // handed to the page, which owns it from now on
};
using pageHandler_t = std::function<void(const pageRequest_s&)>;

class QMLAPI pageRegistry_c {
public:
    static pageRegistry_c& get();
    void registerPage(int templateId, pageHandler_t h) { m_pages[templateId] = std::move(h); }
    void unregisterAll() { m_pages.clear(); }
    bool has(int templateId) const { return m_pages.count(templateId) != 0; }
    // Used when no page of that id is registered: the page is shown, keeps
    // the closure and is closed at once (play-back).
    void open(const pageRequest_s& r);

private:
    std::map<int, pageHandler_t> m_pages;
};

// The host's page loader: constructing it opens the page for the document.
class QMLAPI dlgLoader_c {
public:
    dlgLoader_c(int templateId, const wchar_t* module, uiBaseDoc_c* doc, dlgClosure_c* closure);
    int opened() const { return m_opened; }

private:
    int m_opened = 0;
};
