#pragma once
#include "afx/CString.h"
#include "ui/dlgClosure.h"

#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class uiBaseDoc_c;
class uiDvePage_c;

// What a page does when it is opened. The page library registers one per
// template id; a script or a test decides the rest.
struct pageRequest_s {
    int templateId;
    CString module;
    uiBaseDoc_c* doc;
    dlgClosure_c* closure;  // held for the page while the handler runs
};
using pageHandler_t = std::function<void(const pageRequest_s&)>;
// A page's behaviour: called with the page object just shown; the page holds
// its closure. The behaviour may close the page at once or leave it up.
using pageBehaviour_t = std::function<void(uiDvePage_c&)>;

// A scripted answer to a page: what the person does once the page is up.
// The answers are posted to the page's window when it opens, so a caller
// that waits for the page sees them arrive through its message loop.
struct pageAnswer_s {
    enum kind_e {
        ok,        // the OK button
        cancel,    // the Cancel button
        escape,    // the Escape key
        closeBox,  // the close box of the page's window (SC_CLOSE)
        choose,    // picks item `value` (1-based) of the page's list, then OK
        action,    // the page's own action `value`, the page stays up
        stay,      // nothing: the page stays up until something closes it
        pick,      // picks `names` in the graphics area for the page (what a
                   // name stands for is the page's); the page stays up
    };
    pageAnswer_s(kind_e k = ok, int v = 0, std::vector<CString> n = {}) : kind(k), value(v), names(std::move(n)) {}
    kind_e kind;
    int value;
    std::vector<CString> names;
};

class QMLAPI pageRegistry_c {
public:
    static pageRegistry_c& get();
    // A handler that takes the page over completely: it does its work while
    // it runs; the closure is held for it meanwhile and let go of afterwards
    // (dlgClosureHold_c), so the handler never frees it.
    void registerPage(int templateId, pageHandler_t h) { m_pages[templateId] = std::move(h); }
    // The page library's behaviour for a template; the fallback serves the
    // templates without one of their own.
    void registerBehaviour(int templateId, pageBehaviour_t b) { m_behaviours[templateId] = std::move(b); }
    void setFallbackBehaviour(pageBehaviour_t b) { m_fallback = std::move(b); }
    void unregisterAll() {
        m_pages.clear();
        m_behaviours.clear();
        m_fallback = nullptr;
    }
    bool has(int templateId) const { return m_pages.count(templateId) != 0; }
    // Runs the handler registered for the page's id, holding the closure
    // around it; without one the page closes at once (play-back).
    void open(const pageRequest_s& r);
    // Shows a page object: its behaviour runs; without one the page closes
    // at once (play-back).
    void show(uiDvePage_c& page);

    // Scripted answers, per template id, taken in order by the pages that
    // open. Without one a page does its play-back default.
    void queueAnswer(int templateId, pageAnswer_s a) { m_answers[templateId].push_back(a); }
    bool takeAnswer(int templateId, pageAnswer_s* out);
    size_t pendingAnswers(int templateId) const;
    void clearAnswers() { m_answers.clear(); }
    // Posts the messages of an answer to the page's window.
    static void postAnswer(uiDvePage_c& page, const pageAnswer_s& a);
    // The page's own queued answer posted to it; without one it closes
    // with OK, as in play-back.
    void answerOrClose(uiDvePage_c& page);

private:
    std::map<int, pageHandler_t> m_pages;
    std::map<int, pageBehaviour_t> m_behaviours;
    pageBehaviour_t m_fallback;
    std::map<int, std::deque<pageAnswer_s>> m_answers;
};

// The host's page loader: constructing it opens the page for the document.
// A page of a model document is shown in the property-page area of the
// document's frame and stays up until it closes; askDialog gives it while
// it is up.
class QMLAPI dlgLoader_c {
public:
    dlgLoader_c(int templateId, const wchar_t* module, uiBaseDoc_c* doc, dlgClosure_c* closure);
    int opened() const { return m_opened; }
    // The page object while it is up, else null.
    uiDvePage_c* askDialog() const;

private:
    int m_opened = 0;
    uiBaseDoc_c* m_doc = nullptr;
    unsigned m_serial = 0;
};
