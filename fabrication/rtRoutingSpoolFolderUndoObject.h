#pragma once
#include "afx/CString.h"
#include "ui/uiUndoObject.h"

#include <map>
#include <memory>
#include <utility>

class moBaseRouteProperty_c;
class moFabricatedRoute_c;
class moModel_c;
class QmlVisualSnapshot_c;
class uiModelDoc_c;

// The undo step of a change to a model's spool folders (a dissolve): the
// host's visual-state snapshot of the folders as they were when it was
// made. Its undo puts them back; its counterpart, the redo step, holds the
// folders as they were undone, and that step's redo puts those back and
// leaves an undo step again. Given the route whose segments the spool files, the step also
// keeps the segments' properties (filing a segment gives it a property of
// its own).
class QMLAPI rtRoutingSpoolFolderUndoObject : public uiUndoObject_c {
    DECLARE_DYNAMIC(rtRoutingSpoolFolderUndoObject)
public:
    rtRoutingSpoolFolderUndoObject(uiModelDoc_c* doc, moModel_c* folderModel, uiUndoObject_c* innerUndo,
                                   const CString& name = CString(), moFabricatedRoute_c* route = nullptr);
    ~rtRoutingSpoolFolderUndoObject() override;

    int undo() override;
    int redo() override;
    // The folders, the plant's order and the segments' spool names and
    // colours are as they were when the step was made: its undo would
    // change nothing.
    bool changesNothing() const;
    // Its undo leaves a redo step of the folders as they were undone.
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;
    // The folder step of the host's folder command it replays first (owned),
    // or null.
    uiUndoObject_c* getInnerUndo() const { return innerUndo.get(); }

private:
    // The undo and redo: the inner step and the snapshot, then the tree.
    int replay(int redoing);

    uiModelDoc_c* m_doc;                                  // not owned
    std::unique_ptr<uiUndoObject_c> innerUndo;            // may be none
    std::unique_ptr<QmlVisualSnapshot_c> visualSnapshot;  // may be none
    moModel_c* folderModel;                               // not owned
    moFabricatedRoute_c* m_route = nullptr;               // not owned
    std::unique_ptr<std::map<std::pair<int, int>, moBaseRouteProperty_c>> m_properties;
};
