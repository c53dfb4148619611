#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

class moModel_c;
class uiModelDoc_c;

// Checks made before a copy of a plant writes its first file: whether the
// model, written on its own (as uiModelDoc_c::DoSave writes it), or the
// document's copy (as uiModelDoc_c::saveCopyAs writes it) would be written
// at path. Nothing is written; a refusal is told as a refused save is (log
// line and message) and answers 0.
QMLAPI int uiModelWouldSave(moModel_c* model, const CString& path);
QMLAPI int uiCopyWouldSave(uiModelDoc_c* doc, const CString& path);

// Whether a route sub-assembly's file holds what the plant's save would
// write there now (the streams the file keeps included).
QMLAPI int uiRouteFileIsCurrent(moModel_c* routeAsm, const CString& file);
// Writes a route sub-assembly read from `file` at `to`, as the plant's save
// writes it (with the streams `file` keeps); the model stays the document
// of `file`. Parts it made in the session's temporary folder go beside `to`.
QMLAPI int uiSaveRouteAt(moModel_c* routeAsm, const CString& file, const CString& to);
