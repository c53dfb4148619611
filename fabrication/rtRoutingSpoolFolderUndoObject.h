#pragma once
#include "afx/CString.h"
#include "ui/uiUndoObject.h"

#include <memory>
#include <vector>

class moModel_c;
class spoolFolderSnapshot_c;
class uiModelDoc_c;

// The undo step of a change to a model's spool folders (a dissolve): it
// keeps the folders as they were when it was made. Its undo puts them
// back and leaves a redo step holding the folders as they were undone;
// that step's redo puts those back and leaves an undo step again.
class QMLAPI rtRoutingSpoolFolderUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(rtRoutingSpoolFolderUndoObject)
public:
    rtRoutingSpoolFolderUndoObject(uiModelDoc_c* doc, moModel_c* folderModel, uiUndoObject_c* innerUndo,
                                   const CString& name = CString());
    ~rtRoutingSpoolFolderUndoObject() override;

    int undo() override;
    int redo() override;

private:
    uiModelDoc_c* m_doc;                                    // not owned
    std::unique_ptr<uiUndoObject_c> innerUndo;              // may be none
    std::unique_ptr<spoolFolderSnapshot_c> visualSnapshot;  // may be none
    moModel_c* folderModel;                                 // not owned
};
