#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

// A file the host's file opening answers with no document, as when the
// file is locked by another program; a test sets it (empty: none). Logged
// as "file open refused <path>" when it refuses.
QMLAPI void am_RefuseFileOpen(const CString& path);

// A document whose own save (File Save, not a save under another name) the
// host answers with 0, as when its file went read-only after it was opened;
// a test sets it by the document's path (empty: none). Logged as "file save
// refused <path>" when it refuses.
QMLAPI void am_RefuseFileSave(const CString& path);
QMLAPI bool am_FileSaveRefused(const CString& path);
