#pragma once
#include "afx/CObject.h"
#include "afx/CString.h"
#include "geom/mgPoint.h"
#include "ui/uoManipulator.h"

class uiModelDoc_c;
class uiSelectionMan_c;
namespace Quellmarin::Routing::Errors {
class ABaseError;
}

// An error box shown in the model at a point: a title, what is wrong and
// how to fix it, with a leader to the point. Whoever made it owns it (a
// route error owns its callout); while it lives it is one of the
// manipulators of its document's selection manager.
//
// Logged: "callout shown <title>: <main text>" when made, "callout removed
// <main text>" when freed, and each change of its marks: "callout hidden",
// "callout shown again", "callout forced", "callout suspended", "callout
// resumed", each followed by the main text.
class QMLAPI uoErrorBoxCalloutManipulator_c : public uoManipulator_c {
    DECLARE_DYNAMIC(uoErrorBoxCalloutManipulator_c)
public:
    // The ints, the colour and the empty text after the fix text are the
    // host's drawing options (representation 5, sizes, colour, font) and
    // kept as given. Without a document the callout is shown nowhere.
    uoErrorBoxCalloutManipulator_c(uiModelDoc_c* doc, const void* owner, int, const mgPoint_c& origin,
                                   const mgPoint_c& at, int representation, int, int, int, const CString& mainText,
                                   const CString& title, const CString& fixText, unsigned color, int, int,
                                   const CString&, int, int, int, int);
    ~uoErrorBoxCalloutManipulator_c() override;
    uoErrorBoxCalloutManipulator_c(const uoErrorBoxCalloutManipulator_c&) = delete;
    uoErrorBoxCalloutManipulator_c& operator=(const uoErrorBoxCalloutManipulator_c&) = delete;

    uiModelDoc_c* getDocument() const { return m_doc; }
    const void* getOwner() const { return m_owner; }
    const CString& getMainText() const { return m_main; }
    const CString& getTitle() const { return m_title; }
    const CString& getFixText() const { return m_fix; }
    const mgPoint_c& getPoint() const { return m_at; }
    const mgPoint_c& getOrigin() const { return m_origin; }
    unsigned getColor() const { return m_color; }
    int getRepresentation() const { return m_representation; }

    // Hidden mark: the callout stays but is not drawn.
    int isHidden() const { return m_hidden; }
    void setHidden(int hidden);
    // Forced: drawn whatever hides the route's callouts.
    int isForced() const { return m_forced; }
    void setForced(int forced);
    // Suspended while the route's error processing is suspended: not drawn
    // and not updated until resumed.
    int isSuspended() const { return m_suspended; }
    void setSuspended(int suspended);
    // Drawn now: not hidden (unless forced) and not suspended.
    int isShown() const { return !m_suspended && (!m_hidden || m_forced) ? 1 : 0; }
    // The action flag (1: the error can be acted on from the callout) and
    // the display state the host draws it in.
    int getActionFlag() const { return m_action; }
    void setActionFlag(int f) { m_action = f; }
    int getDisplayState() const { return m_displayState; }
    void setDisplayState(int s) { m_displayState = s; }

    // The route error the callout shows (its owner when it is one): a pick
    // of the callout hands it to its handler (handlePick). Null for none.
    Quellmarin::Routing::Errors::ABaseError* getError() const { return m_error; }
    void setError(Quellmarin::Routing::Errors::ABaseError* e) { m_error = e; }
    // The callout is picked: its error is handled. Logged as "callout
    // picked <main text>"; answers what the handler answered (0 without).
    int handlePick();

    int getManipulatorType() const override { return uoManipulatorErrorCallout; }
    // The selection manager let it go (cleared, or the document went).
    void detachFromSelection() override { m_selection = nullptr; }

private:
    void logMark(const char* what) const;

    uiModelDoc_c* m_doc;
    uiSelectionMan_c* m_selection = nullptr;
    const void* m_owner;
    mgPoint_c m_origin, m_at;
    int m_representation;
    CString m_main, m_title, m_fix;
    unsigned m_color;
    int m_hidden = 0;
    int m_forced = 0;
    int m_suspended = 0;
    int m_action = 0;
    int m_displayState = 0;
    Quellmarin::Routing::Errors::ABaseError* m_error = nullptr;
};
