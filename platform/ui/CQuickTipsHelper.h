#pragma once
#include "afx/CString.h"

class CObject;

// Where a quick tip points.
constexpr int eQuickTipPointAt = 1020;

// The host environment's quick-tip object: small tips shown next to what
// they are about. Logged as "quick tip shown <string id or text>".
class QMLAPI CQuickTipsHelper {
public:
    // The environment's object; null while quick tips are switched off.
    static CQuickTipsHelper* get();
    static void setEnabled(bool on);
    void showScreenQuickTip(int pointAt, int, const CString& title, const CString& text, CObject* about, int,
                            void* chain, void* node, int);
    // Hides the tip shown (the host's int is its fade flag); logged as
    // "quick tip hidden".
    void hideQuickTip(int);
    // Whether a tip is up: shown and not hidden since.
    bool isTipShown() const { return m_shown; }
    // The host's quick-tip mode (route guides).
    void setQuickTipMode(unsigned mode);
    unsigned quickTipMode() const { return m_mode; }
    // A tip at a screen point (kind, x, y, then the host's ints), with its
    // two texts, what it is attached to (tagDlgAttachToWhat), its arrow's
    // position (tagDlgArrowPosition), a bitmap and the host's ints. Logged
    // as "quick tip shown <string id or text> kind K at X,Y attach A arrow
    // P".
    void showQuickTip(int kind, int x, int y, int, int, int, const CString& firstText, const CString& secondText,
                      int attachTo, int arrowPosition, void* bitmap, int, int, int, int, int);

private:
    unsigned m_mode = 0;
    bool m_shown = false;
};
