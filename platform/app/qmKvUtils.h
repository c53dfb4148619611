#pragma once
#include "afx/CString.h"

// The host's utilities of the cloud platform: login information and the
// local cache folders of cloud files.
class QMLAPI qmKvUtils_c {
public:
    // Login information of the given kind (13: the user name); empty when
    // nobody is logged in.
    static CString GetLoginInformation(int kind, const CString& defaultText);
    // The path lies in the cloud-connected mode's local cache folder.
    static bool IsLocalCacheFolderInPath(const CString& path);
    // The platform's cache folder; empty when it has none.
    static CString getOrvendiaplexCacheFolder();

    // Set by the host (a test): who is logged in, and the two cache folders.
    static void setLoginName(const CString& name);
    static void setLocalCacheFolder(const CString& folder);
    static void setOrvendiaplexCacheFolder(const CString& folder);
};
