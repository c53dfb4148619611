#pragma once
#include "ui/skUndoObject.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class QmlVisualSnapshot_c;
class moBaseRouteProperty_c;
class moComponent_c;
class moModel_c;

// The undo step of a part dropped on a route: the route sketch, the
// route's fitting records and the document's folders (a spool the part
// joined, with its lists and colours) as they were; undoing puts them back
// and takes the dropped component out of the model (parts a rebuild made
// since are the rebuild's to remove).
class QMLAPI uiDropFittingUndoObject_c : public skUndoObject {
    DECLARE_DYNAMIC(uiDropFittingUndoObject_c)
public:
    uiDropFittingUndoObject_c(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model, const CString& name);
    ~uiDropFittingUndoObject_c() override;
    // The component the drop put into the model (the model given here when
    // the step was made without one).
    void setDropped(moComponent_c* comp, moModel_c* model = nullptr);
    // Logged as "component removed <name>"; the folders that listed it let
    // it go. The redo step of a drop puts the component back ("component
    // restored <name>") and files it in those folders again.
    int undo() override;
    uiUndoObject_c* makeCounterpart() override;
    // The step that takes the component (now in the model) out again and
    // puts the sketch back as it is now: the redo of a step whose undo put
    // a deleted component back.
    static uiDropFittingUndoObject_c* removalOf(uiModelDoc_c* doc, sgSketch* sketch, moModel_c* model,
                                                moComponent_c* comp, const CString& name);

private:
    // The dropped component, shared by a step and its counterpart: freed
    // with the last of them while it is out of its model.
    struct held_s;
    // The document's folders as this step gives them back.
    void holdFolders();
    void restoreFolders();
    std::unique_ptr<QmlVisualSnapshot_c> m_folders;
    moModel_c* m_model;
    std::shared_ptr<held_s> m_held;
    bool m_putsBack = false;  // the redo step: the component goes back in
};
