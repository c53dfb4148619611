#pragma once
#include "afx/CString.h"
#include "qmlexport.h"

class uiModelDoc_c;

// The host's document template of one kind of document (1 part, 2
// assembly): it knows the open documents of its kind by their files.
class QMLAPI uiDocTemplate_c {
public:
    explicit uiDocTemplate_c(int docType) : m_docType(docType) {}

    int docType() const { return m_docType; }

    // The open document of the template's kind that a file path names: the
    // one opened from that very path, else one opened from a file of the
    // same name in another folder (the host keeps one document per file
    // name). With the activate switch on, the match becomes the active
    // document. Null when none. Logged as "document template match <path>
    // answered <path of the match, or none>".
    uiModelDoc_c* matchOpenDocument(const CString& path);

    // First switch: a document the template opens or matches is shown and
    // activated, and a failed open is reported (on by default).
    int getActivateOnMatch() const { return m_activateOnMatch; }
    void setActivateOnMatch(int on) { m_activateOnMatch = on ? 1 : 0; }
    // Second switch: while on, a file of the template's kind dropped into a
    // view is taken from its open document as the document holds it
    // (unsaved changes included), not read from the file (off by default).
    int getDropsTakeOpenDocument() const { return m_dropsTakeOpen; }
    void setDropsTakeOpenDocument(int on) { m_dropsTakeOpen = on ? 1 : 0; }
    // The switches by position (0 the first, 1 the second).
    int getSwitch(int which) const { return which == 0 ? m_activateOnMatch : m_dropsTakeOpen; }
    void setSwitch(int which, int on) { which == 0 ? setActivateOnMatch(on) : setDropsTakeOpenDocument(on); }

private:
    int m_docType;
    int m_activateOnMatch = 1;
    int m_dropsTakeOpen = 0;
};

// Holds one switch of a template at a value for a scope and gives it its
// earlier value back on every way out.
class uiDocTemplateSwitchHold_c {
public:
    uiDocTemplateSwitchHold_c(uiDocTemplate_c* t, int which, int value)
        : m_template(t), m_which(which), m_saved(t->getSwitch(which)) {
        t->setSwitch(which, value);
    }
    ~uiDocTemplateSwitchHold_c() { m_template->setSwitch(m_which, m_saved); }
    uiDocTemplateSwitchHold_c(const uiDocTemplateSwitchHold_c&) = delete;
    uiDocTemplateSwitchHold_c& operator=(const uiDocTemplateSwitchHold_c&) = delete;

private:
    uiDocTemplate_c* m_template;
    int m_which, m_saved;
};
