#pragma once
#include "afx/CString.h"
#include "win/messageQueue.h"

#include <functional>
#include <map>
#include <vector>

class CObject;
class dlgClosure_c;
class uiModelDoc_c;
class uiModelFrame_c;

// Messages a page's window understands besides the host's own: what a
// person does on the page, as a script or test posts it.
constexpr UINT WM_PAGE_CHOOSE = 0x8001;  // wParam: 1-based item of the page's list
constexpr UINT WM_PAGE_ACTION = 0x8002;  // wParam: the page's own action id
// Command ids of a page's buttons.
constexpr unsigned PAGE_IDOK = 1;
constexpr unsigned PAGE_IDCANCEL = 2;

// The buttons a page adds to its property sheet, by the host's button kind,
// in the order added. The text and the int are the host's; the stand-in
// keeps only the kinds.
class QMLAPI uiDveSheetButtonManager_c {
public:
    void addButton(int kind, const wchar_t*, int) { m_kinds.push_back(kind); }
    const std::vector<int>& getButtonKinds() const { return m_kinds; }

private:
    std::vector<int> m_kinds;
};

// A property page shown in the property-page area of a document's frame,
// built by dlgLoader_c from the page library. The page holds its closure
// from the moment it is opened and lets go of it when it closes
// (dlgClosureHold_c: a counted closure loses the page's reference, any
// other is freed). What the page does
// with the user's actions is the page library's: it sets the page's handlers.
class QMLAPI uiDvePage_c : public CWnd {
public:
    uiDvePage_c(int templateId, const CString& module, uiModelDoc_c* doc, dlgClosure_c* closure);
    ~uiDvePage_c() override;
    uiDvePage_c(const uiDvePage_c&) = delete;
    uiDvePage_c& operator=(const uiDvePage_c&) = delete;

    int getTemplateId() const { return m_templateId; }
    // Pages of the page library name their template by number.
    // A page may name its template by name instead (an add-in's page).
    int isTemplateByNumber() const { return m_templateName.IsEmpty() ? 1 : 0; }
    const CString& getTemplateName() const { return m_templateName; }
    void setTemplateName(const CString& n) { m_templateName = n; }
    // A page an add-in made through the host's API, with its default title.
    int isAPIPage2() const { return m_apiPage; }
    const CString& getDefaultTitle() const { return m_defaultTitle; }
    void setAPIPage(const CString& defaultTitle) {
        m_apiPage = 1;
        m_defaultTitle = defaultTitle;
    }
    const CString& getModule() const { return m_module; }
    uiModelDoc_c* getDocument() const { return m_doc; }
    dlgClosure_c* getClosure() const { return m_closure; }
    // A number no other page of this process has.
    unsigned serial() const { return m_serial; }
    // 1 while the page is up.
    int isShown() const { return m_shown; }
    // 1 while the page is being closed (its close handler runs).
    int isClosing() const { return m_closing; }
    // How it closed: PAGE_IDOK, PAGE_IDCANCEL, or 0 while it is up.
    int getResult() const { return m_result; }

    // Dismissed as by the Escape key: the page closes as cancelled.
    void onESCHit();
    // Closes the page with a result (PAGE_IDOK or PAGE_IDCANCEL): logged as
    // "page closed <id> ok|cancel", the page lets go of its closure, the frame's area
    // drops the page. Nothing when already closed.
    void close(int result);

    // Keys meant for the page: Escape dismisses it, Enter closes it with OK.
    // Answers 1 when the message was used.
    virtual int PreTranslateMessage(MSG* msg);
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    // The page library's handlers: an item chosen, an action of the page,
    // and what the page does just before it closes (result given).
    std::function<void(uiDvePage_c&, int item)> onChoose;
    std::function<void(uiDvePage_c&, int action)> onAction;
    std::function<void(uiDvePage_c&, int result)> onClose;
    // A command moved what the page shows: the page reads its values again.
    std::function<void(uiDvePage_c&)> onComponentMoved;
    void componentMovedCallback() {
        if (onComponentMoved) onComponentMoved(*this);
    }
    // A message a command posts to the page's window (ids from 0x8000 on
    // that the host does not use itself).
    std::function<void(uiDvePage_c&, UINT msg, WPARAM wp, LPARAM lp)> onMessage;
    // A command the page made is going away (the command, or null when the
    // command does not hand itself over).
    std::function<void(uiDvePage_c&, CObject* command)> onCommandEnded;
    void commandEnded(CObject* command) {
        if (onCommandEnded) onCommandEnded(*this, command);
    }

