#pragma once
#include "afx/CPoint.h"
#include "afx/CString.h"
#include "ui/uiCommand.h"

class mgPoint_c;
class moComponent_c;
class moModel_c;
class moReference_c;
class uiBaseView_c;
class uiDvePage_c;

// The host's command that drags a component file or reference into an
// assembly view and drops it there. It carries the component reference name
// the dropped component is to take (empty: none).
//
// The drag: the data source (a document, or the file of a component being
// dragged) is named first; entering the view shows it as a new component
// of the model being edited (the view's drag component), moving over the
// view places it at the model point under the cursor, and the drop keeps
// it there: an inserted reference. A drop over empty space inserts nothing
// and the preview goes. The host calls the hooks inside runHook, so a
// command that ends itself in a hook is freed when the hook returns.
class QMLAPI asmuiDragDropCmd_c : public uiCommand_c {
    DECLARE_DYNAMIC(asmuiDragDropCmd_c)
public:
    explicit asmuiDragDropCmd_c(uiModelDoc_c* doc) : uiCommand_c(doc) {}
    ~asmuiDragDropCmd_c() override;
    virtual void setComprefName(CString name) { m_comprefName = name; }
    virtual CString getComprefName() { return m_comprefName; }

    // The document whose model is dragged (not owned); its file is what the
    // drop inserts.
    virtual void createDataSource(uiModelDoc_c* doc);
    // A component of the edited model dragged instead of a file: its file.
    void createDataSourceForComponent(const moComponent_c* comp);
    const CString& getDataSourceFile() const { return m_sourceFile; }
    // The command's own drag-and-drop of the host (on unless switched off);
    // logged as "drag and drop on|off".
    void iEnableDragDrop(int on);
    int isDragDropEnabled() const { return m_enabled; }
    // The page that made the command (not owned), or null.
    uiDvePage_c* getOwner() const { return m_owner; }
    void setOwner(uiDvePage_c* page) { m_owner = page; }
    // 1 between the drag's entering the view and its drop or abort.
    int isDragging() const { return m_dragging; }

    // ---- hooks of the drag ----
    // Shows the data source as the view's drag component (a new reference of
    // the edited model); a drag component shown before goes first. Logged
    // as "drag entered <name>".
    virtual int onDragEnter(uiBaseView_c* view, unsigned long keyState, const CPoint& point);
    // The drag component follows the cursor: its translation becomes the
    // model point under it (its turn is kept).
    virtual int onDragOver(uiBaseView_c* view, unsigned long keyState, const CPoint& point);
    // Keeps the drag component where it is over the model: the reference is
    // inserted (onAddReferenceDrop runs; logged as "component inserted NAME
    // at X Y Z"). Over empty space the preview goes and nothing is
    // inserted ("drop over empty space"). 1 when a reference was inserted.
    virtual int onDrop(uiBaseView_c* view, unsigned long keyState, const CPoint& point);
    virtual int onAddReferenceDrop(moReference_c* reference, mgPoint_c& point);
    // The drag left the view (a drop the command refused ends the view's
    // part of the drag): the preview goes from the model it was shown in,
    // and the drag enters again at its next drop. Logged as "drag left
    // NAME".
    virtual int onDragLeave(uiBaseView_c* view);
    // 1 after the drag left the view until it enters again.
    int hasLeftView() const { return m_left; }
    void iAbort() override;
    void iDone() override;

private:
    moModel_c* targetModel() const;
    void dropPreview(uiBaseView_c* view);

    CString m_comprefName;
    CString m_sourceFile;
    int m_enabled = 1;
    uiDvePage_c* m_owner = nullptr;
    int m_dragging = 0;
    int m_left = 0;
    moReference_c* m_preview = nullptr;  // owned by the edited model
    uiBaseView_c* m_previewView = nullptr;
};
