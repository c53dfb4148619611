#pragma once
#include "afx/CObject.h"

class uiModelDoc_c;
class uiModelFrame_c;

// A view of a document inside its frame.
class QMLAPI uiBaseView_c : public CObject {
    DECLARE_DYNAMIC(uiBaseView_c)
public:
    uiBaseView_c(uiModelDoc_c* doc, uiModelFrame_c* frame) : m_doc(doc), m_frame(frame) {}
    uiModelDoc_c* GetDocument() const { return m_doc; }
    // The frame the view sits in (null for a view without one).
    uiModelFrame_c* GetParentFrame() const { return m_frame; }
    // Quality of the hidden-line display: 0 the host's normal, 1 the fast
    // display used while a route sketch is edited.
    int getHlrDisplayQuality() const { return m_hlrQuality; }
    void setHlrDisplayQuality(int q) { m_hlrQuality = q; }
    // Redraw: marks the view for a rebuild of its display and refreshes
    // its graphics; logged as "view redrawn".
    void setViewNeedsRebuild(int v) { m_needsRebuild = v; }
    int viewNeedsRebuild() const { return m_needsRebuild; }
    void refreshGraphics();

private:
    uiModelDoc_c* m_doc;
    uiModelFrame_c* m_frame;
    int m_hlrQuality = 0;
    int m_needsRebuild = 0;
};
