/*
 * Runs the dialog that settles the file name and template of a new route assembly. The name lives
 * in the caller's string and is copied to and from the name box, gaining the route assembly
 * extension whenever the box is edited. The template lives in m_template and in the host's
 * preference; initTemplate starts again from the preference each time, so a choice has to be
 * stored there to last. OnOK checks template, folder, open documents and file in turn, and the
 * dialog stays up until all of them pass.
 */
#include "routeservices/uiStartRouteDlg.h"
#include "app/CAmApp.h"
#include "app/hostServices.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "resources/stringTable.h"
#include "routeservices/routeFileHelpers.h"
#include "ui/uiDocManager.h"
#include "win/files.h"

namespace {
constexpr int kRouteAssemblyExtText = 10623;
constexpr int kMsgNoTemplate = 13158;
constexpr int kMsgNoTemplateOnOk = 13172;
constexpr int kMsgCannotWrite = 12791;
constexpr int kMsgDocumentOpen = 12861;
constexpr int kMsgFileExists = 10729;
constexpr unsigned kFileDialogFlags = 0x280804;
constexpr int kQuickTipRoutingWindow = 8;
constexpr unsigned kQuickTipRoutingMode = 0x8000000;
const wchar_t kRouteTemplateFile[] = L"routeAssembly.asmdot";

// Drops the last part and its backslash: C:\jobs\run.x gives C:\jobs. A name without a backslash
// gives an empty folder.
CString folderOf(const CString& path) {
    const std::wstring& p = path.str();
    size_t slash = p.find_last_of(L'\\');
    return slash == std::wstring::npos ? CString() : CString(p.substr(0, slash));
}

// The file name after the last "\" (the whole name when there is none or it
// is the first character).
CString fileNameOf(const CString& path) {
    const std::wstring& p = path.str();
    size_t slash = p.find_last_of(L'\\');
    return slash == std::wstring::npos || slash == 0 ? path : CString(p.substr(slash + 1));
}

bool sameNoCase(const CString& a, const CString& b) {
    return a.CompareNoCase(b.GetString()) == 0;
}
}  // namespace

uiStartRouteDlg_c::uiStartRouteDlg_c(CString* fileName, int templateId) : uiDialog_c(templateId), m_fileName(fileName) {
    // 1 and 2 are the standard Windows ids of the OK and Cancel buttons.
    declareControls({1, 2, kFileNameBox, kBrowseFileButton, kBrowseTemplateButton, kTemplateText});
}

uiStartRouteDlg_c::~uiStartRouteDlg_c() = default;

void uiStartRouteDlg_c::UpdateData(int save) {
    // Without a caller's string neither direction does anything, and the box keeps its text.
    if (!m_fileName) return;
    if (save) *m_fileName = GetDlgItemText(kFileNameBox);
    else SetDlgItemText(kFileNameBox, *m_fileName);
}

int uiStartRouteDlg_c::OnInitDialog() {
    UpdateData(0);
    // Works on the box, so the caller's string has to be in it already. The name the user first
    // sees therefore has its extension.
    OnKillFocusFileName();
    UpdateData(1);
    // The answer is not used: the dialog opens even without a template, since the user can still
    // browse for one, and OnOK asks again.
    initTemplate();
    SetDlgItemText(kTemplateText, m_template);
    ShowWindow(1);
    uiEnvironment_c* env = uiEnvironment_c::get();
    // The routing tips are set up only when they are switched on and the assembly tips are off.
    if (!env->getShowQuickTipsAssembly() && env->getShowQuickTipsRouting()) {
        if (env->getCurentQuickTipGuideWindowType() != kQuickTipRoutingWindow)
            env->setCurentQuickTipGuideWindowType(kQuickTipRoutingWindow);
        env->setQuickTipMode(kQuickTipRoutingMode);
    }
    return 1;
}

void uiStartRouteDlg_c::OnEditUpdate(int id) {
    if (id == kFileNameBox) OnKillFocusFileName();
}

void uiStartRouteDlg_c::OnButtonClicked(int id) {
    if (id == kBrowseFileButton) OnBrowseFile();
    else if (id == kBrowseTemplateButton) OnBrowseTemplate();
}

// An empty box is refused, and the last name held by the caller's string is put back. Running this
// again on an accepted name changes nothing, because the extension is then already there.
void uiStartRouteDlg_c::OnKillFocusFileName() {
    CString name = GetDlgItemText(kFileNameBox);
    if (normalizeFileName(name, ut_LoadString(kRouteAssemblyExtText))) {
        if (m_fileName) *m_fileName = name;
        SetDlgItemText(kFileNameBox, name);
    } else if (m_fileName) {
        SetDlgItemText(kFileNameBox, *m_fileName);
    }
}

int uiStartRouteDlg_c::normalizeFileName(CString& name, const CString& ext) {
    if (name.IsEmpty()) return 0;
    suFullPath_c parts(name);
    const CString own = parts.getExtension();
    if (!own.IsEmpty() && sameNoCase(own, ext)) return 1;
    // The extension has to bring its own dot, as none is added. With .asm as ext, C:\jobs\run.v2
    // becomes run.v2.asm here and C:\jobs\run.v2.asm after the next line, while run.ASM has
    // already been accepted as it stands.
    CString made = parts.getName() + own + ext;
    // A bare name gets no leading backslash, which would turn it into a path from the drive's
    // root.
    if (!parts.getDirectory().IsEmpty()) made = parts.getDirectory() + L"\\" + made;
    name = made;
    return 1;
}

