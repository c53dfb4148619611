#include "fabrication/uoSelRoutingSpool.h"
#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "fabrication/spoolIds.h"
#include "log/hostLog.h"
#include "model/moComponent.h"
#include "model/moModel.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "resources/stringTable.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(uoSelRoutingSpool_c, uoSelectedObj_c)

uoSelRoutingSpool_c::uoSelRoutingSpool_c(uiModelDoc_c* doc, moRoutingSpoolFolder_c* folder)
    : uoSelectedObj_c(kSelType, folder), m_doc(doc) {}

moRoutingSpoolFolder_c* uoSelRoutingSpool_c::getFeature() const {
    CObject* o = getObject();
    return o && o->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) ? static_cast<moRoutingSpoolFolder_c*>(o) : nullptr;
}

moModel_c* uoSelRoutingSpool_c::folderModel() const {
    moModel_c* model = m_doc ? m_doc->getModel() : nullptr;
    moRoutingSpoolFolder_c* f = getFeature();
    if (!model || !f) return nullptr;
    const auto& folders = model->getFeatureFolders();
    return std::find(folders.begin(), folders.end(), f) != folders.end() ? model : nullptr;
}

uiUndoObject_c* uoSelRoutingSpool_c::createUndoObject(const CString& name) {
    if (m_pending != kDissolveCommand || !m_doc) return nullptr;
    moRoutingSpoolFolder_c* f = getFeature();
    return new rtRoutingSpoolFolderUndoObject(m_doc, folderModel(), nullptr, f ? name + L" " + f->getName() : name);
}

int uoSelRoutingSpool_c::doPopup(std::vector<std::pair<int, CString>>* items) {
    if (!items || !m_doc || !getFeature() || !folderModel()) return 0;
    // Offered while the spool's route can be edited: the document edits a
    // route assembly, or is itself the document of the edited model.
    moModel_c* target = m_doc->getEditTargetModel();
    if (!target || !(isRouteAssembly(target) || target == m_doc->getModel())) return 0;
    if (std::any_of(items->begin(), items->end(), [](const auto& i) { return i.first == kCmdEditSpool; })) return 0;
    const CString text = ut_LoadString(kTextEditSpool);
    items->emplace_back(kCmdEditSpool, text);
    hostLogLine("popup item " + std::to_string(kCmdEditSpool) + " " + toUtf8(text.str()));
    return 1;
}

void uoSelRoutingSpool_c::addComponentToFolder(moComponent_c* comp, int kind) {
    if (!comp || comp->name().IsEmpty()) return;
    moModel_c* model = m_doc ? m_doc->getModel() : nullptr;
    if (!model) return;
    const CString name = kind == 1   ? ut_LoadString(kTextComponentsFolder)
                         : kind == 2 ? ut_LoadString(kTextEquipmentFolder)
                                     : CString();
    if (name.IsEmpty()) return;
    moFtrFolder_c* into = nullptr;
    for (moFtrFolder_c* f : model->getFeatureFolders())
        if (!f->getName().IsEmpty() && f->getName().CompareNoCase(name.GetString()) == 0) {
            into = f;
            break;
        }
    if (!into) {
        into = new moFtrFolder_c(name);
        model->addFeatureFolder(into);
        hostLogLine("folder made " + toUtf8(name.str()));
    }
    const auto& in = into->getIncludedComponents();
    if (std::find(in.begin(), in.end(), comp) == in.end()) into->moveToEndTag(comp);
}

int uoSelRoutingSpool_c::dissolveSpoolFolder() {
    moRoutingSpoolFolder_c* folder = getFeature();
    moModel_c* model = folderModel();
    if (!folder || !model) return 1;
    const std::vector<moComponent_c*> members = folder->getIncludedComponents();
    for (moComponent_c* c : members) {
        c->setSpoolReference(CString());
        addComponentToFolder(c, 1);
    }
    const CString name = folder->getName();
    model->takeFeatureFolder(folder);
    delete folder;
    hostLogLine("folder dissolved " + toUtf8(name.str()));
    return 1;
}
