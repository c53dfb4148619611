/*
 * Folder helpers over the host's file layer, which maps the Windows paths; failures come back as 0
 * or an empty string.
 */
#include "app/suFileUtils.h"
#include "app/suFullPath.h"
#include "model/moModel.h"
#include "win/files.h"

CString su_GetSystemTempDirectory() {
    return CString(winFiles_c::get().tempFolder());
}

int su_FindFilesWithExt(const CString& folder, const CString& ext, std::vector<CString>* out) {
    if (!out || folder.IsEmpty() || ext.IsEmpty()) return 0;
    int n = 0;
    for (const std::wstring& name : findFiles(folder.str(), L"*." + ext.str())) {
        // Names are added behind what *out already holds, so the answer can be less than its size.
        out->push_back(CString(name));
        ++n;
    }
    return n;
}

CString su_getOrCreateVirtualCompFolder(const moModel_c* model) {
    std::wstring path = model ? winFiles_c::get().absolute(model->pathName().str()) : std::wstring();
    if (!model || model->pathName().IsEmpty()) return CString();
    suFullPath_c parts{CString(path)};
    // A model at "C:\a\b.qmlasm" gets "C:\a\b parts".
    std::wstring folder = parts.getDirectory().str() + L"\\" + parts.getName().str() + L" parts";
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(folder.c_str()))
        return CString();
    // A plain file of that name skips the creation above and is turned away here.
    if (!(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY)) return CString();
    return CString(folder);
}
