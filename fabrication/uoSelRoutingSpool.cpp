#include "fabrication/uoSelRoutingSpool.h"
#include "afx/suArchive.h"
#include "app/CAmApp.h"
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "fabrication/spoolIds.h"
#include "log/hostLog.h"
#include "model/moChainComponent.h"
#include "model/moComponent.h"
#include "model/moConfigurationMgr.h"
#include "model/moFolderFiling.h"
#include "model/moModel.h"
#include "model/moReferenceChain.h"
#include "model/moRouteAssembly.h"
#include "model/moRoutingSpoolFolder.h"
#include "resources/stringTable.h"
#include "routing/moBaseRouteProperty.h"
#include "ui/uiBaseView.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiEditInContext.h"
#include "ui/uiFtrFolderCmd.h"
#include "ui/uiModelDoc.h"
#include "ui/uiModelFrame.h"
#include "ui/uiSelResult.h"
#include "ui/uiSelectionMan.h"
#include "ui/uoHighLightColorData.h"
#include "ui/uoSelComponent.h"
#include "ui/uoSelTypeRegistry.h"
#include "ui/uoSelectedObj.h"

#include <algorithm>
#include <bitset>

IMPLEMENT_SERIAL(uoSelRoutingSpool_c, uoSelFtrFolder_c, VERSIONABLE_SCHEMA | 1)

void uoSelRoutingSpool_c::registerSelType() {
    uoSelTypeRegistry_c::registerSelObj(kSelType, kVisibleStr, [](uiModelDoc_c* doc, CObject* o) -> uoSelectedObj_c* {
        if (!o || !o->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c))) return nullptr;
        return new uoSelRoutingSpool_c(doc, static_cast<moRoutingSpoolFolder_c*>(o));
    });
    // A picked spool shows its members in its colour.
    uoSelTypeRegistry_c::registerHighlight(kSelType, [](uoSelectedObj_c* picked, uiBaseView_c* view, int state) {
        if (picked && picked->IsKindOf(RUNTIME_CLASS(uoSelRoutingSpool_c)))
            static_cast<uoSelRoutingSpool_c*>(picked)->highlightMembers(view, state);
    });
}

void uoSelRoutingSpool_c::unregisterSelType() {
    uoSelTypeRegistry_c::unregisterSelObj(kSelType);
}

uoSelRoutingSpool_c::uoSelRoutingSpool_c(uiModelDoc_c* doc, moRoutingSpoolFolder_c* folder)
    : uoSelFtrFolder_c(kSelType, folder, doc) {}

uoSelRoutingSpool_c::uoSelRoutingSpool_c() : uoSelFtrFolder_c(kSelType, nullptr, nullptr) {}

uoSelRoutingSpool_c::uoSelRoutingSpool_c(uiModelDoc_c*) : uoSelRoutingSpool_c() {}

uoSelRoutingSpool_c::uoSelRoutingSpool_c(const uoSelRoutingSpool_c&) : uoSelRoutingSpool_c() {}

uoSelRoutingSpool_c& uoSelRoutingSpool_c::operator=(const uoSelRoutingSpool_c&) {
    return *this;
}

su_CArchive& operator>>(su_CArchive& ar, uoSelRoutingSpool_c*& obj) {
    obj = static_cast<uoSelRoutingSpool_c*>(ar.ReadObject(RUNTIME_CLASS(uoSelRoutingSpool_c)));
    return ar;
}

su_CArchive& operator<<(su_CArchive& ar, const uoSelRoutingSpool_c* obj) {
    ar.WriteObject(obj);
    return ar;
}

moRoutingSpoolFolder_c* uoSelRoutingSpool_c::getFeature() const {
    CObject* o = getObject();
    return o && o->IsKindOf(RUNTIME_CLASS(moRoutingSpoolFolder_c)) ? static_cast<moRoutingSpoolFolder_c*>(o) : nullptr;
}

uiUndoObject_c* uoSelRoutingSpool_c::createUndoObject(const CString& name) {
    uiUndoObject_c* u = uoSelFtrFolder_c::createUndoObject(name);
    if (getPendingCommand() == kDissolveCommand && m_doc) {
        // The step belongs to the top document, where undo finds it, and
        // shows its change in that document's tree; without a top, to this
        // one. It takes the folder step and replays it with its own.
        uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
        uiModelDoc_c* target = top ? top : m_doc;
        moRoutingSpoolFolder_c* f = getFeature();
        u = new rtRoutingSpoolFolderUndoObject(target, folderModel(), u, f ? name + L" " + f->getName() : name);
    }
    setCurUndoObject(u);
    return u;
}

