#include "ui/dlgLoader.h"
#include "log/hostLog.h"
#include "ui/dlgClosureHold.h"
#include "ui/uiBaseDoc.h"
#include "ui/uiBaseView.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "win/moduleLoader.h"

#include <string>

dlgClosure_c::~dlgClosure_c() = default;

pageRegistry_c& pageRegistry_c::get() {
    static pageRegistry_c r;
    return r;
}

void pageRegistry_c::open(const pageRequest_s& r) {
    // The page holds its closure while the handler runs, and lets go of it
    // when it is done, which in play-back is at once.
    dlgClosureHold_c::take(r.closure);
    auto it = m_pages.find(r.templateId);
    if (it != m_pages.end()) it->second(r);
    else hostLogLine("page closed " + std::to_string(r.templateId));
    dlgClosureHold_c::drop(r.closure);
}

void pageRegistry_c::show(uiDvePage_c& page) {
    auto it = m_behaviours.find(page.getTemplateId());
    if (it != m_behaviours.end()) it->second(page);
    else if (m_fallback) m_fallback(page);
    else page.close(PAGE_IDOK);  // play-back: the page is done at once
}

bool pageRegistry_c::takeAnswer(int templateId, pageAnswer_s* out) {
    auto it = m_answers.find(templateId);
    if (it == m_answers.end() || it->second.empty()) return false;
    if (out) *out = it->second.front();
    it->second.pop_front();
    return true;
}

size_t pageRegistry_c::pendingAnswers(int templateId) const {
    auto it = m_answers.find(templateId);
    return it == m_answers.end() ? 0 : it->second.size();
}

void pageRegistry_c::answerOrClose(uiDvePage_c& page) {
    pageAnswer_s a;
    if (takeAnswer(page.getTemplateId(), &a)) postAnswer(page, a);
    else page.close(PAGE_IDOK);
}

void pageRegistry_c::postAnswer(uiDvePage_c& page, const pageAnswer_s& a) {
    switch (a.kind) {
    case pageAnswer_s::ok: PostMessageW(&page, WM_COMMAND, PAGE_IDOK, 0); break;
    case pageAnswer_s::cancel: PostMessageW(&page, WM_COMMAND, PAGE_IDCANCEL, 0); break;
    case pageAnswer_s::escape: PostMessageW(&page, WM_KEYDOWN, VK_ESCAPE, 0); break;
    case pageAnswer_s::closeBox: PostMessageW(&page, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case pageAnswer_s::choose:
        PostMessageW(&page, WM_PAGE_CHOOSE, static_cast<WPARAM>(a.value), 0);
        PostMessageW(&page, WM_COMMAND, PAGE_IDOK, 0);
        break;
    case pageAnswer_s::action: PostMessageW(&page, WM_PAGE_ACTION, static_cast<WPARAM>(a.value), 0); break;
    case pageAnswer_s::stay:
    case pageAnswer_s::pick: break;
    }
}

dlgLoader_c::dlgLoader_c(int templateId, const wchar_t* module, uiBaseDoc_c* doc, dlgClosure_c* closure) : m_doc(doc) {
    std::string mod = toUtf8(module ? module : L"");
    if (!GetModuleHandleW(module ? module : L"")) {
        // Without its library the page cannot be built; the loader lets go of
        // the closure as the page would have (a builder's reference stays).
        hostLogLine("page not opened " + std::to_string(templateId) + " " + mod + ": page library not loaded");
        dlgClosureHold_c::take(closure);
        dlgClosureHold_c::drop(closure);
        return;
    }
    hostLogLine("page opened " + std::to_string(templateId) + " " + mod + (closure ? " with closure" : ""));
    m_opened = 1;
    pageRegistry_c& reg = pageRegistry_c::get();
    if (reg.has(templateId)) {
        reg.open(pageRequest_s{templateId, CString(module ? module : L""), doc, closure});
        return;
    }
    // A page of a model document sits in the property-page area of the
    // document's frame and stays up until it closes.
    uiModelDoc_c* mdoc = doc && doc->IsKindOf(RUNTIME_CLASS(uiModelDoc_c)) ? static_cast<uiModelDoc_c*>(doc) : nullptr;
    uiBaseView_c* view = mdoc ? mdoc->activeBrepView() : nullptr;
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    auto* page = new uiDvePage_c(templateId, CString(module ? module : L""), mdoc, closure);
    if (!frame) {
        // Nowhere to stay up: the page does its work and closes.
        reg.show(*page);
        page->close(PAGE_IDOK);
        delete page;
        return;
    }
    frame->showPage(page);
    m_serial = page->serial();
    reg.show(*page);
}

uiDvePage_c* dlgLoader_c::askDialog() const {
    if (!m_serial || !m_doc || !m_doc->IsKindOf(RUNTIME_CLASS(uiModelDoc_c))) return nullptr;
    uiBaseView_c* view = static_cast<uiModelDoc_c*>(m_doc)->activeBrepView();
    uiModelFrame_c* frame = view ? view->GetParentFrame() : nullptr;
    return frame ? frame->findShownPage(m_serial) : nullptr;
}
