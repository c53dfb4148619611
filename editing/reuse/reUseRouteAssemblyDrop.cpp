// The file-mode drop of the re-use command: the dragged route assembly
// becomes an independent copy in the edited assembly.
#include "app/CAmApp.h"
#include "app/appSaveFlag.h"
#include "app/hostModelUses.h"
#include "app/messageBox.h"
#include "app/suFullPath.h"
#include "app/uiEnvironment.h"
#include "com/comBase.h"
#include "editing/reuse/reUseExistingInstance.h"
#include "editing/reuse/reUseRouteAssemblyWrapperCmd.h"
#include "editing/reuse/reUseRouteDragDropCmd.h"
#include "editing/reuse/reUseRouteIds.h"
#include "editing/reuse/reUseRouteSplines.h"
#include "model/moAssembly.h"
#include "model/moBaseConfiguration.h"
#include "model/moConfigurationMgr.h"
#include "model/moMateNGeoms.h"
#include "model/moModel.h"
#include "model/moReference.h"
#include "model/moReferenceChain.h"
#include "model/moRouteAssembly.h"
#include "resources/stringTable.h"
#include "routeservices/routeFileHelpers.h"
#include "routing/moFabRoutePipeRef.h"
#include "routing/moFabRouteTubeRef.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moLocalPartFile.h"
#include "routing/moPropertySketchMap.h"
#include "routing/moRouteCompUtils.h"
#include "ui/uiBaseView.h"
#include "ui/uiModelDoc.h"
#include "win/files.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {
moFabricatedRoute_c* routeOf(moModel_c* m) {
    return routeOfModel(m);
}

// The configuration to insert the copy with, and whether the session keeps
// it: a default configuration goes by the default name; a derived one by
// its parent's, and the parent's model, when it is open, is the one copied.
CString insertConfiguration(moConfigurationMgr_c* mgr, moModel_c** source) {
    moBaseConfiguration_c active = moBaseConfiguration_c::active(mgr);
    if (!active.isValid()) return CString();
    CString name = active.getName();
    if (!active.isDerived()) {
        if (active.getFlags() & moConfigurationMgr_c::kFlagFlattenedRoute) {
            name = ut_LoadString(reUseStrDefaultConfiguration);
            uiEnvironment_c::get()->setSessionEnvString(reUseSessionConfigurationName, name);
        }
        return name;
    }
    moBaseConfiguration_c parent = active.getParent();
    if (parent.isValid()) name = parent.getName();
    if (parent.isValid() && (parent.getFlags() & moConfigurationMgr_c::kFlagFlattenedRoute))
        name = ut_LoadString(reUseStrDefaultConfiguration);
    uiEnvironment_c::get()->setSessionEnvString(reUseSessionConfigurationName, name);
    if (parent.isValid() && parent.hasOpenedModel())
        if (moModel_c* opened = parent.getModel()) *source = opened;
    return name;
}

// The source as the assembly holds it, loaded on its own (not the dragged
// document, which the preview shows).
moModel_c* placedSource(const moModel_c* assembly, moModel_c* source) {
    std::vector<moReferenceChain_c> chains;
    moRefChainMgr_c::getRefChainsForModel(assembly, &chains, source, 1);
    for (const moReferenceChain_c& chain : chains) {
        moComponent_c* tail = chain.getTailRef();
        moModel_c* m = tail ? tail->getModel(0) : nullptr;
        if (m && m != source) return m;
    }
    return nullptr;
}

// The family identity of the source: kept when it has one, else a new GUID.
// The dragged document is the source file opened on its own and becomes the
// copy at the save, so the identity also goes to the source as the assembly
// holds it: a second re-use finds it there, and the source keeps it when
// the assembly is saved.
CString familyIdentity(reUseRouteDragDropCmd_c& cmd, moModel_c* source, moModel_c* placed) {
    CString id = cmd.GetUniqIdFromCustomProperty(source);
    if (id.IsEmpty() && placed) id = cmd.GetUniqIdFromCustomProperty(placed);
    if (id.IsEmpty()) {
        GUID g{};
        if (CoCreateGuid(&g) == S_OK) id = CString(StringFromGUID(g));
    }
    if (cmd.GetUniqIdFromCustomProperty(source) != id) cmd.SetUniqIdToCustomProperty(source, id);
    if (placed && placed != source && cmd.GetUniqIdFromCustomProperty(placed).IsEmpty())
        cmd.SetUniqIdToCustomProperty(placed, id);
    return id;
}

