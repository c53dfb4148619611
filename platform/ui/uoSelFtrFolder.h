#pragma once
#include "afx/CString.h"
#include "ui/uiUndoObject.h"
#include "ui/uoSelectedObj.h"

#include <memory>

class moFtrFolder_c;
class moModel_c;
class QmlVisualSnapshot_c;
class uiModelDoc_c;

// The host's undo step of a command on a feature folder: the folders of the
// model that holds it, as they were when the step was made. Its undo puts
// them back and shows them in the document's tree; its redo does the same
// with the folders as they were undone (its counterpart).
class QMLAPI uiFtrFolderUndoObject_c : public uiUndoObject_c {
    DECLARE_DYNAMIC(uiFtrFolderUndoObject_c)
public:
    uiFtrFolderUndoObject_c(uiModelDoc_c* doc, moModel_c* model, const CString& name);
    ~uiFtrFolderUndoObject_c() override;
    int undo() override { return replay(0); }
    int redo() override { return replay(1); }
    int isRedoSupported() const override { return 1; }
    uiUndoObject_c* makeCounterpart() override;

private:
    int replay(int redoing);

    uiModelDoc_c* m_doc;  // not owned
    moModel_c* m_model;   // not owned
    std::unique_ptr<QmlVisualSnapshot_c> m_snapshot;
};

// A feature folder picked in the tree or the graphics area: the host's
// selection object of a folder, which a folder of a special kind (a spool)
// extends. The folder's menu tells it the command it is about to run; the
// object makes that command's undo step.
class QMLAPI uoSelFtrFolder_c : public uoSelectedObj_c {
    DECLARE_DYNAMIC(uoSelFtrFolder_c)
public:
    uoSelFtrFolder_c(int selType, moFtrFolder_c* folder, uiModelDoc_c* doc);

    uiModelDoc_c* getDocument() const { return m_doc; }
    // The command about to run on the folder (its id; 0 none).
    void setPendingCommand(int id) { m_pending = id; }
    int getPendingCommand() const { return m_pending; }
    // The undo step of the pending command (a folder step of the model that
    // holds the folder), kept as the current undo object; null without a
    // document or when the document's model does not hold the folder. The
    // caller pushes it and owns it from then on.
    virtual uiUndoObject_c* createUndoObject(const CString& name);
    // The step the object made last (not owned).
    uiUndoObject_c* getCurUndoObject() const { return m_curUndo; }
    void setCurUndoObject(uiUndoObject_c* u) { m_curUndo = u; }

protected:
    // The document's model when it holds the folder, else null.
    moModel_c* folderModel() const;

    uiModelDoc_c* m_doc;  // not owned

private:
    int m_pending = 0;
    uiUndoObject_c* m_curUndo = nullptr;
};
