#include "ui/dlgLoader.h"
#include "app/hostLog.h"
#include "ui/uiBaseDoc.h"
#include "win/moduleLoader.h"
#include <string>

dlgClosure_c::~dlgClosure_c() = default;

pageRegistry_c& pageRegistry_c::get() {
    static pageRegistry_c r;
    return r;
}

void pageRegistry_c::open(const pageRequest_s& r) {
    auto it = m_pages.find(r.templateId);
    if (it != m_pages.end()) {
        it->second(r);
        return;
    }
    // No page behaviour known: the page keeps its closure until it closes,
    // which in play-back is at once.
    hostLogLine("page closed " + std::to_string(r.templateId));
    delete r.closure;
}

dlgLoader_c::dlgLoader_c(int templateId, const wchar_t* module, uiBaseDoc_c* doc, dlgClosure_c* closure) {
    std::string mod = toUtf8(module ? module : L"");
    if (!GetModuleHandleW(module ? module : L"")) {
        // Without its library the page cannot be built; the closure is the
        // loader's to free then.
        hostLogLine("page not opened " + std::to_string(templateId) + " " + mod + ": page library not loaded");
        delete closure;
        return;
    }
    hostLogLine("page opened " + std::to_string(templateId) + " " + mod + (closure ? " with closure" : ""));
    m_opened = 1;
    pageRegistry_c::get().open(pageRequest_s{templateId, CString(module ? module : L""), doc, closure});
}
