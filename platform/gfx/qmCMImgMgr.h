#pragma once
#include "gfx/gdi.h"

#include <string>

// The host's image manager: its own pictures, PNG resources by name, decoded
// with libpng. The resources lie as "<name>.png" in the resources folder
// beside the host's modules.
class QMLAPI qmCMImgMgr {
public:
    static qmCMImgMgr* get();
    // A 32-bit bitmap of the picture, or null when there is no such resource
    // or it is no PNG. The five ints are the host's (0, 1, 0, 0, 0).
    HBITMAP qmCM_LoadPNGFromResource(const wchar_t* name, int, int, int, int, int);
    // Folder of the PNG resources; by default "resources" in the module folder.
    void setResourceFolder(const std::string& dir) { m_folder = dir; }
    std::string resourceFolder() const;

private:
    std::string m_folder;
};
