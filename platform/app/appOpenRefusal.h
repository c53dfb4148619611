#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

// A file the host's file opening answers with no document, as when the
// file is locked by another program; a test sets it (empty: none). Logged
// as "file open refused <path>" when it refuses.
QMLAPI void am_RefuseFileOpen(const CString& path);