    // Set by the frame that shows the page.
    void setFrame(uiModelFrame_c* f) { m_frame = f; }
    // Check boxes of the page by control id: the button check state (0
    // clear, 1 checked); a box never set is clear.
    int IsDlgButtonChecked(int id) const {
        auto it = m_checks.find(id);
        return it == m_checks.end() ? 0 : it->second;
    }
    void CheckDlgButton(int id, int state) { m_checks[id] = state; }
    // The explanation a message page shows, and its message state (3: an
    // instruction). Logged as "page <id> message <string id or text> state
    // <n>".
    void setMessageString(const CString& text, int state);
    const CString& getMessageString() const { return m_message; }
    int getMessageState() const { return m_messageState; }

    // A page that moves what it shows in steps: a step is pending once
    // something moved and the step was not yet applied. Applying keeps the
    // step (the page's onStepApply, the count of applied steps; logged
    // "page <id> move step <n> applied"); a new step starts with nothing
    // pending (logged "page <id> move step new").
    int getIsMoveStepPending() const { return m_moveStepPending; }
    void setMoveStepPending(int pending) { m_moveStepPending = pending ? 1 : 0; }
    void doStepApply();
    void doStepNew();
    int getAppliedMoveSteps() const { return m_movesApplied; }
    std::function<void(uiDvePage_c&)> onStepApply;

    // Buttons of the page's property sheet by command id: enabled or not
    // (a button never set is enabled).
    void enableSheetButton(unsigned id, int enable) { m_buttons[id] = enable ? 1 : 0; }
    int isSheetButtonEnabled(unsigned id) const {
        auto it = m_buttons.find(id);
        return it == m_buttons.end() ? 1 : it->second;
    }
    // The sheet's button manager the page registers its buttons with.
    uiDveSheetButtonManager_c& getSheetButtonManager() { return m_sheetButtons; }
    // The page's message state as a command sets it (the second int is
    // the host's); the same state setMessageString keeps.
    void setMessage(int state, int) { m_messageState = state; }
    // The page's data object reads the document again (a command changed
    // what the page lists); the document it was last given and how often.
    void updateDataFromDocument(uiModelDoc_c* doc) {
        m_dataDoc = doc;
        ++m_dataUpdates;
    }
    uiModelDoc_c* getDataDocument() const { return m_dataDoc; }
    int getDataUpdateCount() const { return m_dataUpdates; }
    // Two host queries a command asks before it closes a page it finds up
    // when its work is done: the page goes when the first answers 0 and the
    // second non-zero (as they do unless a test sets them).
    int isCloseHeld() const { return m_closeHeld; }
    void setCloseHeld(int held) { m_closeHeld = held; }
    int isClosableByCommand() const { return m_closable; }
    void setClosableByCommand(int closable) { m_closable = closable; }

private:
    int m_templateId;
    CString m_module;
    uiModelDoc_c* m_doc;
    dlgClosure_c* m_closure;
    int m_builders;  // the closure stays its builder's
    uiModelFrame_c* m_frame = nullptr;
    unsigned m_serial;
    CString m_templateName;
    CString m_defaultTitle;
    int m_apiPage = 0;
    int m_shown = 1;
    int m_closing = 0;
    int m_result = 0;
    std::map<int, int> m_checks;
    CString m_message;
    int m_messageState = 0;
    int m_moveStepPending = 0;
    int m_movesApplied = 0;
    std::map<unsigned, int> m_buttons;
    uiDveSheetButtonManager_c m_sheetButtons;
    uiModelDoc_c* m_dataDoc = nullptr;
    int m_dataUpdates = 0;
    int m_closeHeld = 0;
    int m_closable = 1;
};
