#include "commandmap/uiRouteOptionsDialog.h"
#include "app/hostServices.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "routing/moRouteOptions.h"
#include "ui/uiDocManager.h"

#include <new>
#include <string>

namespace {
const int kChecks[] = {uiRouteOptionsDialog::kCheck4115, uiRouteOptionsDialog::kCheck4189,
                       uiRouteOptionsDialog::kCheck4190};
}

uiRouteOptionsDialog::uiRouteOptionsDialog(moRouteOptions_c* options) : uiDialog_c(kTemplate), m_options(options) {
    declareControls({1, 2, kCheck4115, kCheck4189, kCheck4190, kLibraryFolderBox, kBrowseButton, kHelpButton, 4119});
}

uiRouteOptionsDialog::~uiRouteOptionsDialog() = default;

int uiRouteOptionsDialog::OnInitDialog() {
    for (int id : kChecks) CheckDlgButton(id, m_options ? m_options->getOption(id) : 0);
    SetDlgItemText(kLibraryFolderBox, uiEnvironment_c::get()->getRouteLibPath(0));
    EnableControl(kLibraryFolderBox, 0);
    ShowControl(kBrowseButton, 0);
    ShowControl(1, 1);
    ShowControl(2, 1);
    ShowControl(kHelpButton, hasControl(kHelpButton) && m_showHelp ? 1 : 0);
    return 1;
}

void uiRouteOptionsDialog::OnOK() {
    uiEnvironment_c* env = uiEnvironment_c::get();
    const CString folder = GetDlgItemText(kLibraryFolderBox);
    env->setRouteLibPath(folder);
    const std::wstring stored = env->getRouteLibPath(0).str();
    // Kind 2 searches the library folder last, and only once: earlier
    // copies of the folder are dropped. A list of one folder is left as the
    // user made it.
    SearchRules_c* rules = env->getFolderSearchRules();
    const std::wstring list = rules ? rules->getFolders(2, 1, false).str() : std::wstring();
    const size_t firstSep = list.find(L';', 1);
    if (rules && firstSep != std::wstring::npos) {
        std::wstring rebuilt;
        size_t from = 0;
        for (;;) {
            const size_t sep = list.find(L';', from);
            const std::wstring entry = list.substr(from, sep == std::wstring::npos ? std::wstring::npos : sep - from);
            if (entry != stored) rebuilt += L";" + entry;
            if (sep == std::wstring::npos) break;
            from = sep + 1;
        }
        rebuilt += L";" + folder.str();
        rules->setFolders(2, CString(rebuilt));
    }
    if (m_options)
        for (int id : kChecks) m_options->setOption(id, IsDlgButtonChecked(id));
    uiDialog_c::OnOK();
}

void uiRouteOptionsDialog::OnCancel() {
    uiDialog_c::OnCancel();
}

void uiRouteOptionsDialog::OnButtonClicked(int id) {
    if (id == kBrowseButton) onBrowse();
}

void uiRouteOptionsDialog::onBrowse() {
    const CString text = GetDlgItemText(kLibraryFolderBox);
    CString result = suFullPath_c(text).getName();
    // A cancelled browse leaves the box as it was: what the browser leaves
    // in its result string then is no folder.
    if (ut_browseForFolder(this, text, &result, 0)) SetDlgItemText(kLibraryFolderBox, result);
}

// The host runs the dialog through this maker, found by name.
extern "C" QMLAPI uiDialog_c* newRoutingOptionsDialog(moRouteOptions_c* options, int showHelp) {
    auto* dlg = new (std::nothrow) uiRouteOptionsDialog(options);
    if (dlg) dlg->setShowHelp(showHelp);
    return dlg;
}
