/*
 * Turns a command group's icon resources into numbered bitmap files with open read handles, and
 * later removes them. createToolbarIconFiles looks up the resources by the group's title id,
 * writes the main and then the toolbar images, and leaves handles and paths in the group.
 * deleteToolbarIconFiles undoes this, guided by two flags that are set before any file is written.
 */
#include "addin/toolbarIcons.h"
#include "addin/bitmapFile.h"
#include "addin/rtuiApiToolbar.h"
#include "gfx/qmCMImgMgr.h"
#include "resources/resourceModule.h"
#include "resources/stringTable.h"
#include "win/fileHandles.h"
#include "win/files.h"

#include <cstdio>
#include <cstring>

namespace {
// One row per command group, found by title id. An id pair is read only when its PNG flag is
// false, so the zeros in PNG rows have no effect.
struct iconNames_s {
    int titleId;
    const wchar_t* mainBase;
    const wchar_t* toolbarBase;
    // The old set: PNG names (when mainPng / toolbarPng) or bitmap ids.
    bool mainPng;
    int mainIds[2];
    bool toolbarPng;
    int toolbarIds[2];
};
const iconNames_s kIcons[] = {
    {24262, L"PNG_QMADDIN_ROUTING", L"PNG_ROUTING_MAIN_TOOLBAR", true, {0, 0}, false, {9704, 9705}},
    {24282, L"PNG_ROUTING_PIPING_MAINICON", L"PNG_ROUTING_PIPING_TOOLBAR", false, {17011, 16415}, false, {9698, 9699}},
    {30629,
     L"PNG_ROUTING_FLEXIBLE_TUBE_MAINICON",
     L"PNG_ROUTING_FLEXIBLE_TUBE_TOOLBAR",
     false,
     {17013, 16417},
     false,
     {9700, 9701}},
    {24281,
     L"PNG_ROUTING_ELECTRICAL_MAINICON",
     L"PNG_ROUTING_ELECTRICAL_TOOLBAR",
     false,
     {17015, 16419},
     false,
     {9696, 9697}},
    {29778, L"PNG_ROUTING_USER_DEFINED_MAINICON", L"PNG_ROUTING_USER_DEFINED_TOOLBAR", true, {0, 0}, true, {0, 0}},
    {30434, L"PNG_ROUTING_TOOLS_MAINICON", L"PNG_ROUTING_TOOLS_TOOLBAR", false, {17012, 16421}, false, {9702, 9703}},
};
const wchar_t* const kSizes[] = {L"", L"_32", L"_40", L"_64", L"_96", L"_128"};

}  // namespace

// Title 24262 in the old set gives two main PNG names and toolbar ids 9704 and 9705; the new set
// gives six names for both. An unknown title gives empty lists.
toolbarIconResources_s getToolbarIconResourceNames(int titleId, int newIcons) {
    toolbarIconResources_s r;
    for (const iconNames_s& i : kIcons) {
        if (i.titleId != titleId) continue;
        if (newIcons) {
            for (const wchar_t* s : kSizes) {
                r.mainNames.push_back(std::wstring(i.mainBase) + s);
                r.toolbarNames.push_back(std::wstring(i.toolbarBase) + s);
            }
            return r;
        }
        if (i.mainPng) r.mainNames = {i.mainBase, std::wstring(i.mainBase) + L"_32"};
        else r.mainIds = {i.mainIds[0], i.mainIds[1]};
        if (i.toolbarPng) r.toolbarNames = {i.toolbarBase, std::wstring(i.toolbarBase) + L"_32"};
        else r.toolbarIds = {i.toolbarIds[0], i.toolbarIds[1]};
    }
    return r;
}

int createToolbarIconFiles(rtuiApiToolbar_c* group) {
    toolbarIconResources_s res = getToolbarIconResourceNames(group->getTitleId(), group->usesNewIcons());
    std::wstring base = ut_LoadString(group->getTitleId()).str();
    // Spaces and the & menu mark are dropped from file names: a title "A && B" would give
    // "ABMainIcon".
    std::erase_if(base, [](wchar_t c) { return c == L' ' || c == L'&'; });
    // Set before writing, so that deleteToolbarIconFiles also cleans up after a run that fails
    // halfway.
    group->mainHandlesAllocated = !(res.mainNames.empty() && res.mainIds.empty());
    int ok = writeIconFiles(res.mainNames, res.mainIds, group->tempFolder(), base + L"MainIcon",
                            &group->mainIconHandles(), &group->mainIconFiles());
    if (!ok) return 0;
    group->toolbarHandlesAllocated = !(res.toolbarNames.empty() && res.toolbarIds.empty());
    return writeIconFiles(res.toolbarNames, res.toolbarIds, group->tempFolder(), base + L"Toolbar",
                          &group->toolbarIconHandles(), &group->toolbarIconFiles());
}

int writeIconFiles(const std::vector<std::wstring>& names, const std::vector<int>& ids, const std::wstring& folder,
                   const std::wstring& base, std::vector<winFileHandle_s*>* handles, std::vector<std::wstring>* files) {
    // Names and ids exclude each other. Two empty lists pass, write nothing and return 1.
    if (!names.empty() && !ids.empty()) return 0;
    bool byName = !names.empty();
    size_t n = byName ? names.size() : ids.size();
    files->assign(n, std::wstring());
    // Slots start as invalid handles, so after an early return the cleanup can tell unopened files
    // from open ones.
    handles->assign(n, INVALID_HANDLE_VALUE);
    for (size_t i = 0; i < n; ++i) {
        HBITMAP bmp = nullptr;
        if (byName) {
            bmp = qmCMImgMgr::get()->qmCM_LoadPNGFromResource(names[i].c_str(), 0, 1, 0, 0, 0);
        } else {
            HMODULE res = QmlMFCUtils::LibUtils::GetModuleHandleW(L"qmlres1");
            if (res && FindResourceW(res, MAKEINTRESOURCEW(ids[i]), RT_BITMAP))
                bmp = LoadBitmapW(res, MAKEINTRESOURCEW(ids[i]));
        }
        if (!bmp) return 0;
        wchar_t name[1024];
        // Folder and base are joined without a separator, so the folder must already end in one.
        // Numbering starts at 1.
        std::swprintf(name, 1024, L"%ls_%d.bmp", (folder + base).c_str(), static_cast<int>(i) + 1);
        (*files)[i] = name;
        // The path is recorded before saving, so cleanup also deletes a partly written file. The
        // bitmap is freed before the result is tested, so it does not leak on failure.
        int saved = saveBitmapFile(name, bmp);
        DeleteObject(bmp);
        if (!saved) return 0;
        (*handles)[i] =
            CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return 1;
}

void deleteToolbarIconFiles(rtuiApiToolbar_c* group) {
    auto drop = [](bool allocated, std::vector<winFileHandle_s*>& handles, std::vector<std::wstring>& files) {
        if (!allocated) return;
        // Handles are closed first because they were opened without delete sharing, and
        // DeleteFileW would fail on a file still open.
        for (winFileHandle_s* h : handles)
            if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
        for (const std::wstring& f : files)
            if (!f.empty()) DeleteFileW(f.c_str());
        handles.clear();
    };
    drop(group->mainHandlesAllocated, group->mainIconHandles(), group->mainIconFiles());
    drop(group->toolbarHandlesAllocated, group->toolbarIconHandles(), group->toolbarIconFiles());
    // With both flags cleared, a second call does nothing until icons are created again.
    group->mainHandlesAllocated = group->toolbarHandlesAllocated = false;
}
