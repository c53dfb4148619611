#pragma once
#include "gfx/gdi.h"
#include "win/moduleLoader.h"

// Resources of a host module by id: bitmaps of the old icon set.
using HRSRC = const void*;
inline const wchar_t* MAKEINTRESOURCEW(int id) {
    return reinterpret_cast<const wchar_t*>(static_cast<uintptr_t>(id));
}
inline const wchar_t* const RT_BITMAP = MAKEINTRESOURCEW(2);

// Null when the module has no resource of that id and type.
QMLAPI HRSRC FindResourceW(HMODULE module, const wchar_t* id, const wchar_t* type);
// An 8-bit bitmap with its palette, or null.
QMLAPI HBITMAP LoadBitmapW(HINSTANCE module, const wchar_t* id);

namespace QmlMFCUtils {
namespace LibUtils {
// The host's resource modules by name, loaded on first use.
QMLAPI HMODULE GetModuleHandleW(const wchar_t* name);
}  // namespace LibUtils
}  // namespace QmlMFCUtils
