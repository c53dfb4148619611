#pragma once
#include "ui/su_CDialog.h"
#include "win/messageQueue.h"

#include <map>
#include <set>

class moUserUnits_c;
class su_CModelessDialog;

// The window of a modeless dialog: what is posted or sent to it reaches
// the dialog's WindowProc.
class QMLAPI su_dialogWindow_c : public CWnd {
public:
    explicit su_dialogWindow_c(su_CModelessDialog* dialog) : m_dialog(dialog) {}
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    su_CModelessDialog* m_dialog;
};

// Notification codes of controls.
constexpr int BN_CLICKED = 0;
constexpr int EN_KILLFOCUS = 0x0200;
// Messages a modeless dialog takes before its controls do.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
// Hit-test code of a window's caption (with WM_NCLBUTTONDOWN).
constexpr UINT HTCAPTION = 2;
// A point packed into a message's long parameter: x in the low word, y in
// the high word, each a signed 16-bit value.
constexpr LPARAM MAKELPARAM(long x, long y) {
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}
constexpr long GET_X_LPARAM(LPARAM lp) {
    return static_cast<int16_t>(lp & 0xFFFF);
}
constexpr long GET_Y_LPARAM(LPARAM lp) {
    return static_cast<int16_t>((lp >> 16) & 0xFFFF);
}
constexpr UINT VK_F2 = 0x71;
// Spin steps of WM_VSCROLL.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;

// The direction of a data exchange: into the data (save) or into the fields.
struct CDataExchange {
    su_CModelessDialog* m_pDlg = nullptr;
    int m_bSaveAndValidate = 0;
};

// A modeless dialog made from a resource template: the window and its
// controls are host state. Each control of the template has a rectangle
// (client pixels) and, like any control of su_CDialog, a text and shown,
// enabled and checked states; the window has a place (screen pixels), a
// client size, the keyboard focus on one control and possibly the mouse
// capture. Messages reach it through PreTranslateMessage first. Logged:
// "dialog ID created", "dialog ID destroyed".
class QMLAPI su_CModelessDialog : public su_CDialog {
    DECLARE_DYNAMIC(su_CModelessDialog)
public:
    explicit su_CModelessDialog(int templateId);
    ~su_CModelessDialog() override;

    // Creates the window (hidden) from the template and runs OnInitDialog;
    // 0 when the template is unknown.
    int Create();
    int isCreated() const { return m_created; }
    void DestroyWindow();
    // The created dialog of the template, newest first; null when none.
    static su_CModelessDialog* findCreated(int templateId);

    // ---- controls ----
    dlgRect_s GetDlgItemRect(int id) const;
    void SetDlgItemRect(int id, const dlgRect_s& r) { m_itemRects[id] = r; }
    // Buttons that keep a checked state of their own when clicked.
    void declareCheckable(int id) { m_checkable.insert(id); }

    // ---- the window ----
    int clientWidth() const { return m_clientW; }
    int clientHeight() const { return m_clientH; }
    // The client area takes the size; the window keeps its place.
    void SetClientSize(int width, int height);
    // The window's top left corner moves there (screen pixels).
    void MoveTo(long x, long y);
    long left() const { return m_x; }
    long top() const { return m_y; }
    void SetFocusTo(int id) { m_focus = id; }
    int GetFocusId() const { return m_focus; }
    void SetCapture() { m_capture = 1; }
    void ReleaseCapture() { m_capture = 0; }
    int hasCapture() const { return m_capture; }
    // The dialog's window, to post or send messages to.
    CWnd* GetSafeHwnd() { return &m_window; }
    // Asks for one WM_MOUSELEAVE when the mouse next leaves the client area.
    void TrackMouseLeave() { m_leaveTracked = 1; }
    int isMouseLeaveTracked() const { return m_leaveTracked; }
    // While the caption is held down the window follows the mouse.
    int isMovedByCaption() const { return m_moving; }
    // Messages of the window. A left-button press on the caption
    // (WM_NCLBUTTONDOWN, HTCAPTION, the press point in screen pixels)
    // makes the window follow the mouse until the button comes up.
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);

    // ---- what a person does ----
    // Messages before the dialog's controls get them; 1 consumed.
    virtual int PreTranslateMessage(MSG* msg);
    // A click on a control: a checkable button toggles, then the dialog is
    // told (BN_CLICKED). The focus goes to the control.
    void clickControl(int id);
    // The focus leaves an edit control (EN_KILLFOCUS).
    void leaveControl(int id);
    // A spin control stepped (SB_LINEUP or SB_LINEDOWN).
    void spinControl(int id, int code) { OnVScroll(code, 0, id); }
    // A key pressed while the control has the focus: through
    // PreTranslateMessage; 1 when consumed.
    int keyDown(int id, UINT key);
    // The mouse pressed, moved or let go at a screen point: the pointer
    // goes there and the dialog gets the message at the client point. While
    // the caption is held the window follows the pointer instead; when the
    // mouse leaves the client area and a leave notice was asked for,
    // WM_MOUSELEAVE is posted to the window.
    void pressMouse(long x, long y);
    void moveMouse(long x, long y);
    void releaseMouse(long x, long y);

    // The exchange of every field; 1 when all went well.
    int UpdateData(int save);

protected:
    virtual void OnCommandNotify(int id, int code) {}
    virtual void OnVScroll(int code, int position, int spinId) {}
    virtual void DoDataExchange(CDataExchange*) {}
    // Mouse messages at client points.
    virtual void OnLButtonDown(long, long) {}
    virtual void OnMouseMove(long, long) {}

private:
    int m_created = 0;
    std::map<int, dlgRect_s> m_itemRects;
    std::set<int> m_checkable;
    int m_clientW = 0, m_clientH = 0;
    long m_x = 0, m_y = 0;
    int m_focus = 0;
    int m_capture = 0;
    int m_leaveTracked = 0;
    su_dialogWindow_c m_window{this};
    int m_moving = 0;
    long m_moveFromX = 0, m_moveFromY = 0;  // the pointer when the caption was pressed
    long m_moveLeft = 0, m_moveTop = 0;     // the window's place then
};

// The exchange of one value field in user units: saving reads the field's
// text by the units (a plain number without them) and refuses a text that
// is no number or a value outside [lowest, highest] (the value is kept);
// loading writes the value by the units. The other arguments are the
// host's. 1 done, 0 refused.
QMLAPI int ui_DDX_userUnits(CDataExchange* dx, int id, double& value, moUserUnits_c* units, double lowest,
                            double highest, int = 1, int = 0, int = 1, int = 0, int = 1, int = 1, void* = nullptr,
                            void* = nullptr, int = 1, double = 1.0, int = 0, int = 0);