int uoSelRoutingSpool_c::doPopup(std::vector<std::pair<int, CString>>* items) {
    // The host's folder items first; theirs is the answer.
    const int answer = uoFtrFolderMenu_c::doPopup(getFeature(), items);
    if (!items || !m_doc || m_doc->isDrawingDoc() || !getFeature() || !folderModel()) return answer;
    // The menu of a routing library that is not (or no longer) in the
    // process offers none of its commands.
    if (CAmApp* app = am_GetApp(); !app || !app->isRoutingUiLoaded(0)) return answer;
    if (uoFtrFolderMenu_c::isFeatureFolder(getFeature())) return answer;
    // Offered while the spool's route can be edited: the top document edits
    // the spool's own route assembly, or the route of the spool's assembly,
    // or is itself the document of the edited model.
    uiAssemblyDoc_c* top = uiAssemblyDoc_c::getOrSetTop(nullptr, nullptr, 0);
    uiModelDoc_c* doc = top ? top : m_doc;
    moModel_c* assembly = folderModel();
    moModel_c* target = doc->getEditTargetModel();
    if (!target) return answer;
    const moComponent_c* held = target->getOwnerComponent();
    const int ownRoute = isRouteAssembly(target) && target == assembly;
    const int routeOfAssembly =
        isRouteAssembly(target) && target->isEditedInPlace() && held && held->parent() == assembly;
    if (!ownRoute && !routeOfAssembly && target != doc->getModel()) return answer;
    if (std::any_of(items->begin(), items->end(), [](const auto& i) { return i.first == kCmdEditSpool; }))
        return answer;
    const CString text = ut_LoadString(kTextEditSpool);
    items->emplace_back(kCmdEditSpool, text);
    hostLogLine("popup item " + std::to_string(kCmdEditSpool) + " " + toUtf8(text.str()));
    return answer;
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
        // The host's folder command makes it around the component.
        into = uiFtrFolderCmd_c::createFolder(model, {comp}, 1, 0, 0);
        if (!into) return;
        into->setName(name);
        hostLogLine("folder made " + toUtf8(name.str()));
    }
    if (into->hasEndTag()) moFileInFolder(model, into, comp);
}

unsigned long uoSelRoutingSpool_c::getHighlightColor() const {
    const moRoutingSpoolFolder_c* f = getFeature();
    return f ? f->getColor() : 0;
}

std::unique_ptr<moChainComponent_c> uoSelRoutingSpool_c::memberChain(moComponent_c* member) const {
    moModel_c* model = m_doc ? m_doc->getModel() : nullptr;
    moModel_c* key = member ? member->getModel(1) : nullptr;
    if (!model || !member) return nullptr;
    moComponent_c* locale = getLocaleComponent();
    if (isCreatedByBom() && locale && locale->IsKindOf(RUNTIME_CLASS(moChainComponent_c))) {
        std::vector<moComponent_c*> links = static_cast<moChainComponent_c*>(locale)->links();
        links.push_back(member);
        return std::make_unique<moChainComponent_c>(links);
    }
    std::vector<moReferenceChain_c> chains;
    if (key) moRefChainMgr_c::getRefChainsForModel(model, &chains, key, 0);
    // The member's own occurrence first; another occurrence of its model
    // only when the model holds none of the member itself.
    const moReferenceChain_c* found = nullptr;
    for (const moReferenceChain_c& c : chains)
        if (c.getTailRef() == member) {
            found = &c;
            break;
        }
    if (!found)
        for (const moReferenceChain_c& c : chains)
            if (c.getTailRef() && c.getTailRef()->getModel(1) == key) {
                found = &c;
                break;
            }
    return found ? std::make_unique<moChainComponent_c>(found->links()) : nullptr;
}

