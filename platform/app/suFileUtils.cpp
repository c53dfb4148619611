#include "app/suFileUtils.h"
#include "model/moModel.h"
#include "win/files.h"

CString su_GetSystemTempDirectory() { return CString(winFiles_c::get().tempFolder()); }

int su_FindFilesWithExt(const CString& folder, const CString& ext, std::vector<CString>* out) {
    if (!out || folder.IsEmpty() || ext.IsEmpty()) return 0;
    int n = 0;
    for (const std::wstring& name : findFiles(folder.str(), L"*." + ext.str())) {
        out->push_back(CString(name));
        ++n;
    }
    return n;
}

CString su_getOrCreateVirtualCompFolder(const moModel_c* model) {
    std::wstring path = model ? winFiles_c::get().absolute(model->pathName().str()) : std::wstring();
    if (!model || model->pathName().IsEmpty()) return CString();
    size_t cut = path.find_last_of(L'\\');
    std::wstring name = path.substr(cut + 1);
    name = name.substr(0, name.rfind(L'.'));
    std::wstring folder = path.substr(0, cut + 1) + name + L" parts";
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(folder.c_str())) return CString();
    if (!(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) return CString();
    return CString(folder);
}
