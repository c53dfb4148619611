/*
 * Supplies document templates, search folders and answers to file prompts. Template creation
 * writes two small JSON files into a fixed folder and records the part template's path in
 * uiEnvironment_c, which also holds the search folders set for each kind. Both prompts draw their
 * answers from CFileDialogEx, but only the simple one first checks whether a choice is waiting,
 * and accepts the caller's proposal when there is none.
 */
#include "ui/uiDocManager.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "ui/CFileDialogEx.h"
#include "win/files.h"

#include <cwchar>

namespace {
// The host's part template: a part with nothing in it yet.
const char kPartTemplate[] = "{\n  \"type\": \"part\",\n  \"title\": \"Part\"\n}\n";
const char kAssemblyTemplate[] = "{\n  \"type\": \"assembly\",\n  \"title\": \"Assembly\"\n}\n";

bool exists(const CString& path) {
    // A folder of that name does not count as the file.
    uint32_t a = GetFileAttributesW(path.str().c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

uiDocManager_c* uiDocManager_c::get() {
    static uiDocManager_c m;
    return &m;
}

CString uiDocManager_c::templateFolder() {
    return CString(L"C:\\ProgramData\\qmlhost\\templates\\");
}

int uiDocManager_c::createTemplatesIfRequired(int) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    CString current = env->getString(prefPartTemplatePath);
    // A preference naming an existing file ends the work here, even if the assembly template is
    // missing.
    if (!current.IsEmpty() && exists(current)) return 0;
    std::wstring folder = templateFolder().str();
    // Parents come first, since CreateDirectoryW makes only the last level of a path.
    for (const wchar_t* f : {L"C:\\ProgramData", L"C:\\ProgramData\\qmlhost", L"C:\\ProgramData\\qmlhost\\templates"})
        if (GetFileAttributesW(f) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(f);
    CString part(folder + L"part.prtdot");
    bool made = false;
    if (!exists(part)) {
        // Leaving here on a failed write keeps the preference from naming a part template that was
        // not written.
        if (!writeFileBytes(part.str(), kPartTemplate)) return 0;
        made = true;
    }
    // The write stands left of the || so that it runs even when made is already true; the other
    // way round it would be skipped.
    if (!exists(CString(folder + L"assembly.asmdot")))
        made = writeFileBytes(folder + L"assembly.asmdot", kAssemblyTemplate) || made;
    // Set even when both files were already there, in which case the result is still 0.
    env->setString(prefPartTemplatePath, part);
    if (made) hostLogLine("templates created " + toUtf8(folder));
    return made ? 1 : 0;
}

CString SearchRules_c::getFolders(int kind) {
    const auto& set = uiEnvironment_c::get()->m_searchRules;
    // A stored entry wins even when it is empty; only kind 9 has a default, two places joined by a
    // semicolon.
    if (auto it = set.find(kind); it != set.end()) return it->second;
    if (kind != 9) return CString();
    return uiEnvironment_c::get()->getRouteLibPath(0) + L";" + uiDocManager_c::templateFolder();
}

int uiDocManager_c::doSimpleFileDialog(CString* path, int titleId, unsigned flags, const CString& config, int noteId) {
    wchar_t head[96];
    swprintf(head, 96, L"simple file dialog %d flags 0x%x note %d ", titleId, flags, noteId);
    std::wstring what = head + (path ? path->str() : std::wstring()) + L" (" + config.str() + L")";
    // Play-back: the proposed name is taken. A scripted empty choice cancels.
    if (!CFileDialogEx::hasChoice()) {
        hostLog_c::get().addW(what + L" answered the proposal");
        return 1;
    }
    CString chosen;
    CFileDialogEx::takeChoice(what, &chosen);
    // A cancel leaves the caller's path as it was proposed.
    if (chosen.IsEmpty()) return 0;
    if (path) *path = chosen;
    return 1;
}

int uiDocManager_c::doPromptFileNameMultiple_QmxPB(std::vector<CString>* files, int titleId, unsigned flags, int,
                                                   const CString& folder) {
    wchar_t head[96];
    swprintf(head, 96, L"cloud file prompt %d flags 0x%x ", titleId, flags);
    CString chosen;
    if (!CFileDialogEx::takeChoice(head + folder.str(), &chosen)) return 0;
    // Appends at most one name and keeps what the list already held.
    if (files) files->push_back(chosen);
    return 1;
}

CString SearchRules_c::getFolders(int kind, int, bool) {
    return getFolders(kind);
}

void SearchRules_c::setFolders(int kind, const CString& folders) {
    uiEnvironment_c::get()->m_searchRules[kind] = folders;
    hostLog_c::get().addW(L"search rules " + std::to_wstring(kind) + L" set " + folders.str());
}
