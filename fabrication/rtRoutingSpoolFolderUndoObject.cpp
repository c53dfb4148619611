#include "fabrication/rtRoutingSpoolFolderUndoObject.h"
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "log/hostLog.h"
#include "model/moConfigurationMgr.h"
#include "model/moModel.h"
#include "routing/moBaseRouteProperty.h"
#include "routing/moFabricatedRoute.h"
#include "routing/moPropertySketchMap.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiEditInContext.h"
#include "ui/uiModelDoc.h"

#include <algorithm>
#include <bitset>

IMPLEMENT_DYNAMIC(rtRoutingSpoolFolderUndoObject, uiUndoObject_c)

rtRoutingSpoolFolderUndoObject::rtRoutingSpoolFolderUndoObject(uiModelDoc_c* doc, moModel_c* model,
                                                               uiUndoObject_c* inner, const CString& name,
                                                               moFabricatedRoute_c* route)
    : uiUndoObject_c(name), m_doc(doc), innerUndo(inner), folderModel(model), m_route(route) {
    if (moPropertySketchMap_c* map = route ? route->getPropertySketchMap() : nullptr)
        m_properties = std::make_unique<std::map<std::pair<int, int>, moBaseRouteProperty_c>>(map->copyProperties());
    if (!model) return;
    QmlVisualSnapshot_c* snapshot = nullptr;
    QmlSession_c::get()->QmlVisualState()->snapshotRequest(model->configurationMgr(), model,
                                                           QmlVisualState_c::kFolderSnapshot, &snapshot, 1, 0);
    visualSnapshot.reset(snapshot);
}

rtRoutingSpoolFolderUndoObject::~rtRoutingSpoolFolderUndoObject() = default;

bool rtRoutingSpoolFolderUndoObject::changesNothing() const {
    if (visualSnapshot && !visualSnapshot->sameAsNow()) return false;
    moPropertySketchMap_c* map = m_properties && m_route ? m_route->getPropertySketchMap() : nullptr;
    if (!map) return true;
    const std::map<std::pair<int, int>, moBaseRouteProperty_c> now = map->copyProperties();
    if (now.size() != m_properties->size()) return false;
    return std::equal(now.begin(), now.end(), m_properties->begin(), [](const auto& a, const auto& b) {
        return a.first == b.first && a.second.getSpoolName() == b.second.getSpoolName() &&
               a.second.getSpoolColor() == b.second.getSpoolColor();
    });
}

int rtRoutingSpoolFolderUndoObject::replay(int redoing) {
    int done = 0;
    if (innerUndo) done = redoing ? innerUndo->redo() : innerUndo->undo();
    // The properties go back first, those deleted since as new objects with
    // their ids: the folders, which hold their segments by id, find them.
    if (moPropertySketchMap_c* map = m_properties && m_route ? m_route->getPropertySketchMap() : nullptr)
        map->restoreProperties(*m_properties);
    // The snapshot puts the folder change itself back, not only its display.
    if (visualSnapshot) done = redoing ? visualSnapshot->redo() : visualSnapshot->undo();
    if (m_doc) uiBrowserMgr_c::buildTree(m_doc, nullptr, 0, 0, true);
    return done;
}

int rtRoutingSpoolFolderUndoObject::undo() {
    const int done = replay(0);
    if (folderModel) ui_EditInContextBroadcast(folderModel, std::bitset<128>().set(kEditInContextFolders));
    return done;
}

int rtRoutingSpoolFolderUndoObject::redo() {
    return replay(1);
}

uiUndoObject_c* rtRoutingSpoolFolderUndoObject::makeCounterpart() {
    // The folders as they are now: what a redo puts back after an undo, and
    // an undo after a redo. The undo stack and the redo list keep it only
    // once the step came back, so a failed one leaves no stray step.
    return new rtRoutingSpoolFolderUndoObject(m_doc, folderModel, nullptr, getName(), m_route);
}
