#pragma once
#include "qmlexport.h"

class CObject;
class moComponent_c;
class rtuiDisplaySwitcher_c;
class uiModelDoc_c;
class uiRouteFab_c;

// The route document's helper while a route sketch is edited: it hides the
// route's components behind temporary segment graphics, holds the route
// model's updates, and ends or cancels the edit. idle -> editing (begin) ->
// idle (end); a cancelled helper never begins or ends again.
class QMLAPI rtuiSketchEditHelper_c {
public:
    // The component is copied only when the top document, the route
    // document and the feature are all given.
    rtuiSketchEditHelper_c(uiModelDoc_c* top, uiRouteFab_c* doc, CObject* feature, moComponent_c* comp);
    virtual ~rtuiSketchEditHelper_c();
    rtuiSketchEditHelper_c(const rtuiSketchEditHelper_c&) = delete;
    rtuiSketchEditHelper_c& operator=(const rtuiSketchEditHelper_c&) = delete;

    // 1 when the edit began.
    virtual int beginEdit();
    // Ends the edit, switching the components back and writing the route's
    // routing stream when asked; 1 when the edit ended.
    virtual int endEdit(int switchBack, int save);
    // Ends the edit without switching back or saving; the helper is then
    // cancelled. Answers what the end answered.
    virtual int cancelEdit();
    virtual rtuiDisplaySwitcher_c* getDisplaySwitcher();

    int isEditing() const { return m_editing; }
    int isCancelled() const { return m_cancelled; }

protected:
    uiRouteFab_c* m_doc;              // not owned
    CObject* m_feature;               // the edited sketch's profile feature, not owned
    uiModelDoc_c* m_top;              // not owned
    moComponent_c* m_comp = nullptr;  // owned copy of the route assembly's component
    int m_editing = 0;
    int m_cancelled = 0;
};
