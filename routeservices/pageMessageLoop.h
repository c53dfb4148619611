#pragma once

class uiModelDoc_c;

// Keeps the host's messages flowing while the page of the document with the
// given template id is up; answers 1 when the page has closed (or was
// dismissed as by Escape because the host is quitting, its window was closed
// or no more messages will come).
// *dismissed (when given) becomes 1 when a close of a window dismissed it.
int runPageMessageLoop(uiModelDoc_c* doc, int templateId, int* dismissed = nullptr);

// Whether a document pointer taken before such a loop still names one of the
// host's open documents: a message of the loop may have closed it, and with
// it its models, its routes and its command map. A caller that goes on after
// the loop checks this before touching anything the document owned.
bool stillOpen(const uiModelDoc_c* doc);

// Notes whether a document is open when made; closedSince() then tells
// whether a page's loop has closed it since. A document the host does not
// list (or none) is never taken as closed.
class docCloseWatch_c {
public:
    explicit docCloseWatch_c(const uiModelDoc_c* doc) : m_doc(doc), m_open(stillOpen(doc)) {}
    bool closedSince() const { return m_open && !stillOpen(m_doc); }

private:
    const uiModelDoc_c* m_doc;
    bool m_open;
};
