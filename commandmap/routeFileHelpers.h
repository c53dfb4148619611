#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

// One file choice of the routing dialogs: its path, default extension and
// whether paths are kept relative to the routing library folder.
struct QMLAPI routeFileDialogInfo_s {
    CString path;
    CString defaultExt;
    int openFlag = 0;
    int libraryRelative = 0;
    int routeType = 5;
    int routeSubType = -1;

    // 1 when the path is (or was made) relative to the routing library
    // folder, 0 when it lies outside. The folder must be followed by a
    // separator or the end of the path: "C:\lib" does not hold
    // "C:\library\a".
    static int convertToLibraryRelative(const CString& libraryFolder, CString* path);
    // path := folder + "\" + bare name + default extension.
    void ensureDefaultExtension();
};

// A file, or an existing folder.
QMLAPI bool fileExists(const CString& path);
// "%0.2lf <text 23391> : %0.2lf <text 58878>": a format for two values; the
// resource texts are taken as they are, a "%" in them included.
QMLAPI CString formatValuePair();