// The source's document as it was before the save that renames it to the
// copy: a copy given up after that gives the document its own name back,
// with its mates, so the source stays open as it was. The copy opens in the
// configuration it goes in with; a copy that is the renamed source gives
// that back too.
struct sourceDocAsItWas_s {
    sourceDocAsItWas_s(uiModelDoc_c* doc, moModel_c* source, moConfigurationMgr_c* configs, const CString& name)
        : doc(doc), source(source), configs(configs), path(doc->GetPathName()), modelPath(source->pathName()),
          name(name), modified(doc->IsModified()), active(configs ? configs->getActiveName() : CString()) {
        for (int i = 0; configs && i < configs->count(); ++i)
            opened.push_back(configs->getConfiguration(i)->modelOpened);
    }
    void putBack(moModel_c* renamed, std::vector<moMateNGeoms_c*> mates) const {
        if (renamed) renamed->restoreMates(std::move(mates));
        else
            for (moMateNGeoms_c* mate : mates) delete mate;
        if (renamed && configs && !active.IsEmpty()) {
            configs->setCurConfig(active);
            for (size_t i = 0; i < opened.size(); ++i) configs->setModelOpened(static_cast<int>(i), opened[i]);
        }
        doc->SetPathName(path);
        doc->SetTitle(name);
        source->setPathName(modelPath);
        doc->SetModifiedFlag(modified);
    }
    uiModelDoc_c* doc;
    moModel_c* source;
    moConfigurationMgr_c* configs;
    const CString path, modelPath, name;
    const int modified;
    const CString active;
    std::vector<int> opened;
};
}  // namespace

// The family identity the drop gives the source and its placed instance,
// as they had it before: a drop given up takes it back, so that a refused
// drop leaves the assembly and the source as they were.
struct identityAsItWas_s {
    identityAsItWas_s(reUseRouteDragDropCmd_c& cmd, moModel_c* source, moModel_c* placed)
        : cmd(cmd), source(source), placed(placed), sourceIdentity(cmd.GetUniqIdFromCustomProperty(source)),
          placedIdentity(placed ? cmd.GetUniqIdFromCustomProperty(placed) : CString()) {}
    void takeBack() const {
        const CString name(moRouteCompUtils_c::uniqueIdPropertyName());
        const std::pair<moModel_c*, const CString*> given[] = {{source, &sourceIdentity}, {placed, &placedIdentity}};
        for (const auto& [model, was] : given) {
            if (!model || cmd.GetUniqIdFromCustomProperty(model) == *was) continue;
            if (was->IsEmpty()) model->removeCustomProperty(name);
            else cmd.SetUniqIdToCustomProperty(model, *was);
        }
    }
    reUseRouteDragDropCmd_c& cmd;
    moModel_c* source;
    moModel_c* placed;
    const CString sourceIdentity, placedIdentity;
};

