/*
 * Gives a command on a feature folder an undo step backed by a snapshot of the model.
 * createUndoObject first has folderModel confirm that the document's model lists the folder, then
 * makes the step and remembers it. Undo and redo both go through replay.
 */
#include "ui/uoSelFtrFolder.h"
#include "app/QmlSession.h"
#include "app/QmlVisualState.h"
#include "model/moConfigurationMgr.h"
#include "model/moFtrFolder.h"
#include "model/moModel.h"
#include "ui/uiBrowserMgr.h"
#include "ui/uiModelDoc.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(uiFtrFolderUndoObject_c, uiUndoObject_c)
IMPLEMENT_DYNAMIC(uoSelFtrFolder_c, uoSelectedObj_c)

uiFtrFolderUndoObject_c::uiFtrFolderUndoObject_c(uiModelDoc_c* doc, moModel_c* model, const CString& name)
    : uiUndoObject_c(name), m_doc(doc), m_model(model) {
    if (!model) return;
    // Stays null if the request delivers nothing; replay then returns 0 and leaves the tree alone.
    QmlVisualSnapshot_c* snapshot = nullptr;
    QmlSession_c::get()->QmlVisualState()->snapshotRequest(model->configurationMgr(), model,
                                                           QmlVisualState_c::kFolderSnapshot, &snapshot, 1, 0);
    m_snapshot.reset(snapshot);
}

uiFtrFolderUndoObject_c::~uiFtrFolderUndoObject_c() = default;

int uiFtrFolderUndoObject_c::replay(int redoing) {
    if (!m_snapshot) return 0;
    const int done = redoing ? m_snapshot->redo() : m_snapshot->undo();
    // The tree is rebuilt whatever the snapshot returned, so it shows the folders as they now are.
    if (m_doc) uiBrowserMgr_c::buildTree(m_doc, nullptr, 0, 0, true);
    return done;
}

uiUndoObject_c* uiFtrFolderUndoObject_c::makeCounterpart() {
    // The constructor takes a fresh snapshot, so the counterpart holds the model as it stands at
    // this call.
    return new uiFtrFolderUndoObject_c(m_doc, m_model, getName());
}

uoSelFtrFolder_c::uoSelFtrFolder_c(int selType, moFtrFolder_c* folder, uiModelDoc_c* doc)
    : uoSelectedObj_c(selType, folder), m_doc(doc) {}

moModel_c* uoSelFtrFolder_c::folderModel() const {
    moModel_c* model = m_doc ? m_doc->getModel() : nullptr;
    CObject* o = getObject();
    if (!model || !o || !o->IsKindOf(RUNTIME_CLASS(moFtrFolder_c))) return nullptr;
    const auto& folders = model->getFeatureFolders();
    return std::find(folders.begin(), folders.end(), o) != folders.end() ? model : nullptr;
}

uiUndoObject_c* uoSelFtrFolder_c::createUndoObject(const CString& name) {
    moModel_c* model = folderModel();
    uiUndoObject_c* u = model ? new uiFtrFolderUndoObject_c(m_doc, model, name) : nullptr;
    // Set even when no step was made, so a refused call clears the previous step.
    setCurUndoObject(u);
    return u;
}
