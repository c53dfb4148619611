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
// The bitmap header with its palette room, as the file holds it.
std::vector<uint8_t> createBitmapInfo(HBITMAP bitmap);
// 1 when the whole file was written.
int writeBitmapFile(const std::wstring& file, BITMAPINFO* info, HBITMAP bitmap, HDC dc);
int saveBitmapFile(const std::wstring& file, HBITMAP bitmap);
void deleteToolbarIconFiles(rtuiApiToolbar_c* group);
