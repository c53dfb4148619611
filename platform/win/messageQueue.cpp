/*
 * Carries messages to windows by two roads. Posted ones wait in a single first-in, first-out queue
 * until a loop takes and dispatches them; sent ones call the window's WindowProc at once and
 * overtake whatever is queued. A message without a window is dispatched to nobody and answers 0.
 */
#include "win/messageQueue.h"
#include "log/hostLog.h"

#include <string>

namespace {
CWnd* g_focus = nullptr;
}

CWnd::~CWnd() {
    // Clears the focus with its window, so GetFocus never answers a destroyed one.
    if (g_focus == this) g_focus = nullptr;
}
LRESULT CWnd::WindowProc(UINT, WPARAM, LPARAM) {
    return 0;
}
CWnd* CWnd::GetFocus() {
    return g_focus;
}
CWnd* CWnd::SetFocus() {
    CWnd* prev = g_focus;
    g_focus = this;
    hostLogLine("focus set");
    return prev;
}

messageQueue_c& messageQueue_c::get() {
    static messageQueue_c q;
    return q;
}

bool messageQueue_c::pop(MSG* out) {
    if (m_queue.empty()) return false;
    *out = m_queue.front();
    m_queue.pop_front();
    return true;
}

bool messageQueue_c::peek(MSG* out) const {
    if (m_queue.empty()) return false;
    *out = m_queue.front();
    return true;
}

int messageQueue_c::pumpAll() {
    int n = 0;
    MSG m;
    while (pop(&m)) {
        // WM_QUIT stays first in the queue for the loop that owns it.
        if (m.message == WM_QUIT) {
            m_queue.push_front(m);
            break;
        }
        DispatchMessageW(&m);
        ++n;
    }
    return n;
}

int PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Only the low 16 bits are logged as the command: a wp of 0x10064 gives 100.
    if (msg == WM_COMMAND) hostLogLine("command posted " + std::to_string(wp & 0xFFFF));
    else hostLogLine("message posted " + std::to_string(msg));
    messageQueue_c::get().post(MSG{hwnd, msg, wp, lp});
    return 1;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_COMMAND) hostLogLine("command sent " + std::to_string(wp & 0xFFFF));
    else hostLogLine("message sent " + std::to_string(msg));
    return hwnd ? hwnd->WindowProc(msg, wp, lp) : 0;
}

int GetMessageW(MSG* msg, HWND, UINT, UINT) {
    auto& q = messageQueue_c::get();
    // An empty queue asks the idle supplier and then tries again, so a supplier should answer true
    // only after it has posted something.
    while (!q.pop(msg)) {
        if (!q.supplyIdle()) {
            hostLogLine("message loop starved");
            return -1;
        }
    }
    return msg->message == WM_QUIT ? 0 : 1;
}

int PeekMessageW(MSG* msg, HWND, UINT, UINT, UINT remove) {
    auto& q = messageQueue_c::get();
    return remove == PM_REMOVE ? (q.pop(msg) ? 1 : 0) : (q.peek(msg) ? 1 : 0);
}

LRESULT DispatchMessageW(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    return msg->hwnd->WindowProc(msg->message, msg->wParam, msg->lParam);
}

int TranslateMessage(const MSG*) {
    return 0;
}

void PostQuitMessage(int code) {
    // Quit joins the end of the queue, so messages posted earlier are handled first.
    PostMessageW(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0);
}
