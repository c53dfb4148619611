#pragma once
#include "qmlexport.h"

#include <cstdint>
#include <deque>
#include <functional>

using UINT = unsigned;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT HTCLOSE = 20;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;

// A window of the stand-in host: receives messages through WindowProc.
class CMenu;

class QMLAPI CWnd {
public:
    virtual ~CWnd();
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    // The window's menu bar; none unless the window has one.
    virtual CMenu* GetMenu() { return nullptr; }
    // Keyboard focus, as the host last gave it.
    static CWnd* GetFocus();
    CWnd* SetFocus();
};
using HWND = CWnd*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The host's posted-message queue. Nested message loops take their messages
// from it; a test or script bounds them so a loop that never ends fails
// instead of hanging.
class QMLAPI messageQueue_c {
public:
    static messageQueue_c& get();
    void post(const MSG& m) { m_queue.push_back(m); }
    bool empty() const { return m_queue.empty(); }
    size_t size() const { return m_queue.size(); }
    bool pop(MSG* out);
    bool peek(MSG* out) const;
    void clear() { m_queue.clear(); }
    // Drops the messages addressed to a window that is going away, as the
    // system does for a destroyed window. Answers how many were dropped.
    size_t discardFor(const CWnd* w) {
        size_t before = m_queue.size();
        std::erase_if(m_queue, [w](const MSG& m) { return m.hwnd == w; });
        return before - m_queue.size();
    }
    // Called when a loop finds the queue empty: a script or test may post
    // what a person would do next. Answers false when it has nothing more.
    void setIdleSupplier(std::function<bool()> f) { m_idle = std::move(f); }
    bool supplyIdle() { return m_idle ? m_idle() : false; }
    // Greatest number of messages one nested loop may take; 0 is unbounded.
    void setLoopBound(int n) { m_bound = n; }
    int loopBound() const { return m_bound; }
    // Dispatches queued messages until the queue is empty (the main loop).
    int pumpAll();

private:
    std::deque<MSG> m_queue;
    std::function<bool()> m_idle;
    int m_bound = 10000;
};

QMLAPI int PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
QMLAPI LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Answers 1 for a message, 0 for WM_QUIT, -1 when the queue is empty and
// nothing more will come (where Windows would wait forever).
QMLAPI int GetMessageW(MSG* msg, HWND hwnd, UINT first, UINT last);
QMLAPI int PeekMessageW(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
QMLAPI LRESULT DispatchMessageW(const MSG* msg);
QMLAPI int TranslateMessage(const MSG* msg);
QMLAPI void PostQuitMessage(int code);
