/*
 * Offers a two-way choice whose answer and window position live in file-level statics, so both
 * outlast the dialog object. OnInitDialog loads them into the controls and the window, and button
 * clicks keep the two choices exclusive. OnOK alone writes the choice back from the controls, so
 * closing the dialog any other way leaves the stored answer as it was.
 */
#include "rebuild/uiRouteCustOrAltDialog.h"
#include "rebuild/custElbowIds.h"

#include <utility>

using namespace custElbowIds;

namespace {
int g_choice = 1;
dlgRect_s g_rect{};
// Nonzero until the first capture, so that g_rect is filled from a real window before it is handed
// out.
int g_capturePending = 1;
}  // namespace

uiRouteCustOrAltDialog::uiRouteCustOrAltDialog(CString message)
    : su_CDialog(kTplCustOrAlt, nullptr), m_message(std::move(message)) {
    declareControls({kCtlOk, 2, kCtlCoaCustom, kCtlCoaAlternate, kCtlCoaText});
}

uiRouteCustOrAltDialog::~uiRouteCustOrAltDialog() = default;

int uiRouteCustOrAltDialog::keptChoice(int value, int set) {
    if (set == 1) g_choice = value;
    return g_choice;
}

void uiRouteCustOrAltDialog::forgetKeptState() {
    g_choice = 1;
    g_rect = dlgRect_s{};
    g_capturePending = 1;
}

void uiRouteCustOrAltDialog::keptWindowRect(int capture, dlgRect_s* out) {
    if (g_capturePending || capture == 1) {
        GetWindowRect(&g_rect);
        g_capturePending = 0;
    }
    if (out) *out = g_rect;
}

int uiRouteCustOrAltDialog::OnInitDialog() {
    CheckDlgButton(kCtlCoaCustom, keptChoice(0, 0) != 0);
    CheckDlgButton(kCtlCoaAlternate, keptChoice(0, 0) == 0);
    SetDlgItemText(kCtlCoaText, m_message);
    dlgRect_s kept;
    // On the first opening this records the dialog's own position, so the move below leaves it
    // there.
    keptWindowRect(0, &kept);
    SetWindowPos(nullptr, kept, 0x40);
    return 1;
}

void uiRouteCustOrAltDialog::OnButtonClicked(int id) {
    if (id == kCtlCoaCustom) {
        CheckDlgButton(kCtlCoaAlternate, 0);
        CheckDlgButton(kCtlCoaCustom, 1);
    } else if (id == kCtlCoaAlternate) {
        CheckDlgButton(kCtlCoaAlternate, 1);
        CheckDlgButton(kCtlCoaCustom, 0);
    }
}

void uiRouteCustOrAltDialog::OnOK() {
    keptChoice(IsDlgButtonChecked(kCtlCoaCustom), 1);
    keptWindowRect(1, nullptr);
    EndDialog(1);
}
