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
#include "ui/uiModelDoc.h"
#include "ui/uiRedoList.h"
#include "ui/uiUndoStack.h"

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

int rtRoutingSpoolFolderUndoObject::replay(int redoing) {
    int done = 0;
    if (innerUndo) done = redoing ? innerUndo->redo() : innerUndo->undo();
    // The snapshot puts the folder change itself back, not only its display.
    if (visualSnapshot) done = redoing ? visualSnapshot->redo() : visualSnapshot->undo();
    if (moPropertySketchMap_c* map = m_properties && m_route ? m_route->getPropertySketchMap() : nullptr)
        map->restoreProperties(*m_properties);
    if (m_doc) uiBrowserMgr_c::buildTree(m_doc, nullptr, 0, 0, true);
    return done;
}

int rtRoutingSpoolFolderUndoObject::undo() {
    // The folders as they are now are what a redo puts back.
    if (m_doc)
        m_doc->getRedoList()->push(new rtRoutingSpoolFolderUndoObject(m_doc, folderModel, nullptr, getName(), m_route));
    const int done = replay(0);
    if (folderModel) hostLogLine("edit in context broadcast");
    return done;
}

int rtRoutingSpoolFolderUndoObject::redo() {
    if (m_doc)
        m_doc->getUndoStack()->push(
            new rtRoutingSpoolFolderUndoObject(m_doc, folderModel, nullptr, getName(), m_route));
    return replay(1);
}
