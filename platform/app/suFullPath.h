#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

// Parts of a Windows path: "C:\a\b.xml" has the directory "C:\a", the name
// "b", the name with extension "b.xml" and the extension ".xml".
class QMLAPI suFullPath_c {
public:
    explicit suFullPath_c(const CString& path);
    // Without the trailing backslash; empty when the path names no folder.
    CString getDirectory() const { return m_dir; }
    CString getName() const { return m_name; }
    CString getNameWithExt() const { return m_name + m_ext; }
    // With its dot; empty when the file name has none.
    CString getExtension() const { return m_ext; }
    // The product's own extensions (".qmlprt", ".qmlasm") of a path in
    // upper case, as the host's save dialogs show them.
    static void makeQuellmarinExtUpperCase(CString& path);

private:
    CString m_dir;
    CString m_name;
    CString m_ext;
};
