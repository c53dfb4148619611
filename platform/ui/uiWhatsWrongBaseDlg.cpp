/*
 * Keeps at most one dialog in a function-local static, so opening it on a document replaces
 * whichever was open. A finished regeneration refreshes it only when it was opened on that same
 * document.
 */
#include "ui/uiWhatsWrongBaseDlg.h"
#include "log/hostLog.h"

#include <memory>
#include <string>

namespace {
std::unique_ptr<uiWhatsWrongBaseDlg_c>& openDialog() {
    static std::unique_ptr<uiWhatsWrongBaseDlg_c> dlg;
    return dlg;
}
}  // namespace

uiWhatsWrongBaseDlg_c* uiWhatsWrongBaseDlg_c::findOn(const uiModelDoc_c* doc) {
    uiWhatsWrongBaseDlg_c* dlg = openDialog().get();
    return dlg && doc && dlg->m_doc == doc ? dlg : nullptr;
}

void uiWhatsWrongBaseDlg_c::open(const uiModelDoc_c* doc) {
    // The new dialog counts its refreshes from 0, even when it is reopened on the same document.
    openDialog().reset(new uiWhatsWrongBaseDlg_c());
    openDialog()->m_doc = doc;
}

void uiWhatsWrongBaseDlg_c::close() {
    openDialog().reset();
}

void uiWhatsWrongBaseDlg_c::refresh() {
    ++m_refreshes;
    hostLogLine("what's wrong refreshed " + std::to_string(m_refreshes));
}

void uoUpdateEng_c::doAfterRegen(const uiModelDoc_c* doc) {
    if (uiWhatsWrongBaseDlg_c* dlg = uiWhatsWrongBaseDlg_c::findOn(doc)) dlg->refresh();
}
