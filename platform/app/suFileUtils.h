#pragma once
#include "afx/CString.h"

#include <vector>

class moModel_c;

// File helpers of the host's utilities.

// The host's temporary folder (per host instance), with a trailing "\".
QMLAPI CString su_GetSystemTempDirectory();
// Names of the files in a folder with the extension (without its dot, no
// case), in name order; answers how many were added to *out.
QMLAPI int su_FindFilesWithExt(const CString& folder, const CString& ext, std::vector<CString>* out);
// The folder that holds the virtual components' files of the model's
// document: "<the document's folder>\<its name> parts", made when missing.
// Empty when the model has no path or the folder cannot be made.
QMLAPI CString su_getOrCreateVirtualCompFolder(const moModel_c* model);
