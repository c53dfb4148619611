/*
 * Logs the title of the document whose weld gaps are shown, sets a close handler that aborts a
 * running weld-gap command, and then hands the page to the registry.
 */
#include "pages/weldGapPage.h"
#include "afx/CObject.h"
#include "log/hostLog.h"
#include "ui/dlgLoader.h"
#include "ui/uiBaseCommand.h"
#include "ui/uiCommandManager.h"
#include "ui/uiDvePage.h"
#include "ui/uiModelDoc.h"

#include <string>

void weldGapPage(uiDvePage_c& page) {
    uiModelDoc_c* doc = page.getDocument();
    hostLogLine("page 43827 shows the weld gaps of " +
                (doc ? toUtf8(doc->GetTitle().str()) : std::string("no document")));
    page.onClose = [](uiDvePage_c&, int) {
        uiBaseCommand_c* running = uiCommandManager_c::get().getRunningCommand();
        // The class is found by name, so its header is not needed here; a null result leaves the
        // running command alone.
        CRuntimeClass* cls = AfxFindRuntimeClass("rtuiWeldGapsCmd_c");
        if (running && cls && running->IsKindOf(cls)) running->abort();
    };
    // Comes after the handler is set, because answering can close the page.
    pageRegistry_c::get().answerOrClose(page);
}