// initTemplate appends the file name to this without a separator, so the folder has to end with
// one.
CString uiStartRouteDlg_c::getTemplateFolder() const {
    return ui_GetTemplateDir(1);
}

int uiStartRouteDlg_c::updateTemplate(CString& name) {
    if (fileExists(name)) return 0;
    // The manager gets the name by pointer and may change it, so it is the name after the call
    // that is stored, and only on a nonzero answer. A 0 from this method can also mean that the
    // file was already there.
    const int answer = uiDocManager_c::get()->updateTemplatesFor2000(&name, 0);
    if (answer) {
        uiEnvironment_c::get()->setRouteAssyTemplateName(name);
        m_template = name;
    }
    return answer;
}

int uiStartRouteDlg_c::initTemplate() {
    uiEnvironment_c* env = uiEnvironment_c::get();
    m_template = env->getRouteAssyTemplateName(0);
    if (m_template.IsEmpty()) {
        // The last part of this preference's path is replaced by the template's file name:
        // D:\tpl\a.x leads to D:\tpl\routeAssembly.asmdot.
        const CString beside = env->getString(prefTemplateFolderPath);
        m_template =
            beside.IsEmpty() ? getTemplateFolder() + kRouteTemplateFile : folderOf(beside) + L"\\" + kRouteTemplateFile;
    }
    if (am_GetApp()->filterFile(m_template, 8) && fileExists(m_template)) return 1;
    // A copy, so that a refused update leaves m_template as it was. The file is then looked for
    // again instead of relying on the answer, which is 0 for two different reasons.
    CString name = m_template;
    updateTemplate(name);
    if (fileExists(m_template)) return 1;
    ui_MessageBoxId(kMsgNoTemplate, MB_ICONEXCLAMATION);
    return 0;
}

void uiStartRouteDlg_c::OnBrowseFile() {
    routeFileDialogInfo_s info(m_fileName ? *m_fileName : CString(), ut_LoadString(kRouteAssemblyExtText), CString(), 0,
                               nullptr, 0, nullptr);
    info.setDialogFlags(kFileDialogFlags);
    const CString chosen = info.doModal(nullptr, false);
    if (!chosen.IsEmpty()) SetDlgItemText(kFileNameBox, chosen);
    // Done after a cancelled browse too, so that the text in the box reaches the caller's string
    // either way.
    UpdateData(1);
}

void uiStartRouteDlg_c::OnBrowseTemplate() {
    uiEnvironment_c* env = uiEnvironment_c::get();
    const int novice = env->getBOOL(prefNewDocNoviceMode);
    // Novice mode is switched off just for this dialog. The old value goes back before the early
    // return below, so a cancelled browse does not leave the preference changed.
    env->setBOOL(prefNewDocNoviceMode, 0);
    CString chosen;
    {
        uiNewDocDlg_c dlg(8, 1, 1, 0, 0, 1, 0, 0);
        dlg.hideNoviceButton();
        if (dlg.DoModal() == IDOK) chosen = dlg.getTemplatePath();
    }
    env->setBOOL(prefNewDocNoviceMode, novice);
    if (chosen.IsEmpty() || !fileExists(chosen)) return;
    m_template = chosen;
    if (chosen.GetLength() > 10) SetDlgItemText(kTemplateText, chosen);
    if (!sameNoCase(suFullPath_c(chosen).getExtension(), L".asmdot")) m_template += L".asmdot";
    UpdateData(1);
    // Without this the choice would be lost on OK, because initTemplate reloads m_template from
    // the preference.
    env->setRouteAssyTemplateName(m_template);
}

void uiStartRouteDlg_c::OnOK() {
    UpdateData(1);
    const CString name = m_fileName ? *m_fileName : CString();
    if (!initTemplate()) {
        ui_MessageBoxId(kMsgNoTemplateOnOk, MB_ICONEXCLAMATION);
        return;
    }
    // Mode 2 asks for write access, but for a folder Windows answers little more than whether it
    // exists. That is why a file is really written further down.
    if (name.IsEmpty() || _waccess(folderOf(name).str().c_str(), 2) != 0) {
        ui_MessageBoxId(kMsgCannotWrite, MB_OK);
        return;
    }
    // Asked with the bare file name, so the folder chosen by the user plays no part in this check.
    if (am_GetApp()->getOpenDocument(fileNameOf(name), 2)) {
        ui_MessageBoxId(kMsgDocumentOpen, MB_OK);
        return;
    }
    // Whether the file was there is asked once, before the empty file that
    // proves the name writable is made: only a file that existed before is
    // asked about.
    const bool existed = fileExists(name);
    // Must stay limited to names that were not there: writing an empty file over an existing
    // assembly would destroy it before the user is asked about replacing it.
    if (!existed && !writeFileBytes(name.str(), std::string())) {
        ui_MessageBoxId(kMsgCannotWrite, MB_OK);
        return;
    }
    // The empty file goes again unless a saved route takes its name.
    if (!existed) winFiles_c::get().noteProbeFile(name.str());
    if (existed && ui_MessageBox(ut_FormatString1(kMsgFileExists, name), MB_YESNO) != IDYES) return;
    // Stores the template that initTemplate settled on, which may be a default that the preference
    // did not hold yet.
    uiEnvironment_c::get()->setRouteAssyTemplateName(m_template);
    uiDialog_c::OnOK();
}

void uiStartRouteDlg_c::OnCancel() {
    UpdateData(1);
    uiDialog_c::OnCancel();
}