int reUseRouteDragDropCmd_c::dropRouteAssembly(uiBaseView_c* view, unsigned long keyState, const CPoint& point,
                                               int tubing) {
    const suFullPath_c path(m_fileName);
    const CString folder = path.getDirectory();
    if (folder.IsEmpty() || GetFileAttributesW(folder.str().c_str()) == INVALID_FILE_ATTRIBUTES) {
        ui_MessageBox(ut_FormatString1(reUseMsgFolderMissing, folder), MB_ICONEXCLAMATION);
        return 0;
    }
    uiModelDoc_c* doc = getDocument();
    moModel_c* target = doc ? doc->getEditTargetModel() : nullptr;
    if (target && target->kind() == moModel_c::kindAssembly && isRouteAssembly(target)) {
        ui_MessageBoxId(reUseMsgRouteIntoRoute, MB_ICONEXCLAMATION);
        return 0;
    }
    m_abortable = 0;
    if (!doc || !doc->isAssemblyDoc()) return 0;
    moModel_c* source = m_sourceDoc ? m_sourceDoc->getModel() : nullptr;
    if (!source) return 0;
    const CString sourceName = m_sourceDoc->GetTitle();
    doc->getModel()->assignNextAutoNameId(processAndGetRouteAssemblyName(sourceName, doc), 0);

    moConfigurationMgr_c* sourceConfigs = source->configurationMgr();
    const CString configuration = insertConfiguration(sourceConfigs, &source);
    const identityAsItWas_s identityWas(*this, source, placedSource(doc->getModel(), source));
    const CString identity = familyIdentity(*this, source, identityWas.placed);
    // The instance of the source already in the assembly, looked for while
    // the source still answers to its own file (the save below renames it).
    moComponent_c* instance = reUseExistingInstance(doc->getModel(), source);

    uiModelDoc_c* copyDoc = saveCopyOfSource(source, sourceConfigs, sourceName, configuration, tubing, identityWas);
    if (!copyDoc) return 0;
    moModel_c* copy = copyDoc->getModel();
    // An instance of the source already in the assembly gets its reference name.
    // Its reference name can be edited from now on, given or not.
    if (instance) {
        if (instance->getComponentReference().IsEmpty()) instance->setComponentReference(m_comprefName);
        instance->setCanEditReferenceName(1);
    }
    SetUniqIdToCustomProperty(copy, identity);
    createDataSource(copyDoc);
    dropCopy(view, keyState, point, target, copy, configuration, path);
    // The source was saved under the copy's name: its names are looked up
    // afresh.
    source->rebuildNameMap();
    if (moFabricatedRoute_c* route = routeOf(source); route && m_invoking) m_invoking->setRoute(route);
    endDrop(0);
    return 1;
}

uiModelDoc_c* reUseRouteDragDropCmd_c::saveCopyOfSource(moModel_c* source, moConfigurationMgr_c* sourceConfigs,
                                                        const CString& sourceName, const CString& configuration,
                                                        int tubing, const identityAsItWas_s& identityWas) {
    // In the cloud-connected mode the application is told the save is
    // this command's own (the tubing drop does not tell it).
    const int wasVirtual = source->isVirtualComp();
    const int cloud = !tubing && isCloudModeActive(false);
    const int heldSaveFlag = am_GetSaveFlag();
    if (cloud) am_SetSaveFlag(1);
    uiModelDoc_c* const sourceDoc = m_sourceDoc;
    const sourceDocAsItWas_s sourceWas(sourceDoc, source, sourceConfigs, sourceName);
    const int saved = m_sourceDoc->iFileSaveAs(m_fileName, 4);
    if (cloud) am_SetSaveFlag(heldSaveFlag);
    source->setVirtualComp(wasVirtual);
    if (!saved) {
        identityWas.takeBack();
        sourceDoc->SetModifiedFlag(sourceWas.modified);
        ui_MessageBox(ut_FormatString1(reUseMsgCopyNotSaved, m_fileName), MB_ICONEXCLAMATION);
        m_abortable = 1;
        return nullptr;
    }
    int wasOpen = 0;
    uiModelDoc_c* copyDoc = am_GetApp()->startFileOpen(0, m_fileName, 0, &wasOpen);
    moModel_c* copy = copyDoc ? copyDoc->getModel() : nullptr;
    // The copy is opened in the configuration it goes in with, so what is
    // set on its active configuration below lands there.
    if (copy && !configuration.IsEmpty()) copy->configurationMgr()->setCurConfig(configuration);
    if (!copy) {
        // Written but not opened again: there is nothing to insert. The
        // person is told, and can drop again.
        identityWas.takeBack();
        sourceWas.putBack(nullptr, {});
        ui_MessageBox(ut_FormatString1(reUseMsgCopyNotOpened, m_fileName), MB_ICONEXCLAMATION);
        m_abortable = 1;
        return nullptr;
    }

    moBaseConfiguration_c sourceConfig = moBaseConfiguration_c::active(sourceWas.configs);
    CString alternate;
    if (sourceConfig.isValid())
        alternate = sourceConfig.getAlternateName().IsEmpty() ? sourceName : sourceConfig.getAlternateName();
    moBaseConfiguration_c copyConfig = moBaseConfiguration_c::active(copy->configurationMgr());
    if (copyConfig.isValid()) {
        // The copy is placed afresh: the mates inside it that held its
        // parts where its source had them go before it is saved.
        // A copy that cannot be saved again is not inserted either: the
        // person is told, and can drop again.
        std::vector<std::unique_ptr<moMateNGeoms_c>> held;
        for (const moMateNGeoms_c* mate : copy->getMateList()) held.emplace_back(mate->clone());
        while (!copy->getMateList().empty()) copy->deleteMate(copy->getMateList().front());
        if (!copyDoc->DoFileSave()) {
            // The copy's document is the source's, renamed: it is put back.
            std::vector<moMateNGeoms_c*> mates;
            for (auto& mate : held) mates.push_back(mate.release());
            identityWas.takeBack();
            sourceWas.putBack(copyDoc == sourceDoc ? copy : nullptr, std::move(mates));
            ui_MessageBox(ut_FormatString1(reUseMsgCopyNotSaved, m_fileName), MB_ICONEXCLAMATION);
            m_abortable = 1;
            return nullptr;
        }
        SetAlterNateName(&copyConfig, alternate);
    }
    return copyDoc;
}

