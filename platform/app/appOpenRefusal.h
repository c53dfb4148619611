#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

// A file the host's file opening answers with no document, as when the
// file is locked by another program; a test sets it (empty: none). Logged
// as "file open refused <path>" when it refuses.
QMLAPI void am_RefuseFileOpen(const CString& path);

// Part files the host holds unloaded, as a component of the file kept out
// of memory: the host's file opening answers such a file with no document
// (logged "file open refused, not loadable <path>") until it is made
// loadable again. Every file is loadable unless set otherwise; the host
// forgets the list when it stops.
QMLAPI int am_IsPartLoadable(const CString& path);
QMLAPI void am_SetPartLoadable(const CString& path, int on);

// A document whose own save (File Save, not a save under another name) the
// host answers with 0, as when its file went read-only after it was opened;
// a test sets it by the document's path (empty: none). Logged as "file save
// refused <path>" when it refuses.
QMLAPI void am_RefuseFileSave(const CString& path);
QMLAPI bool am_FileSaveRefused(const CString& path);
