/*
 * Finds the open document of one kind for a file path, asking the application by path first and
 * then scanning its documents by bare file name.
 */
#include "ui/uiDocTemplate.h"
#include "app/CAmApp.h"
#include "app/suFullPath.h"
#include "log/hostLog.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

uiModelDoc_c* uiDocTemplate_c::matchOpenDocument(const CString& path) {
    CAmApp* app = am_GetApp();
    uiModelDoc_c* match = app->findDocument(path);
    // A document of another kind at that path does not count, but the scan by name still runs.
    if (match && match->docType() != m_docType) match = nullptr;
    if (!match) {
        const CString name = suFullPath_c(path).getNameWithExt();
        for (uiModelDoc_c* d : app->documents()) {
            // An empty name is never compared, so a path without a file name finds nothing here.
            if (!d || d->docType() != m_docType || name.IsEmpty()) continue;
            if (suFullPath_c(d->GetPathName()).getNameWithExt().CompareNoCase(name) == 0) {
                match = d;
                break;
            }
        }
    }
    hostLogLine("document template match " + toUtf8(path.str()) + " answered " +
                (match ? toUtf8(match->GetPathName().str()) : std::string("none")));
    if (match && m_activateOnMatch) app->activateDocument(match);
    return match;
}
