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

    // First switch: a match is activated (on by default).
    int getActivateOnMatch() const { return m_activateOnMatch; }
    void setActivateOnMatch(int on) { m_activateOnMatch = on ? 1 : 0; }
    // Second switch: while on, a file of the template's kind dropped into a
    // view is taken from its open document as the document holds it
    // (unsaved changes included), not read from the file (off by default).
    int getDropsTakeOpenDocument() const { return m_dropsTakeOpen; }
    void setDropsTakeOpenDocument(int on) { m_dropsTakeOpen = on ? 1 : 0; }

private:
    int m_docType;
    int m_activateOnMatch = 1;
    int m_dropsTakeOpen = 0;
};
