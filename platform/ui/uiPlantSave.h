#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

#include <vector>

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

// While it lives, a document written names the files of these route
// sub-assemblies' components, not what lies below them: a copy of the plant
// re-points them to the routes' copies, whose own writes noted the parts they
// name, while the sub-assemblies still name the plant's parts.
class QMLAPI uiCopyNamesOnly_c {
public:
    explicit uiCopyNamesOnly_c(const std::vector<const moModel_c*>& routeAsms);
    ~uiCopyNamesOnly_c();
    uiCopyNamesOnly_c(const uiCopyNamesOnly_c&) = delete;
    uiCopyNamesOnly_c& operator=(const uiCopyNamesOnly_c&) = delete;
};