void uoSelRoutingSpool_c::highlightMembers(uiBaseView_c* view, int) {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel) return;
    if (view) view->refreshGraphics();
    // A second highlight replaces the first: the selection holds each member once.
    deselectMembers();
    moRoutingSpoolFolder_c* f = getFeature();
    if (!f) return;
    for (moComponent_c* member : f->getIncludedComponents()) {
        std::unique_ptr<moChainComponent_c> chain = memberChain(member);
        if (!chain) continue;
        // Each member is picked through its occurrence, as the user would.
        uiSelResult_c result(kMemberPickKeyState, view);
        result.setComponent(chain.get());
        result.setSelKind(uoSelType_component);
        uoSelComponent_c* item = uoSelComponent_c::createSelObj(result, std::move(chain), 1, 1);
        if (isCreatedByBom()) item->setBomFlags(1, 1, 1);
        item->setSpecialHighLightData(new uoHighLightColorData_c(getHighlightColor()));
        sel->submit(item, 1, 0);
        // A member is a plain component: it has no members of its own to
        // highlight.
        memberSelections.push_back(item);
    }
}

void uoSelRoutingSpool_c::initFromSelResult(const uiSelResult_c& result) {
    setView(result.getView());
    if (result.getComponent()) setComponents(result.getComponent());
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel) return;
    for (uoSelectedObj_c* item : sel->items())
        if (item && item->getSelType() == kSelTypeStandAlone) {
            setParentSelObj(nullptr);
            return;
        }
}

void uoSelRoutingSpool_c::deselectMembers() {
    uiSelectionMan_c* sel = m_doc ? m_doc->getSelectionMan() : nullptr;
    if (!sel) return;
    for (uoSelectedObj_c* member : memberSelections) sel->remove(member);
    memberSelections.clear();
}

namespace {
// Equipment rather than plain components: the configuration the component
// shows (its model's active one when it names none) carries either of the
// host's flags 0x10 or 0x20.
int standardFolderKind(const moComponent_c* c) {
    const moModel_c* m = c ? c->getModel(0) : nullptr;
    const moConfigurationMgr_c* mgr = m ? m->configurationMgr() : nullptr;
    int index = mgr ? mgr->getActiveIndex() : -1;
    if (mgr && !c->getReferencedConfiguration().IsEmpty())
        index = mgr->getConfigFromList(c->getReferencedConfiguration());
    const moConfigurationMgr_c::configuration_s* config = mgr && index >= 0 ? mgr->getConfiguration(index) : nullptr;
    return config && (config->flags & (kConfigFlagEquipmentA | kConfigFlagEquipmentB)) ? 2 : 1;
}
}  // namespace

int uoSelRoutingSpool_c::dissolveSpoolFolder() {
    moRoutingSpoolFolder_c* folder = getFeature();
    moModel_c* model = folderModel();
    if (!folder || !model) return 1;
    const CString configuration = model->getCurrentConfiguration();
    moConfigurationMgr_c* mgr = model->configurationMgr();
    const std::vector<moComponent_c*> members = folder->getIncludedComponents();
    for (moComponent_c* c : members) {
        c->setSpoolReference(CString());
        addComponentToFolder(c, standardFolderKind(c));
    }
    const CString name = folder->getName();
    // The folder's tree item goes at once only where the tree is shown; a
    // hidden frame's tree is made again when the documents hear of it.
    if (ui_IsParentFrameVisible(m_doc)) uiBrowserMgr_c::deleteFeatureItem(m_doc, name.str(), 0, 1, 1);
    // The host's dissolve lets the spool's route segments go too: a
    // segment's property keeps no spool that is gone.
    for (moBaseRouteProperty_c* p : folder->getSegments())
        if (p && p->getSpoolName().CompareNoCase(name.GetString()) == 0) p->setSpoolName(CString());
    model->takeFeatureFolder(folder);
    delete folder;
    hostLogLine("folder dissolved " + toUtf8(name.str()));
    m_doc->SetModifiedFlag(1);
    if (mgr && mgr->count()) mgr->setNeedsRebuildAll(model, 1, 1, 0);
    // The documents that edit the route in context hear of its folders.
    ui_EditInContextBroadcast(m_doc->getEditTargetModel(), std::bitset<128>().set(kEditInContextFolders));
    // Each configuration's display of the folder goes with it.
    std::vector<CString> configurations;
    if (mgr && mgr->count()) mgr->getConfigurationsList(3, 1, &configurations);
    else configurations.push_back(configuration);
    for (const CString& c : configurations)
        QmlSession_c::get()->QmlVisualState()->visibilityRequest(c, name, 1, 1, -1, 0, 0);
    return 1;
}
