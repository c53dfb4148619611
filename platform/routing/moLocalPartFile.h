#pragma once
#include "afx/CString.h"

// The host's handling of a local part file that routing makes from a
// library part: open a copy, keep one configuration, save it under its
// name; and the values routing writes into it afterwards.
class QMLAPI moLocalPartFile_c {
public:
    // Reads the part at `from`, keeps only the configuration named config
    // (case-sensitive; with useFirst and no such configuration, the first
    // one) and writes the part to `to`. *used gets the configuration kept.
    // Answers 1 when the configuration was found, the first was used or
    // the part has at most one configuration; 0 otherwise or when the part
    // cannot be read or written (*why says what).
    static int pruneAndSave(const CString& from, const CString& config, int useFirst, const CString& to, CString* used);
    // Sets a custom property of the part's active configuration and writes
    // the file again; 1 when written.
    static int setConfigValue(const CString& path, const CString& name, const CString& value);
};