void reUseRouteDragDropCmd_c::dropCopy(uiBaseView_c* view, unsigned long keyState, const CPoint& point,
                                       moModel_c* target, moModel_c* copy, const CString& configuration,
                                       const suFullPath_c& path) {
    uiModelDoc_c* doc = getDocument();
    onDragEnter(view, keyState, point);
    if (!m_dropped) m_dropped = moAssembly_c::getLastRef(target, copy);

    asmuiDragDropCmd_c::onDrop(view, keyState, point);
    if (view && view->getDragComponent() && view->getDragComponent()->IsKindOf(RUNTIME_CLASS(moReference_c)))
        m_dropped = static_cast<moReference_c*>(view->getDragComponent());
    if (m_dropped && !m_dropped->parent()) m_dropped = nullptr;  // nothing was inserted
    if (m_dropped) {
        m_dropped->setComponentReference(m_comprefName);
        m_dropped->setCanEditReferenceName(1);
    }
    // The dropped component as the document sees it: its chain from the top
    // model, which already runs through the edit target it went into.
    const std::unique_ptr<moComponent_c> droppedComp(moComponent_c::createComponent(m_dropped, 0));

    m_abortable = 1;
    moModel_c* dropped = droppedComp ? droppedComp->getModel(0) : nullptr;
    if (!dropped) return;
    if (m_editAfterDrop) doc->setEditTarget(droppedComp.get());
    if (!configuration.IsEmpty()) dropped->configurationMgr()->setCurConfig(configuration);
    moFabricatedRoute_c* route = routeOf(dropped);
    if (!route) return;
    const CString folder = path.getDirectory();
    saveTubeParts(route, dropped, folder, path.getName());
    savePipeParts(route, dropped, folder, path.getName());
    moPropertySketchMap_c* map = route->getPropertySketchMap();
    if (m_changeRouteSketch && map) {
        map->update();
        const reUseRouteSketchInEdit_c inEdit(doc, m_dropped, route->getRouteSketch());
        AddSplinesAndAddDimensionsForRouteSegments(route);
    }
}

// One tube part saved beside the copy; the reference then names the new file
// and gives up its use of the old one (the reference itself keeps the count).
static bool saveTubePart(moComponent_c* part, const CString& folder, const CString& name,
                         std::set<std::wstring>* paths) {
    moModel_c* model = part->getModel(0);
    const std::wstring stem = folder.str() + L"\\" + ut_LoadString(reUseStrTubePartPrefix).str() + L"-" + name.str() +
                              L"-" + suFullPath_c(part->file()).getName().str();
    std::wstring file = stem + L".QMLPRT";
    for (int n = 2; paths->count(lowerW(file)); ++n) file = stem + L"_" + std::to_wstring(n) + L".QMLPRT";
    if (!uiModelDoc_c::DoSave(model, CString(file))) return false;
    paths->insert(lowerW(file));
    part->setFile(CString(file));
    return true;
}

