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
