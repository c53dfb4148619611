/*
 * Runs the dialog that picks a route file, with helpers for library paths, cloud mode and
 * component chains. doModal repeats showOnce until it no longer asks for another try; showOnce
 * uses the cloud prompt, a plain XML dialog or the filter dialog, and the last of these can turn
 * the choice into a library-relative path. The current directory belongs to the whole process, so
 * the dialog info object records the caller's folder before changing it and puts it back when
 * destroyed.
 */
#include "routeservices/routeFileHelpers.h"
#include "app/CAmApp.h"
#include "app/hostServices.h"
#include "app/messageBox.h"
#include "app/qmKvUtils.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "model/moChainComponent.h"
#include "model/moModel.h"
#include "resources/stringTable.h"
#include "routeservices/routeMessageIds.h"
#include "routing/moRouteType.h"
#include "ui/CFileDialogEx.h"
#include "ui/suFilterBrowseDialog.h"
#include "ui/suFilterDialogPipeHelper.h"
#include "ui/uiDocManager.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <memory>
#include <vector>

namespace {
// The extensions and filter the route file dialog tells the kinds of file by.
constexpr int kStrTemplateExtension = 13024;
constexpr int kStrRouteDataExtension = 24311;
constexpr int kStrRouteDataFilter = 24312;

CString libraryFolder() {
    return uiEnvironment_c::get()->getRouteLibPath(0);
}

// An existing file of that name is not enough: the directory attribute must be set.
bool folderExists(const CString& folder) {
    if (folder.IsEmpty()) return false;
    uint32_t a = GetFileAttributesW(folder.GetString());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

CString currentDirectory() {
    // Asked with size 0, the system answers the length needed, terminator included. The second
    // call answers the length without it, and the resize cuts the buffer to that.
    std::wstring buf(GetCurrentDirectoryW(0, nullptr) + 1, L'\0');
    buf.resize(GetCurrentDirectoryW(static_cast<unsigned>(buf.size()), buf.data()));
    return CString(buf);
}

// Makes the folder current when it exists, else the library folder for a
// library-relative choice. The folder made current, or empty.
CString enterFolder(const CString& folder, int libraryRelative) {
    // Entering can fail for a folder that exists, and then the library folder gets its turn.
    if (folderExists(folder) && SetCurrentDirectoryW(folder.GetString())) return folder;
    CString lib = libraryFolder();
    if (libraryRelative && folderExists(lib) && SetCurrentDirectoryW(lib.GetString())) return lib;
    return CString();
}

// Adds a backslash only where none stands: "C:\Lib" and "C:\Lib\" both give "C:\Lib\pipe" for
// "pipe". An empty folder leaves the rest as it is, without a leading separator.
CString joinFolder(const CString& folder, const CString& rest) {
    if (folder.IsEmpty()) return rest;
    wchar_t last = folder.GetAt(folder.GetLength() - 1);
    return last == L'\\' || last == L'/' ? folder + rest : folder + L"\\" + rest;
}

// These electrical kinds use the local dialog even while cloud mode is on.
bool electricalWithOwnDialog(int type, int subType) {
    return type == moRouteElectrical && (subType == moRouteSubTypePlain1 || subType == moRouteSubTypeRibbon ||
                                         subType == moRouteSubTypeRibbonNoExtend);
}
}  // namespace

routeFileDialogInfo_s::routeFileDialogInfo_s() = default;

routeFileDialogInfo_s::routeFileDialogInfo_s(bool patch) {
    if (!patch || !am_HasApp()) return;
    CAmApp* app = am_GetApp();
    // The text is saved before the replacement, and m_patched tells the destructor that there is
    // something to restore.
    m_savedAppText = app->m_helpFilePath;
    m_patched = true;
    app->m_helpFilePath.Replace(ut_LoadString(58496).GetString(), ut_LoadString(58495).GetString());
}

routeFileDialogInfo_s::routeFileDialogInfo_s(const CString& path_, const CString& defaultExt_,
                                             const CString& extraText_, int openFlag_, CWnd* parent_,
                                             int libraryRelative_, suFilterDialogBaseHelper* helper)
    : path(path_), defaultExt(defaultExt_), extraText(extraText_), openFlag(openFlag_),
      libraryRelative(libraryRelative_), parent(parent_), filterHelper(helper) {
    CString lib = libraryFolder();
    CString folder = suFullPath_c(path).getDirectory();
    // A path without a drive letter is taken as lying under the library: "pipe\a.qmlprt" starts
    // the dialog in the library's pipe folder.
    if (libraryRelative && path.GetLength() >= 3 && path.GetAt(1) != L':') folder = joinFolder(lib, folder);
    // Must run before enterFolder, which changes the current directory.
    keepCallersFolder();
    enterFolder(folder, libraryRelative);
}

routeFileDialogInfo_s::~routeFileDialogInfo_s() {
    delete ownedPath;
    // The helper passed to the constructor is owned from then on, so the caller must not delete
    // it.
    delete filterHelper;
    if (m_patched && am_HasApp()) am_GetApp()->m_helpFilePath = m_savedAppText;
    // The process's current directory is the caller's again: relative paths
    // opened after the dialog resolve where they did before it.
    if (m_folderKept) SetCurrentDirectoryW(m_callersFolder.GetString());
}

void routeFileDialogInfo_s::keepCallersFolder() {
    // Only the first call records a folder; a later one would record a folder this object had
    // itself made current.
    if (m_folderKept) return;
    m_callersFolder = currentDirectory();
    m_folderKept = !m_callersFolder.IsEmpty();
}

int routeFileDialogInfo_s::convertToLibraryRelative(const CString& libraryFolder, CString* path) {
    if (!path) return 0;
    const std::wstring& p = path->str();
    const std::wstring& lib = libraryFolder.str();
    bool relative = p.empty() || (p[0] != L'/' && p[0] != L'\\' && (p.size() < 2 || p[1] != L':'));
    if (lib.empty() || relative) return 1;
    // The start of the path is compared without regard to case. With the library "C:\Lib",
    // "c:\lib\pipe\a.qmlprt" becomes "pipe\a.qmlprt".
    if (p.size() < lib.size() || CString(p.substr(0, lib.size())).CompareNoCase(lib.c_str()) != 0) return 0;
    bool libEndsWithSep = lib.back() == L'\\' || lib.back() == L'/';
    size_t cut = lib.size();
    if (!libEndsWithSep) {
        // The match must end at a separator, or "C:\Library\a.qmlprt" would pass as lying in
        // "C:\Lib".
        if (cut < p.size() && p[cut] != L'\\' && p[cut] != L'/') return 0;
        if (cut < p.size()) ++cut;
    }
    *path = CString(p.substr(cut));
    return 1;
}

void routeFileDialogInfo_s::ensureDefaultExtension() {
    suFullPath_c f(path);
    CString folder = f.getDirectory();
    // A bare name is kept apart because joining it to an empty folder would put a backslash in
    // front of it.
    path = folder.IsEmpty() ? f.getName() + defaultExt : folder + L"\\" + f.getName() + defaultExt;
}

CString routeFileDialogInfo_s::doModal(int* cloudPrompt, bool forceLocal) {
    // A refused choice (empty, another extension, outside the library and
    // not kept) shows the dialog again; its answer counts.
    for (;;) {
        bool again = false;
        CString result = showOnce(cloudPrompt, forceLocal, &again);
        if (!again) return result;
    }
}

CString routeFileDialogInfo_s::showOnce(int* cloudPrompt, bool forceLocal, bool* again) {
    CString lib = libraryFolder();
    if (!isCloudModeActive(true)) uiDocManager_c::get()->setPCDlgUsedInFenwald(true);
    // Only the toggle is asked here, not the login, so this prompt also comes up while the user is
    // offline.
    if (!forceLocal && isCloudModeActive(false) && !electricalWithOwnDialog(routeType, routeSubType)) {
        if (am_HasApp()) am_GetApp()->setCurrentWorkingDirectory(lib, 1);
        std::vector<CString> files;
        uiDocManager_c::get()->doPromptFileNameMultiple_QmxPB(&files, 12322, 0x18001070, 1, lib);
        // Set even when nothing was picked: it tells which prompt ran, not that a file was chosen.
        if (cloudPrompt) *cloudPrompt = 1;
        // Exactly one file counts as a choice; none or several give an empty path.
        return files.size() == 1 ? files.front() : CString();
    }
    if (defaultExt.IsEmpty()) return CString();
    // The XML choice is returned as picked: no extension test, no library-relative form, and it is
    // not remembered.
    if (defaultExt.CompareNoCase(L".xml") == 0) {
        CFileDialogEx dlg(1, defaultExt.GetString(), path.GetString(), dialogFlags, xmlFilter.GetString(), nullptr);
        return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
    }

    // Filters by the kind of file.
    const CString partExt = ut_LoadString(kStrPartExtension), templateExt = ut_LoadString(kStrTemplateExtension),
                  routeDataExt = ut_LoadString(kStrRouteDataExtension);
    // "qmlprt" becomes ".qmlprt" before it is compared with the loaded extensions and appended to
    // file names.
    if (defaultExt.GetAt(0) != L'.') defaultExt = CString(L".") + defaultExt;
    // The path is cut down to its name next, so the full one is kept to find the starting folder.
    const CString before = path;
    path = suFullPath_c(path).getName();
    if (path.IsEmpty()) path = defaultExt == partExt ? CString(L"Part Files") : CString(L"Assembly Files");
    CString first, second;
    bool checkExtension = true;
    if (defaultExt == partExt) {
        first = second = L"part (*.qmlprt) |*.qmlprt||";
    } else if (defaultExt == templateExt) {
        if (openFlag) {
            first = L"Assembly Template (*asmdot) |*asmdot||";
            second = L"Assembly Template (*.asmdot) |*.asmdot||";
        }
    } else if (defaultExt == routeDataExt) {
        second = ut_LoadString(kStrRouteDataFilter);
        // Route data files are accepted with whatever extension was picked.
        checkExtension = false;
    } else {
        first = L"Assembly Files  (*.qmlasm) |*.qmlasm||";
        second = L"Assembly Files (*.qmlasm ) |*.qmlasm||";
    }
    ensureDefaultExtension();

    // The dialog starts in the path's folder, else that folder under the
    // library; the current directory is put back afterwards.
    const CString savedDir = currentDirectory();
    CString folder = suFullPath_c(before).getDirectory();
    if (!folderExists(folder)) {
        std::wstring f = folder.str();
        while (!f.empty() && f.front() == L'\\') f.erase(0, 1);
        folder = joinFolder(lib, CString(f));
    }
    // Changes the current directory as well, and stays empty when neither folder could be entered.
    CString initialDir = enterFolder(folder, libraryRelative);

    suFilterBrowseDialog dlg(openFlag, first, path, dialogFlags, 4, second, &extraText, parent, filterHelper);
    dlg.m_initialDir = initialDir;
    CString result;
    // Puts the directory back itself, because a refusal returns before the restore at the end. The
    // answer lets the caller tell OK from Cancel.
    auto refuse = [&](int messageId, unsigned style) {
        int answer = ui_MessageBoxId(messageId, style);
        SetCurrentDirectoryW(savedDir.GetString());
        return answer;
    };
    if (dlg.DoModal() == IDOK) {
        // Written with either separator; compared with the library folder
        // as backslashes.
        CString chosen = dlg.GetPathName();
        chosen.Replace(L"/", L"\\");
        if (chosen.IsEmpty()) {
            refuse(12665, MB_ICONEXCLAMATION);
            *again = true;
            return CString();
        }
        suFullPath_c parts(chosen);
        chosenDir = parts.getDirectory();
        if (parts.getExtension().IsEmpty()) {
            // A name typed without an extension gets the default one: "elbow" becomes
            // "elbow.qmlprt" when parts are picked.
            chosen = joinFolder(chosenDir, parts.getName() + defaultExt);
        } else if (checkExtension && parts.getExtension().CompareNoCase(defaultExt) != 0) {
            refuse(12665, MB_ICONEXCLAMATION);
            *again = true;
            return CString();
        }
        bool remember = true;
        if (libraryRelative) {
            CString relative = chosen;
            if (convertToLibraryRelative(lib, &relative)) {
                chosen = relative;
            } else if (refuse(12664, MB_OKCANCEL) == IDCANCEL) {
                *again = true;
                return CString();
            } else {
                // The user keeps a file outside the library: its full path is returned but not
                // stored as the route type's last choice.
                remember = false;
            }
        }
        if (remember) {
            uiEnvironment_c* env = uiEnvironment_c::get();
            if (routeType == moRoutePiping) env->setRoutePipeName(chosen);
            else if (routeType == moRouteTubing) env->setRouteTubeName(chosen);
            else if (routeType == moRouteElectrical) env->setRouteConduitName(chosen);
        }
        result = chosen;
    }
    result.Replace(L"/", L"\\");
    // Also reached on Cancel, where the result is still empty.
    SetCurrentDirectoryW(savedDir.GetString());
    return result;
}

bool isCloudModeActive(bool checkLogin) {
    QMXFenwaldMgr_c* mgr = QMXFenwaldMgr_c::get();
    bool toggle = mgr->isHybridToggleEnabled() != 0;
    if (toggle && checkLogin) {
        // The cloud switch is looked at first and needs a connection; the platform switch needs
        // stored login information. With neither set, the toggle alone decides.
        if (mgr->m_cloudSwitch) return !mgr->isQmxFenwaldOffline();
        if (mgr->m_platformSwitch) return !qmKvUtils_c::GetLoginInformation(13, CString()).IsEmpty();
    }
    return toggle;
}

bool isPathInCloudCache(const CString& path) {
    QMXFenwaldMgr_c* mgr = QMXFenwaldMgr_c::get();
    if (mgr->m_cloudSwitch) return qmKvUtils_c::IsLocalCacheFolderInPath(path);
    if (mgr->m_platformSwitch) {
        CString cache = qmKvUtils_c::getOrvendiaplexCacheFolder();
        // Without a cache folder there is nothing to look for, so no path counts as cached.
        if (cache.IsEmpty()) return false;
        CString p = path;
        // Both sides are lowered, and the folder may stand anywhere in the path, not just at its
        // start.
        return p.MakeLower().Find(cache.MakeLower().GetString()) >= 0;
    }
    return false;
}

CString stripCloudCachePath(const CString& path) {
    if (!isCloudModeActive(false) || !isPathInCloudCache(path)) return path;
    int sep = path.ReverseFind(L'\\');
    // Only the file name is left: "C:\cache\a.qmlprt" has its last backslash at 8 and gives
    // "a.qmlprt". A path with no backslash, or only a leading one, comes back whole.
    return sep <= 0 ? path : path.Mid(sep + 1);
}

bool fileExists(const CString& path) {
    uint32_t a = GetFileAttributesW(path.GetString());
    // A folder counts as existing here too.
    return a != INVALID_FILE_ATTRIBUTES;
}

// Goes one link up from the component, not to the top of a longer chain: A, B, C gives A, B. With
// fewer than two links the active document's own component is used. The chain returned is a new
// object the caller must delete.
moComponent_c* getTopLevelComponent(const moComponent_c* comp) {
    uiModelDoc_c* active = am_HasApp() ? am_GetApp()->activeRecipeDoc() : nullptr;
    moModel_c* own = active ? active->getModel() : nullptr;
    if (!own) return nullptr;
    std::unique_ptr<moChainComponent_c> chain(moChainComponent_c::chainOf(comp));
    if (!chain || chain->links().size() < 2) return moChainComponent_c::chainOf(own->getSelfComponent());
    std::vector<moComponent_c*> up = chain->links();
    up.pop_back();
    return new moChainComponent_c(up);
}

suFilterDialogBaseHelper* setElbowFileFilter(routeFileDialogInfo_s* info) {
    uiEnvironment_c* env = uiEnvironment_c::get();
    auto* specs = new std::vector<suFilterSpec>{{env->getString(prefElbowFileFilter), CString()},
                                                {ut_LoadString(17591), CString()}};
    auto* helper = new suFilterDialogPipeHelper(L"elbow", specs, 0);
    if (info && info->openFlag && info->libraryRelative) {
        CString folder = env->getRouteElbowPath(0);
        if (!folder.IsEmpty() && folder.GetLength() >= 2 && folder.GetAt(1) != L':')
            folder = joinFolder(libraryFolder(), folder);
        // Recorded before the directory changes, so the info object's destructor can undo the
        // change.
        info->keepCallersFolder();
        SetCurrentDirectoryW(folder.GetString());
    }
    return helper;
}

// Builds a format text for a later call with two doubles, not the finished text. Percent signs in
// the loaded words are doubled, so "50%" goes in as "50%%" and is not read as a conversion.
CString formatValuePair() {
    auto escaped = [](CString s) {
        s.Replace(L"%", L"%%");
        return s;
    };
    return CString(L"%0.2lf ") + escaped(ut_LoadString(23391)) + L" : %0.2lf " + escaped(ut_LoadString(58878));
}
