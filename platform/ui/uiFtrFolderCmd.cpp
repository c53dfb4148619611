#include "ui/uiFtrFolderCmd.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moFeature.h"
#include "model/moFolderFiling.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moModelHolds.h"

#include <string>

namespace {
moFtrFolder_c* newFolder(moModel_c* model) {
    auto* f = new moFtrFolder_c(CString(L"Folder" + std::to_wstring(model->getFeatureFolders().size() + 1)));
    model->addFeatureFolder(f);
    hostLogLine("feature folder created " + toUtf8(f->getName().str()));
    return f;
}

// The components go inside the new folder; the folder itself is not placed
// in the tree (the host lists it first), so the documents made with it stay
// as they were.
moFtrFolder_c* folderAround(moModel_c* model, const std::vector<moComponent_c*>& comps) {
    moFtrFolder_c* f = newFolder(model);
    for (moComponent_c* c : comps) moFileInFolder(model, f, c);
    return f;
}
}  // namespace

moFtrFolder_c* uiFtrFolderCmd_c::createFolder(moModel_c* model, const std::vector<moFeature_c*>& features, int, int,
                                              int) {
    if (!model || features.empty()) return nullptr;
    moFtrFolder_c* f = newFolder(model);
    for (moFeature_c* feature : features) f->moveFeatureToEndTag(feature);
    return f;
}

moFtrFolder_c* uiFtrFolderCmd_c::createFolder(const std::vector<moComponent_c*>& comps, int, int, int) {
    if (comps.empty() || !comps.front() || !comps.front()->parent()) return nullptr;
    moModel_c* model = comps.front()->parent();
    std::vector<moComponent_c*> own;
    for (moComponent_c* c : comps)
        if (c && c->parent() == model) own.push_back(c);
    return folderAround(model, own);
}

moFtrFolder_c* uiFtrFolderCmd_c::createFolder(moModel_c* model, const std::vector<moComponent_c*>& comps, int, int,
                                              int) {
    if (!model) return nullptr;
    // Only what the model's tree shows can be filed in it: its own
    // components and those of its sub-assemblies.
    std::vector<moComponent_c*> held;
    for (moComponent_c* c : comps)
        if (c && c->parent() && moModelHolds(model, c->parent())) held.push_back(c);
    if (held.empty()) return nullptr;
    return folderAround(model, held);
}
