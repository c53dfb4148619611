#include "ui/uoSelectedObj.h"
#include "log/hostLog.h"
#include "model/moCompRefAxis.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "model/moRefPlane.h"
#include "model/moRefWrapper.h"
#include "routing/routeStorageNodes.h"
#include "sketch/sgEntHandle.h"
#include "ui/uiComponentMoveUndoObject.h"
#include "ui/uiModelDoc.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoHighLightColorData.h"

#include <map>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(uoSelectedObj_c, CObject)

sgEntHandle* uoSelectedObj_c::getSketchEntity() const {
    if (!isSketchItem() || !m_object || !m_object->IsKindOf(RUNTIME_CLASS(sgEntHandle))) return nullptr;
    return static_cast<sgEntHandle*>(m_object);
}

uoSelectedObj_c* uoSelectedObj_c::clone() const {
    auto* c = new uoSelectedObj_c(m_type, m_object, m_view);
    c->setComponents(m_locale, m_edit);
    if (m_special) c->setSpecialHighLightData(m_special->clone());
    return c;
}

int uoSelectedObj_c::getHighlightColour() const {
    if (!m_special || !m_special->IsKindOf(RUNTIME_CLASS(uoHighLightColorData_c))) return -1;
    return static_cast<int>(static_cast<const uoHighLightColorData_c*>(m_special.get())->getColor());
}

uoSelectedObj_c* uoSelectedObj_c::createCompSelObj(uiAssemblyDoc_c* doc, moComponent_c* comp) {
    if (!comp) return nullptr;
    // The item is picked in the document's view when it has one; a headless
    // document gets none made for it.
    uiBaseView_c* view = doc && doc->hasActiveBrepView() ? doc->activeBrepView() : nullptr;
    auto* item = new uoSelectedObj_c(uoSelType_component, comp, view);
    item->setComponents(comp);
    return item;
}

int uoSelectedObj_c::deleteSelection(uiAssemblyDoc_c* doc) {
    if (!isSelComp() || !m_object || !m_object->IsKindOf(RUNTIME_CLASS(moComponent_c))) return 0;
    auto* comp = static_cast<moComponent_c*>(m_object);
    moModel_c* owner = comp->parent();
    if (!owner) return 0;
    // The streams the document keeps for routes in the component go with
    // it: a later component of its name starts without them.
    std::map<std::wstring, std::string> streams;
    const moModel_c* sub = comp->getModel(0);
    const bool routesBelow = doc && sub && sub->kind() == moModel_c::kindAssembly;
    if (routesBelow) takeNodeStreamsOf(doc->getModel(), comp, &doc->storages(), &streams);
    if (!owner->removeComponent(comp)) {
        if (routesBelow) putNodeStreamsOf(doc->getModel(), comp, &doc->storages(), streams);
        return 0;
    }
    // Nothing the document holds names the component any more: its folders
    // (those of its assembly and of the document's model, spools among
    // them) and the items selected through it.
    for (moModel_c* m : {owner, doc ? doc->getModel() : nullptr})
        if (m)
            for (moFtrFolder_c* f : m->getFeatureFolders()) f->removeComponent(comp);
    if (uiSelectionMan_c* sel = doc ? doc->getSelectionMan() : nullptr) {
        std::vector<uoSelectedObj_c*> gone;
        for (uoSelectedObj_c* s : sel->items())
            if (s != this &&
                (s->getObject() == comp || s->getLocaleComponent() == comp || s->getEditComponent() == comp))
                gone.push_back(s);
        for (uoSelectedObj_c* s : gone) sel->remove(s);
    }
    // Every configuration of the assembly forgets what it held of the
    // component; the active one is brought up to date, at once or, while
    // parts go in bulk, when the deletion ends.
    if (moConfigurationMgr_c* configs = owner->configurationMgr()) {
        configs->forgetComponent(comp->name());
        const moConfigurationMgr_c* held = doc && doc->getModel() ? doc->getModel()->configurationMgr() : nullptr;
        if (!(held && held->isBulkDeletionHeld())) configs->updateActiveConfiguration(owner, 0, 0, 0);
    }
    hostLogLine("component deleted " + toUtf8(comp->name().str()));
    m_object = nullptr;
    if (m_locale == comp) m_locale = nullptr;
    if (m_edit == comp) m_edit = nullptr;
    // A drag step that is recording keeps it for its undo.
    if (!uiComponentMoveUndoObject_c::keepDeleted(comp, owner)) delete comp;
    return 1;
}

moRefWrapper_c* uoSelectedObj_c::makeSketchExtRef() const {
    if (!m_object) return nullptr;
    // A component's axis: the sketch refers to it through its component.
    if (m_object->IsKindOf(RUNTIME_CLASS(moCompRefAxis_c))) {
        auto* axis = static_cast<moCompRefAxis_c*>(m_object);
        if (!axis->getComponent()) return nullptr;
        return new moSketchExtRef_w(axis->getComponent(), moRefWrapper_c::kindAxis, axis->getName(), axis);
    }
    // A reference plane: through the component it was picked in (none for
    // a plane of the assembly itself).
    if (m_object->IsKindOf(RUNTIME_CLASS(moRefPlane_c))) {
        auto* plane = static_cast<moRefPlane_c*>(m_object);
        return new moSketchExtRef_w(m_locale, moRefWrapper_c::kindPlane, plane->getName(), plane);
    }
    return nullptr;
}
