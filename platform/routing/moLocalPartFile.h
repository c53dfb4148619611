#pragma once
#include "afx/CString.h"

// The values routing writes into a local part file it made from a library
// part.
class QMLAPI moLocalPartFile_c {
public:
    // Sets a custom property of the part's active configuration and writes
    // the file again; 1 when written.
    static int setConfigValue(const CString& path, const CString& name, const CString& value);
};
