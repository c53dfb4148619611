/*
 * Switches off the mates of a document's assembly, adding up isActive before each is cleared;
 * without a document or model it answers 0 and logs nothing.
 */
#include "ui/uiComponentMateDlg.h"
#include "log/hostLog.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "ui/uiModelDoc.h"

#include <string>

int uiComponentMateDlg_c::deactivateAll(uiModelDoc_c* doc) {
    moModel_c* model = doc ? doc->getModel() : nullptr;
    if (!model) return 0;
    int was = 0;
    for (moMateNGeoms_c* mate : model->getMateList()) {
        was += mate->isActive();
        mate->setActive(0);
    }
    hostLogLine("mates deactivated " + std::to_string(was));
    return was;
}
