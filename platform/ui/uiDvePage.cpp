#include "ui/uiDvePage.h"
#include "log/hostLog.h"
#include "ui/dlgClosureHold.h"
#include "ui/uiModelFrame.h"

#include <string>

namespace {
unsigned g_nextSerial = 1;
}

uiDvePage_c::uiDvePage_c(int templateId, const CString& module, uiModelDoc_c* doc, dlgClosure_c* closure)
    : m_templateId(templateId), m_module(module), m_doc(doc), m_closure(closure),
      m_builders(dlgClosureHold_c::isBuilders(closure)), m_serial(g_nextSerial++) {
    dlgClosureHold_c::take(closure);
}

uiDvePage_c::~uiDvePage_c() {
    // A page freed while up (its frame went) closes without a word.
    // A closure of the builder may be gone already when a page outlives the
    // loader call (one on the builder's stack): it is never the page's.
    if (!m_builders) dlgClosureHold_c::drop(m_closure);
    m_closure = nullptr;
    // Messages still queued for the page's window go nowhere.
    messageQueue_c::get().discardFor(this);
}

void uiDvePage_c::onESCHit() {
    if (!m_shown) return;
    hostLogLine("page escaped " + std::to_string(m_templateId));
    close(PAGE_IDCANCEL);
}

void uiDvePage_c::close(int result) {
    if (!m_shown) return;
    m_shown = 0;
    m_result = result == PAGE_IDOK ? PAGE_IDOK : PAGE_IDCANCEL;
    m_closing = 1;
    if (onClose) onClose(*this, m_result);
    m_closing = 0;
    hostLogLine("page closed " + std::to_string(m_templateId) + (m_result == PAGE_IDOK ? " ok" : " cancel"));
    // The page lets go of its closure; a builder that still holds a
    // reference keeps it.
    // A closure of the builder may be gone already when a page outlives the
    // loader call (one on the builder's stack): it is never the page's.
    if (!m_builders) dlgClosureHold_c::drop(m_closure);
    m_closure = nullptr;
    if (m_frame) m_frame->pageClosed(this);
}

void uiDvePage_c::doStepApply() {
    if (!m_moveStepPending) return;
    ++m_movesApplied;
    m_moveStepPending = 0;
    hostLogLine("page " + std::to_string(m_templateId) + " move step " + std::to_string(m_movesApplied) + " applied");
    if (onStepApply) onStepApply(*this);
}

void uiDvePage_c::doStepNew() {
    m_moveStepPending = 0;
    hostLogLine("page " + std::to_string(m_templateId) + " move step new");
}

int uiDvePage_c::PreTranslateMessage(MSG* msg) {
    if (!msg || msg->hwnd != this || msg->message != WM_KEYDOWN) return 0;
    if (msg->wParam == VK_ESCAPE) {
        onESCHit();
        return 1;
    }
    if (msg->wParam == VK_RETURN) {
        close(PAGE_IDOK);
        return 1;
    }
    return 0;
}

LRESULT uiDvePage_c::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (!m_shown) return 0;
    switch (msg) {
    case WM_COMMAND: {
        auto id = static_cast<unsigned>(wp & 0xFFFF);
        if (id == PAGE_IDOK || id == PAGE_IDCANCEL) {
            close(static_cast<int>(id));
            return 1;
        }
        if (onAction) {
            onAction(*this, static_cast<int>(id));
            return 1;
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        if ((wp & 0xFFF0) == SC_CLOSE) {
            close(PAGE_IDCANCEL);
            return 1;
        }
        return 0;
    case WM_CLOSE: close(PAGE_IDCANCEL); return 1;
    case WM_KEYDOWN: {
        MSG m{this, msg, wp, lp};
        return PreTranslateMessage(&m);
    }
    case WM_PAGE_CHOOSE:
        if (onChoose) onChoose(*this, static_cast<int>(wp));
        return 1;
    case WM_PAGE_ACTION:
        if (onAction) onAction(*this, static_cast<int>(wp));
        return 1;
    default:
        if (msg >= 0x8000 && onMessage) {
            onMessage(*this, msg, wp, lp);
            return 1;
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
}
