#include "ui/uiFtrFolderCmd.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"

#include <string>

moFtrFolder_c* uiFtrFolderCmd_c::createFolder(const std::vector<moComponent_c*>& comps, int, int, int) {
    if (comps.empty() || !comps.front() || !comps.front()->parent()) return nullptr;
    moModel_c* model = comps.front()->parent();
    auto* f = new moFtrFolder_c(CString(L"Folder" + std::to_wstring(model->getFeatureFolders().size() + 1)));
    model->addFeatureFolder(f);
    hostLogLine("feature folder created " + toUtf8(f->getName().str()));
    for (moComponent_c* c : comps)
        if (c && c->parent() == model) f->moveToEndTag(c);
    return f;
}