// Each distinct tube part of the copy gets a file of its own beside the copy,
// named after the copy and the part, numbered when two parts share a name;
// tubes naming one multi-body part save it once.
int reUseRouteDragDropCmd_c::saveTubeParts(moFabricatedRoute_c* route, moModel_c* droppedModel, const CString& folder,
                                           const CString& name) {
    moConfigurationMgr_c* configs = droppedModel->configurationMgr();
    std::set<moComponent_c*> saved;
    std::set<std::wstring> paths;
    moComponent_c* previous = nullptr;
    int count = 0;
    for (moFabRouteTubeRef_c* tube : route->getTubes()) {
        moComponent_c* part = tube ? tube->getComponent() : nullptr;
        if (!part || part == previous) continue;
        previous = part;
        configs->setExcludeFromBOM(configs->getActiveIndex(), part->name(), 1);
        moModel_c* model = part->getModel(0);
        if (model && !model->isVirtualComp() && !saved.count(part) && !am_IsReferenceCopy(part) &&
            saveTubePart(part, folder, name, &paths)) {
            saved.insert(part);
            ++count;
        }
        // Saved or not, the reference is the host's to take up again.
        am_UpdateReference(droppedModel, part, 0, 1);
    }
    return count;
}

// The copy's pipes are cut to their lengths in their part files, as the
// source's are: each part file of its pipes is saved beside the copy under
// the copy's name, and its pipes name the new file, so a rebuild of the copy
// never writes the source's files. Pipes that shared a file (equal pieces)
// share its copy while they are still equal on the copy's lines.
int reUseRouteDragDropCmd_c::savePipeParts(moFabricatedRoute_c* route, moModel_c* droppedModel, const CString& folder,
                                           const CString& name) {
    std::map<std::wstring, CString> copied;  // source part file (no case) -> its copy
    std::set<std::wstring> paths;
    int count = 0;
    for (moFabRoutePipeRef_c* pipe : route->getPipes()) {
        moComponent_c* part = pipe ? pipe->getComponent() : nullptr;
        moModel_c* model = part ? part->getModel(0) : nullptr;
        if (!model || model->isVirtualComp() || am_IsReferenceCopy(part)) continue;
        const CString was = pipe->getPathName().IsEmpty() ? part->file() : pipe->getPathName();
        // The copy stands where the source's fittings are not: its pipe is
        // fitted to its own line, and its part file holds that length.
        int changed = 0;
        pipe->update(nullptr, &changed, 0, 0, 0, 0);
        const CString length = moLocalPartFile_c::lengthText(pipe->getLength());
        const std::wstring key = lowerW(winFiles_c::get().absolute(was.str())) + L"|" + length.str();
        auto it = copied.find(key);
        if (it == copied.end()) {
            const std::wstring stem = folder.str() + L"\\" + name.str() + L"-" + suFullPath_c(was).getName().str();
            std::wstring file = stem + L".qmlprt";
            for (int n = 2; paths.count(lowerW(file)); ++n) file = stem + L"_" + std::to_wstring(n) + L".qmlprt";
            if (pipe->getLength() > 0.0) moLocalPartFile_c::setModelLength(model, length);
            if (!uiModelDoc_c::DoSave(model, CString(file))) continue;
            paths.insert(lowerW(file));
            it = copied.emplace(key, CString(file)).first;
            route->noteGeneratedPartFile(winFiles_c::get().absolute(file));
            ++count;
        } else {
            model->setPathName(it->second);
        }
        part->setFile(it->second);
        pipe->setPartData(pipe->getLibraryFileName(), pipe->getPipeIdentifier(), it->second);
        am_UpdateReference(droppedModel, part, 0, 1);
    }
    return count;
}
