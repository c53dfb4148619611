#pragma once
#include "afx/CString.h"
#include "ui/uiUndoObject.h"

#include <memory>

class moModel_c;
class QmlVisualSnapshot_c;
class uiModelDoc_c;

// The undo step of a change to a model's spool folders (a dissolve): the
// host's visual-state snapshot of the folders as they were when it was
// made. Its undo puts them back and leaves a redo step holding the folders
// as they were undone; that step's redo puts those back and leaves an undo
// step again.
class QMLAPI rtRoutingSpoolFolderUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(rtRoutingSpoolFolderUndoObject)
public:
    rtRoutingSpoolFolderUndoObject(uiModelDoc_c* doc, moModel_c* folderModel, uiUndoObject_c* innerUndo,
                                   const CString& name = CString());
    ~rtRoutingSpoolFolderUndoObject() override;

    int undo() override;
    int redo() override;
    // Its undo leaves its own redo step.
    int isRedoSupported() const override { return 1; }

private:
    // The undo and redo: the inner step and the snapshot, then the tree.
    int replay(int redoing);

    uiModelDoc_c* m_doc;                                  // not owned
    std::unique_ptr<uiUndoObject_c> innerUndo;            // may be none
    std::unique_ptr<QmlVisualSnapshot_c> visualSnapshot;  // may be none
    moModel_c* folderModel;                               // not owned
};
