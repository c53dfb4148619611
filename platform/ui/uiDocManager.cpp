#include "ui/uiDocManager.h"
#include "app/uiEnvironment.h"
#include "log/hostLog.h"
#include "win/files.h"

namespace {
// The host's part template: a part with nothing in it yet.
const char kPartTemplate[] = "{\n  \"type\": \"part\",\n  \"title\": \"Part\"\n}\n";
const char kAssemblyTemplate[] = "{\n  \"type\": \"assembly\",\n  \"title\": \"Assembly\"\n}\n";

bool exists(const CString& path) {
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
    if (!current.IsEmpty() && exists(current)) return 0;
    std::wstring folder = templateFolder().str();
    for (const wchar_t* f : {L"C:\\ProgramData", L"C:\\ProgramData\\qmlhost", L"C:\\ProgramData\\qmlhost\\templates"})
        if (GetFileAttributesW(f) == INVALID_FILE_ATTRIBUTES) CreateDirectoryW(f);
    CString part(folder + L"part.prtdot");
    bool made = false;
    if (!exists(part)) {
        if (!writeFileBytes(part.str(), kPartTemplate)) return 0;
        made = true;
    }
    if (!exists(CString(folder + L"assembly.asmdot")))
        made = writeFileBytes(folder + L"assembly.asmdot", kAssemblyTemplate) || made;
    env->setString(prefPartTemplatePath, part);
    if (made) hostLogLine("templates created " + toUtf8(folder));
    return made ? 1 : 0;
}

CString SearchRules_c::getFolders(int kind) {
    if (kind != 9) return CString();
    return uiEnvironment_c::get()->getRouteLibPath(0) + L";" + uiDocManager_c::templateFolder();
}
