#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

class CWnd;
class moComponent_c;
class suFilterDialogBaseHelper;
class suFullPath_c;

// One file choice of the routing dialogs: its path, default extension and
// whether paths are kept relative to the routing library folder. Lives on
// the caller's stack for one choice.
struct QMLAPI routeFileDialogInfo_s {
    CString path;
    CString defaultExt;
    CString extraText;
    // The folder of the chosen file.
    CString chosenDir;
    int openFlag = 0;
    int libraryRelative = 0;
    suFullPath_c* ownedPath = nullptr;
    CWnd* parent = nullptr;
    suFilterDialogBaseHelper* filterHelper = nullptr;
    CString xmlFilter;
    int routeType = 5;
    int routeSubType = -1;
    unsigned dialogFlags = 0x281806;

    routeFileDialogInfo_s();
    // With patch, the application's help file path points at the routing
    // help until the record is destroyed.
    explicit routeFileDialogInfo_s(bool patch);
    // The filter helper becomes the record's. The folder of the path (under
    // the library for a relative record) becomes the current directory while
    // the record lives; the one before is current again when it ends.
    routeFileDialogInfo_s(const CString& path, const CString& defaultExt, const CString& extraText, int openFlag,
                          CWnd* parent, int libraryRelative, suFilterDialogBaseHelper* helper);
    ~routeFileDialogInfo_s();
    routeFileDialogInfo_s(const routeFileDialogInfo_s&) = delete;
    routeFileDialogInfo_s& operator=(const routeFileDialogInfo_s&) = delete;

    // The chosen path, empty when nothing was chosen. In the cloud-connected
    // mode (unless forceLocal) the cloud prompt answers and *cloudPrompt
    // becomes 1.
    CString doModal(int* cloudPrompt, bool forceLocal);
    // 1 when the path is (or was made) relative to the routing library
    // folder, 0 when it lies outside. The folder must be followed by a
    // separator or the end of the path: "C:\lib" does not hold
    // "C:\library\a".
    static int convertToLibraryRelative(const CString& libraryFolder, CString* path);
    // path := folder + "\" + bare name + default extension.
    void ensureDefaultExtension();
    void setDialogFlags(unsigned flags) { dialogFlags = flags; }
    void setPath(const CString& p) { path = p; }
    // Keeps the current directory (the first time only), to be made current
    // again when the record ends; called before the record changes it.
    void keepCallersFolder();

private:
    CString showOnce(int* cloudPrompt, bool forceLocal, bool* again);
    bool m_patched = false;
    CString m_savedAppText;
    bool m_folderKept = false;
    CString m_callersFolder;
};

// The cloud-connected mode is on; with checkLogin it must also be online
// (or, on the platform, someone logged in).
QMLAPI bool isCloudModeActive(bool checkLogin);
QMLAPI bool isPathInCloudCache(const CString& path);
// A path inside the cloud cache shown as its file name; others unchanged.
QMLAPI CString stripCloudCachePath(const CString& path);
// A file, or an existing folder.
QMLAPI bool fileExists(const CString& path);
// The component one level up from comp, as seen from the active document
// (its own component when comp is directly below it). A new object the
// caller deletes; null without an active document.
QMLAPI moComponent_c* getTopLevelComponent(const moComponent_c* comp);
// The filters of elbow part files, a new helper for the record to own; an
// open library-relative record starts in the elbow folder.
QMLAPI suFilterDialogBaseHelper* setElbowFileFilter(routeFileDialogInfo_s* info);
// "%0.2lf <text 23391> : %0.2lf <text 58878>": a format for two values; a
// "%" in the resource texts stays literal.
QMLAPI CString formatValuePair();
