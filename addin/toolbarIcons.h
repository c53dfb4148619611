#pragma once
#include "gfx/gdi.h"

#include <string>
#include <vector>

class rtuiApiToolbar_c;
struct winFileHandle_s;

// The icon pictures of the command groups, written as temporary bitmap files.

// Names of the PNG pictures or ids of the old bitmaps for a group title.
struct toolbarIconResources_s {
    std::vector<std::wstring> mainNames, toolbarNames;
    std::vector<int> mainIds, toolbarIds;
};
toolbarIconResources_s getToolbarIconResourceNames(int titleId, int newIcons);
int createToolbarIconFiles(rtuiApiToolbar_c* group);
// 1 when every picture was written; the files are kept open for reading.
int writeIconFiles(const std::vector<std::wstring>& names, const std::vector<int>& ids, const std::wstring& folder,
                   const std::wstring& base, std::vector<winFileHandle_s*>* handles, std::vector<std::wstring>* files);
void deleteToolbarIconFiles(rtuiApiToolbar_c* group);
